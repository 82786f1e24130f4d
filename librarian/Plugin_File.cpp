/*
 * Draws the program slots as rows of number, name and category, and turns mouse input into
 * selection and scrolling. Rows map to slots through slotTable, and the texts are read from the
 * processor's bank at paint time, so they aren't cached here. Selecting a row stores it, repaints
 * and then tells the listeners, who may destroy the list. Scrolling uses the ListScroll base, with
 * paint recording where the thumb was drawn so that a later press can be tested against it.
 * Initialize, InitializeProp and setPosition supply the rows, metrics and bounds for this.
 */
#include "Plugin_File.h"

#include "controller/PluginProcessor.h"
#include "model/DSIProgBank.h"
#include "widgets/EmbeddedPng.h"

#include "EmbeddedImages.h"

const unsigned char* const Plugin_File::scrollThumb_png = EmbeddedImages::scrollThumb;
const int Plugin_File::scrollThumb_pngSize = EmbeddedImages::scrollThumbSize;

namespace
{
    constexpr juce::uint32 trackColour = 0x50323030;
    constexpr juce::uint32 trackOutline = 0x5A4B4F57;
    constexpr juce::uint32 selectedBox = 0xFF7B7F95;
    constexpr juce::uint32 ordinaryBox = 0xFF3B3B43;
}

Plugin_File::Plugin_File (VelridAudioProcessor* p)
    : ListScroll (*this, thumbHeight, 34),
      processor (p)
{
    thumbImage = embeddedPng (scrollThumb_png, scrollThumb_pngSize);
    // Being opaque is a promise that paint covers the full area, which its opening fillAll keeps.
    setOpaque (true);
    setWantsKeyboardFocus (true);
}

Plugin_File::~Plugin_File() = default;

//==============================================================================
void Plugin_File::Initialize (const juce::Array<int>& widths)
{
    selectedRow = -1;
    resetScroll();
    columns = widths.size();
    columnWidths = widths;

    // Row and slot numbers are equal here, but selection and painting still go through the table,
    // so it must hold an entry for each row counted in rowCount.
    slotTable.clearQuick();
    for (int s = 0; s < slots; ++s)
        slotTable.add (s);
    rowCount = slots;
}

void Plugin_File::InitializeProp (int, int newRowHeight, int newColumns)
{
    // At least 1, because visibleRows and mouseDown divide by it.
    rowHeight = juce::jmax (1, newRowHeight);
    numberFontHeight = 14;
    nameFontHeight = 15;
    categoryFontHeight = 12;
    // Overrides the count that Initialize took from the widths, so this must be called after it.
    columns = newColumns;
}

void Plugin_File::LoadColorSet (int set)
{
    if (set != 0)
        return;

    colours.number = 0xFFAAAAAA;
    colours.name = 0xFFCCCCCC;
    colours.category = 0xFFBBBBBB;
    colours.selectedNumber = 0xFFEEEEEE;
    colours.selectedName = 0xFFFFFFFF;
    colours.selectedCategory = 0xFFFFFFFF;
    colours.trackFill = 0x00000000;
}

void Plugin_File::setPosition (int x, int y, int w, int h)
{
    // The last 32 pixels are left for the scroll bar: a width of 334 puts its edge at 302.
    scrollBarEdge = w - 32;
    place = { x, y, w, h };
    setBounds (place);
}

void Plugin_File::addListener (PlugFileListener* listener)
{
    listeners.add (listener);
}

void Plugin_File::notify (int code)
{
    listeners.callLastFirst (*this, [code] (PlugFileListener& l) { l.Action_PlugFile (code, 0); });
}

//==============================================================================
void Plugin_File::selectRow (int row)
{
    if (row < 0 || row >= rowCount)
        return;

    // The selection is complete before the listeners hear of it, so they can read the new slot.
    // Nothing may touch members after notify, since a listener may have deleted this list.
    selectedRow = row;
    selectedSlot = slotTable[row];
    repaint();
    notify (rowSelected);
}

Plugin_File::RowTexts Plugin_File::textsOf (int slot)
{
    RowTexts texts;
    if (processor == nullptr)
        return texts;

    // The host may write the programs on its own thread: copy under the lock.
    auto& state = processor->midiCntrState;
    const juce::ScopedLock sl (state.stateLock);
    texts.name = state.workingBank.get_ProgramName (slot);
    texts.category = popupBuilder.CategoryName (state.workingBank.CategoryNo (slot));
    return texts;
}

