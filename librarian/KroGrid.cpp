/*
 * Draws a two-line-per-row list of synthesizer programs and turns mouse presses into listener
 * calls. Populate fills two parallel arrays, programs and banks, so that one index gives a row's
 * bank and program; paint then looks up the texts for the visible rows in the shared bank store.
 * Scrolling is kept in the ListScroll base, and the mouse handlers, setIndex and paint all work
 * from its topRow. A press first records the row's bank and program and then calls Action, which
 * passes that pair to the listeners.
 */
#include "KroGrid.h"

#include "controller/MidiCntrState.h"
#include "model/DSIProgBank.h"
#include "widgets/EmbeddedPng.h"
#include "widgets/KroResor.h"
#include "widgets/LCD_Comp.h"
#include "widgets/ParDes.h"

namespace
{
    constexpr int bankPrograms = 128;
    constexpr int userBanks = 4;
    // These positions are pixels from the grid's left edge and do not follow columnWidths, so a
    // change of the widths moves no text.
    constexpr int textX = 7;
    constexpr int categoryX = 170;
    constexpr int selectedArpX = 216;
    constexpr int arpX = 258;
}

KroGrid::KroGrid (MidiCntrState& s)
    : ListScroll (*this, thumbHeight, 46),
      state (s)
{
    // The starting table equals Populate (0, 0): bank 0 in program order, with row and program
    // number the same.
    for (int p = 0; p < bankPrograms; ++p)
    {
        programs.add (p);
        banks.add (0);
    }
    rowCount = bankPrograms;

    rowImage = embeddedPng (LCD_Comp::lcdLarge_png, LCD_Comp::lcdLarge_pngSize);
    thumbImage = embeddedPng (reinterpret_cast<const unsigned char*> (KroResor::gridThumb_png), KroResor::gridThumb_pngSize);
    // Needed for the grabKeyboardFocus call in mouseDown to give the focus to the grid itself.
    setWantsKeyboardFocus (true);
}

KroGrid::~KroGrid() = default;

//==============================================================================
void KroGrid::Initialize (const juce::Array<int>& widths)
{
    selectedRow = -1;
    resetScroll();
    columns = widths.size();
    columnWidths = widths;
}

void KroGrid::InitializeProp (int rows, int newRowHeight, int newFontHeight, int newColumns)
{
    // Rows past the end of the row table read as bank 0, program 0; a row is
    // never less than one pixel high.
    rowCount = juce::jmax (0, rows);
    // mouseDown divides by rowHeight, so zero must not get through.
    rowHeight = juce::jmax (1, newRowHeight);
    fontHeight = newFontHeight;
    columns = newColumns;
}

void KroGrid::LoadColorSet (int set)
{
    // Any other set number leaves the present colours in force.
    if (set != 0)
        return;

    colours.rowFill = 0x00000000;
    // The alpha of 0x22 lets the row image show through the selection.
    colours.selectedFill = 0x22038FBE;
    colours.bankText = 0xFFD6D6D6;
    colours.nameText = 0xFFD6D6D6;
    colours.categoryText = 0xFF35C5F4;
    colours.selectedBankText = 0xFFFFFFFF;
    colours.selectedNameText = 0xFFFFFFFF;
    colours.selectedCategoryText = 0xFF76D8F8;
}

// Rebuilds the row table. The two arrays must grow together, since every reader uses one index for
// both.
void KroGrid::Populate (int mode, int value)
{
    programs.clearQuick();
    banks.clearQuick();

    if (mode == 0)
    {
        for (int p = 0; p < bankPrograms; ++p)
        {
            programs.add (p);
            banks.add (value);
        }
    }
    else if (mode == 1)
    {
        // The lock is held over the whole scan, so the banks cannot change between two rows.
        // Matches are listed bank by bank: with program 5 of bank 0 and program 2 of bank 1 in the
        // category, row 0 is (0, 5) and row 1 is (1, 2). Banks that are null are passed over.
        const juce::ScopedLock sl (state.stateLock);
        for (int b = 0; b < userBanks; ++b)
            if (auto* bank = state.bankStore[b])
                for (int p = 0; p < bankPrograms; ++p)
                    if (bank->CategoryNo (p) == value)
                    {
                        programs.add (p);
                        banks.add (b);
                    }
    }

    gridMode = mode;
    gridValue = value;
    // Only the row is deselected; selectedBank and selectedProgram keep the pair of the last
    // press.
    selectedRow = -1;
    resetScroll();
    rowCount = programs.size();
    repaint();
}

