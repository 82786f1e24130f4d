#pragma once

#include "librarian/ListScroll.h"
#include "widgets/KroListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The program grid's owner hears every click with the bank and program of the
// row it concerns.
class GridListener
{
public:
    virtual ~GridListener() = default;
    virtual void Action_Grid (int code, int bank, int program) = 0;
};

// The scrollable list of programs of the local bank store that the bank
// browser and the write page show: two lines a row, the bank-and-program text
// and the name, the category and the arpeggiator mark. It reads the bank
// store at every paint and changes no program; what a click does is for its
// listeners to decide. Message thread only.
class KroGrid : public juce::Component,
                protected ListScroll
{
public:
    // Codes of Action_Grid.
    static constexpr int rowSelected = 91;
    static constexpr int popupCategory = 88;   // a popup click in column 2
    static constexpr int popupRow = 90;        // a popup click anywhere else
    static constexpr int doubleClicked = 92;

    explicit KroGrid (MidiCntrState& state);
    ~KroGrid() override;

    void Initialize (const juce::Array<int>& widths);
    void InitializeProp (int rows, int rowHeight, int fontHeight, int columns);
    void LoadColorSet (int set);

    // Mode 0: the 128 programs of bank `value`; mode 1: every program of the
    // user banks whose category is `value`; any other mode: no rows.
    void Populate (int mode, int value);

    // Selects the row without telling anyone and scrolls it to the top as far
    // as the list allows; a negative row only clears the selection.
    void setIndex (int row);
    // Selects the row without telling anyone and leaves the list where it stands.
    void selectRow (int row);
    // Selects the row without telling anyone; a row out of view is brought
    // into it as setIndex does, one in view leaves the list where it stands.
    void showRow (int row);
    // The row that lists the program, -1 when none does.
    int rowOf (int bank, int program) const noexcept;

    void addListener (GridListener* listener);

    // "U1   P1" to "F4   P128".
    static juce::String FormatBANK (int bank, int program);

    // The bank and program of a row; 0 and 0 for a row outside the table.
    int rowBank (int row) const noexcept;
    int rowProgram (int row) const noexcept;

    using ListScroll::visibleRows;
    using ListScroll::maxTop;
    using ListScroll::moveScrollPosition;

    //==========================================================================
    // How the list was last filled; the bank browser writes them before it
    // asks for a refill.
    int gridMode = 0;
    int gridValue = 0;
    int scrollBarWidth = 18;

    // clang-format off
    int getRowCount() const noexcept        { return rowCount; }
    int getSelectedRow() const noexcept     { return selectedRow; }
    int getSelectedBank() const noexcept    { return selectedBank; }
    int getSelectedProgram() const noexcept { return selectedProgram; }
    int getTopRow() const noexcept          { return topRow; }
    int getScrollPosition() const noexcept  { return scrollPosition; }
    int getRowHeight() const noexcept       { return rowHeight; }
    bool isThumbDrag() const noexcept       { return thumbDrag; }
    bool isListDrag() const noexcept        { return listDrag; }
    // clang-format on

    static constexpr int thumbHeight = 31;
    static constexpr int thumbSourceWidth = 18;
    static constexpr juce::uint32 arpColour = 0xFFFF5E5E;

    // The colour set; a fill of 0 means no fill.
    struct Colours
    {
        juce::uint32 rowFill = 0, selectedFill = 0;
        juce::uint32 bankText = 0, nameText = 0, categoryText = 0;
        juce::uint32 selectedBankText = 0, selectedNameText = 0, selectedCategoryText = 0;
    };
    const Colours& getColours() const noexcept { return colours; }

    const juce::Image& getRowImage() const noexcept { return rowImage; }
    const juce::Image& getThumbImage() const noexcept { return thumbImage; }

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    // What one row shows, read from the bank store under its lock.
    struct RowTexts
    {
        juce::String number, name, category, arp;
    };
    RowTexts textsOf (int row) const;

    void Action (int code);
    int scrollViewHeight() const noexcept override { return height; }

    MidiCntrState& state;

    juce::Array<int> programs, banks;
    int selectedRow = -1;
    int selectedBank = 0, selectedProgram = 0;
    int fontHeight = 14;
    int width = 0, height = 0;

    Colours colours;
    juce::Image rowImage, thumbImage;

    KroListenerList<GridListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroGrid)
};