//==============================================================================
void Plugin_File::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    const int visible = visibleRows();
    // Stops at rowCount for a short list. With 128 rows, 15 visible and topRow at its limit of
    // 113, the last row drawn is 127.
    const int shown = juce::jmin (visible, rowCount);
    for (int j = 0; j < shown; ++j)
        paintRow (g, topRow + j, j * rowHeight);

    if (visible >= rowCount)
        return;

    const int x0 = scrollBarEdge + scrollBarWidth / 18;
    const auto track = juce::Rectangle<float> ((float) (x0 + 1), 0.0f, (float) (scrollBarWidth - 12), (float) height);
    g.setColour (juce::Colour (trackColour));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (trackOutline));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    // Zero means no fill; colour set 0 chooses that, leaving just the rounded track.
    if (colours.trackFill != 0)
    {
        g.setColour (juce::Colour (colours.trackFill));
        g.fillRect (scrollBarEdge, 0, scrollBarWidth - 2, visible * rowHeight);
    }

    if (rowCount * rowHeight <= visible * rowHeight)
        return;

    // Kept as a member because mouseDown uses it to tell a press on the thumb from one on the
    // track.
    thumbTop = thumbTopFor (height);
    g.setColour (juce::Colours::black);
    g.drawImage (thumbImage, x0, thumbTop, scrollBarWidth, thumbHeight, 0, 0, thumbSourceWidth, thumbHeight);
}

void Plugin_File::paintRow (juce::Graphics& g, int r, int y)
{
    // Drawn as the row's own opaque image would be: clipped to it.
    const int imageWidth = scrollBarEdge - 4;
    const bool isSelected = r == selectedRow;
    const auto texts = textsOf (slotTable[r]);

    // Undoes the clip and the moved origin on return; without it the next row would be drawn
    // relative to this one and clipped away. Coordinates below are relative to the row's top.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, y, imageWidth, rowHeight);
    g.setOrigin (0, y);

    g.setColour (juce::Colour (backgroundColour));
    g.fillRect (0, 0, imageWidth, rowHeight);

    const auto box = juce::Rectangle<float> (0.0f, 4.0f, (float) imageWidth, (float) (rowHeight - 8));
    g.setColour (juce::Colour (isSelected ? selectedBox : ordinaryBox));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    const int style = isSelected ? juce::Font::bold : juce::Font::plain;

    g.setFont (juce::Font ("Arial", (float) numberFontHeight, style));
    g.setColour (juce::Colour (isSelected ? colours.selectedNumber : colours.number));
    // Rows count from 0 but are numbered from 1 on screen.
    g.drawSingleLineText (juce::String (r + 1), 7, numberFontHeight + 4);

    g.setFont (juce::Font ("Arial", (float) nameFontHeight, style));
    g.setColour (juce::Colour (isSelected ? colours.selectedName : colours.name));
    g.drawSingleLineText (texts.name, 44, numberFontHeight + 8);

    g.setFont (juce::Font ("Arial", (float) categoryFontHeight, style));
    g.setColour (juce::Colour (isSelected ? colours.selectedCategory : colours.category));
    g.drawText (texts.category, juce::Rectangle<int> (0, numberFontHeight - 8, scrollBarEdge - 20, 20),
                juce::Justification::bottomRight, true);
}

void Plugin_File::resized()
{
    width = getWidth();
    height = getHeight();
    place.setSize (width, height);
}

//==============================================================================
void Plugin_File::mouseDown (const juce::MouseEvent& e)
{
    listDrag = false;
    thumbDrag = false;
    if (isShowing())
        grabKeyboardFocus();
    pressPoint = e.getPosition();

    const int x = e.x, y = e.y;

    // With the bar's edge at 302, x from 1 to 271 picks a row, and x above 272 belongs to the
    // scroll bar.
    if (0 < x && x < scrollBarEdge - 30)
    {
        listDrag = true;
        if (rowCount < 1)
            return;

        // selectRow calls listeners, and one of them may delete this list, so the pointer is
        // checked before members are used again.
        juce::Component::SafePointer<Plugin_File> alive (this);
        // With 34-pixel rows and topRow 10, y = 100 gives 2 + 10, row 12. The limit sends a press
        // below the last row to that row.
        selectRow (juce::jlimit (0, rowCount - 1, y / rowHeight + topRow));
        if (alive == nullptr)
            return;

        if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
            notify (columnAt (x) == 2 ? popupCategory : popupRow);
        return;
    }

    if (x > scrollBarEdge - 30 && visibleRows() < rowCount)
    {
        if (thumbTop < y && y < thumbTop + thumbHeight)
        {
            thumbDrag = true;
        }
        else
        {
            // A press at or above the thumb's top steps up, one below the thumb steps down, and
            // the steps repeat until mouseUp.
            startTrackRepeat (y <= thumbTop);
        }
    }
}

void Plugin_File::mouseUp (const juce::MouseEvent&)
{
    stopTrackRepeat();
}

void Plugin_File::mouseDrag (const juce::MouseEvent& e)
{
    const int y = e.y;

    if (thumbDrag)
    {
        dragThumb (y, 20);
        return;
    }

    if (! listDrag || ! edgeDragStep (y))
        return;

    // edgeDragStep moved topRow alone. Copying it keeps the thumb, and the next wheel or track
    // step, in line with the rows shown.
    scrollPosition = topRow;
    repaint();
}

void Plugin_File::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // When the rows fit the view there is nothing to scroll, so the wheel is ignored.
    if (visibleRows() >= rowCount)
        return;

    wheelStep (wheel.deltaY);
}