void KroGrid::setIndex (int row)
{
    selectedRow = row;
    if (row >= 0)
    {
        // The last bound keeps the final page full. With 128 rows and 10 visible, row 125 gives
        // min (125, 127, 118), so the list starts at 118 and the row stands eighth from the top.
        setTopRow (juce::jmin (row, rowCount - 1, rowCount - visibleRows()));
        scrollPosition = topRow;
    }
    repaint();
}

void KroGrid::selectRow (int row)
{
    selectedRow = row;
    repaint();
}

void KroGrid::showRow (int row)
{
    // Rows topRow to topRow + visibleRows() - 1 count as in view. With topRow 20 and 10 visible,
    // row 29 is only selected, while row 30 scrolls.
    if (row >= 0 && (row < topRow || row >= topRow + visibleRows()))
        setIndex (row);
    else
        selectRow (row);
}

int KroGrid::rowOf (int bank, int program) const noexcept
{
    // Both bounds are needed because InitializeProp can set rowCount beyond the table, where the
    // arrays would read as 0 and falsely match bank 0, program 0.
    for (int r = 0; r < rowCount && r < programs.size(); ++r)
        if (banks[r] == bank && programs[r] == program)
            return r;
    return -1;
}

void KroGrid::addListener (GridListener* listener)
{
    listeners.add (listener);
}

void KroGrid::Action (int code)
{
    // The pair is copied first, so each listener in this round hears the same values even when an
    // earlier one changes the selection.
    const int bank = selectedBank, program = selectedProgram;
    listeners.callLastFirst (*this, [=] (GridListener& l) { l.Action_Grid (code, bank, program); });
}

//==============================================================================
juce::String KroGrid::FormatBANK (int bank, int program)
{
    // Banks 0 to 3 become U1 to U4 and banks from 4 on become F1 upwards, with programs counted
    // from 1: bank 4, program 127 reads "F1   P128".
    const auto bankText = bank <= 3 ? "U" + juce::String (bank + 1) : "F" + juce::String (bank - 3);
    return bankText + "   P" + juce::String (program + 1);
}

int KroGrid::rowBank (int row) const noexcept
{
    return row >= 0 && row < rowCount ? banks[row] : 0;   // [] reads 0 past the table
}

int KroGrid::rowProgram (int row) const noexcept
{
    return row >= 0 && row < rowCount ? programs[row] : 0;
}

KroGrid::RowTexts KroGrid::textsOf (int row) const
{
    const int b = rowBank (row), p = rowProgram (row);
    RowTexts texts;
    texts.number = FormatBANK (b, p);

    // A bank number that names none of the synthesizer's banks shows no program.
    if (! MidiCntrState::isBankNumber (b))
        return texts;

    // The texts are gathered as strings under the lock, which is released on return, so paint
    // draws without holding it.
    const juce::ScopedLock sl (state.stateLock);
    if (auto* bank = state.bankStore[b])
    {
        texts.name = bank->get_ProgramName (p);
        texts.category = ParDes::CategoryName (bank->CategoryNo (p));
        texts.arp = bank->get_ArpState (0, p);
    }
    return texts;
}

//==============================================================================
void KroGrid::paint (juce::Graphics& g)
{
    const int visible = visibleRows();
    const int listHeight = visible * rowHeight;

    // The alpha of the current colour also applies to drawImage, so the row images appear at a
    // quarter of their strength. Slots beyond the last row get the image too.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    for (int slot = 0; slot < visible; ++slot)
        g.drawImage (rowImage, 0, slot * rowHeight, width - scrollBarWidth - 15, rowHeight,
                     0, 0, rowImage.getWidth(), rowImage.getHeight());

    const int shown = juce::jmin (visible, rowCount);
    const float smallHeight = (float) (fontHeight - 2);

    for (int e = 0; e < shown; ++e)
    {
        const int r = topRow + e;
        const int rowTop = e * rowHeight;
        // Baselines of the two lines: with a font height of 14 they lie 18 and 36 pixels below the
        // row's top.
        const int y1 = rowTop + fontHeight + 4;
        const int y2 = rowTop + fontHeight + 22;
        const bool isSelected = r == selectedRow;
        const auto texts = textsOf (r);

        if (isSelected)
        {
            if (colours.selectedFill != 0)
            {
                g.setColour (juce::Colour (colours.selectedFill));
                g.fillRect (0, rowTop, width - 15 - scrollBarWidth, rowHeight + 3);
            }

            g.setFont (juce::Font ("Arial", (float) fontHeight, juce::Font::bold));
            g.setColour (juce::Colour (colours.selectedBankText));
            g.drawSingleLineText (texts.number, textX, y1);
            g.setColour (juce::Colour (colours.selectedNameText));
            g.drawSingleLineText (texts.name, textX, y2);
        }
        else
        {
            if (colours.rowFill != 0)
            {
                g.setColour (juce::Colour (colours.rowFill));
                g.fillRect (0, rowTop, columnWidths[0] + columnWidths[1] + columnWidths[2] + 4, rowHeight - 1);
            }

            g.setFont (juce::Font ("Arial", (float) fontHeight, juce::Font::plain));
            g.setColour (juce::Colour (colours.bankText));
            g.drawSingleLineText (texts.number, textX, y1);
            g.setColour (juce::Colour (colours.nameText));
            g.drawSingleLineText (texts.name, textX, y2);
        }

        g.setFont (juce::Font ("Arial", smallHeight, juce::Font::plain));
        g.setColour (juce::Colour (isSelected ? colours.selectedCategoryText : colours.categoryText));
        g.drawSingleLineText (texts.category, categoryX, y2);
        g.setColour (juce::Colour (arpColour));
        g.drawSingleLineText (texts.arp, isSelected ? selectedArpX : arpX, y1);
    }

    // The scroll bar.
    const int x = width - scrollBarWidth;
    if (colours.rowFill != 0)
    {
        g.setColour (juce::Colour (colours.rowFill));
        g.fillRect (x, 0, scrollBarWidth - 2, listHeight);
    }

    // A list that fits needs no thumb, so neither track nor thumb is drawn.
    if (rowCount * rowHeight <= listHeight)
        return;

    const auto track = juce::Rectangle<float> ((float) x, 0.0f, (float) (scrollBarWidth - 2), (float) listHeight);
    g.setColour (juce::Colour (0xFF1F2224));
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (juce::Colour (0x55808040));
    g.drawRoundedRectangle (track, 2.0f, 1.0f);

    const int thumbTop = thumbTopFor (height);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawImage (thumbImage, x + scrollBarWidth / 18, thumbTop, scrollBarWidth, thumbHeight,
                 0, 0, thumbSourceWidth, thumbHeight);
}

void KroGrid::resized()
{
    // The cached height is also what scrollViewHeight gives the base class, so scrolling relies on
    // this being current.
    width = getWidth();
    height = getHeight();
}

//==============================================================================
void KroGrid::mouseDown (const juce::MouseEvent& e)
{
    listDrag = false;
    thumbDrag = false;
    if (isShowing())
        grabKeyboardFocus();

    const int x = e.x, y = e.y;
    if (x <= 0 || x >= width - scrollBarWidth)
    {
        // With width 300 and an 18-pixel bar, x 283 starts a thumb drag, while x 282 starts
        // neither kind of drag.
        if (x > width - scrollBarWidth)
            thumbDrag = true;
        return;
    }

    listDrag = true;
    if (rowCount < 1)
        return;

    // The limit makes a press below the last row choose that last row. With 46-pixel rows and
    // topRow 5, y 100 gives 2 + 5, row 7.
    const int row = juce::jlimit (0, rowCount - 1, y / rowHeight + topRow);
    selectedRow = row;
    selectedBank = banks[row];
    selectedProgram = programs[row];

    // A listener may delete the grid during the call, so no member is touched afterwards until the
    // pointer has been checked.
    juce::Component::SafePointer<KroGrid> alive (this);
    Action (rowSelected);
    if (alive == nullptr)
        return;
    repaint();

    // The popup code follows rowSelected, so listeners already know the row when the menu is asked
    // for.
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        Action (columnAt (x) == 2 ? popupCategory : popupRow);
}

void KroGrid::mouseDrag (const juce::MouseEvent& e)
{
    const int y = e.y;

    if (thumbDrag)
    {
        dragThumb (y, 0);
        return;
    }

    if (! listDrag || ! edgeDragStep (y))
        return;

    // scrollPosition is set from topRow, as in setIndex, so that the two agree after the list has
    // stepped.
    scrollPosition = topRow;
    repaint();
}

void KroGrid::mouseDoubleClick (const juce::MouseEvent&)
{
    // The pair outlives a refill, which clears the selection: with no row
    // selected it names a program the list no longer shows.
    if (! juce::isPositiveAndBelow (selectedRow, rowCount))
        return;

    Action (doubleClicked);
}

void KroGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.y < 0)
        return;

    wheelStep (wheel.deltaY);
}
