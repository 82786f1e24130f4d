#pragma once

#include "librarian/ListScroll.h"
#include "widgets/KroListenerList.h"
#include "widgets/ParDes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VelridAudioProcessor;

// The preset list's owner hears of selections and popup clicks; every code
// comes with the value 0.
class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;
    virtual void Action_PlugFile (int code, int value) = 0;
};

// The list of the 128 plug-in programs on the preset-bank page: one row per
// slot with its number, name and category, read from the processor's programs
// at every paint, a selection, and a scroll bar whose track repeats a step
// every 200 ms while it is held. It changes no program. Message thread only.
class Plugin_File : public juce::Component,
                    protected ListScroll
{
public:
    // Codes of Action_PlugFile.
    static constexpr int rowSelected = 65;
    static constexpr int popupCategory = 88;   // a popup click in column 2
    static constexpr int popupRow = 90;        // a popup click anywhere else

    static constexpr int slots = 128;
    using ListScroll::repeatMs;
    static constexpr int thumbHeight = 43;
    static constexpr int thumbSourceWidth = 36;

    explicit Plugin_File (VelridAudioProcessor* processor);
    ~Plugin_File() override;

    void Initialize (const juce::Array<int>& widths);
    void InitializeProp (int unused, int rowHeight, int columns);
    void LoadColorSet (int set);
    void setPosition (int x, int y, int w, int h);
    void addListener (PlugFileListener* listener);

    // Selects a row as a click does, telling the listeners; a row outside the
    // list does nothing.
    void selectRow (int row);
    using ListScroll::moveScrollPosition;

    using ListScroll::visibleRows;
    using ListScroll::maxTop;

    // clang-format off
    int getRowCount() const noexcept       { return rowCount; }
    int getSelectedRow() const noexcept    { return selectedRow; }
    int getSelectedSlot() const noexcept   { return selectedSlot; }
    int getTopRow() const noexcept         { return topRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getScrollBarEdge() const noexcept  { return scrollBarEdge; }
    int getThumbTop() const noexcept       { return thumbTop; }
    bool isThumbDrag() const noexcept      { return thumbDrag; }
    bool isListDrag() const noexcept       { return listDrag; }
    // clang-format on
    const juce::Image& getThumbImage() const noexcept { return thumbImage; }

    // The auto-repeat of a held press on the scroll-bar track: running while
    // the button is held, one step per tick. Tests tick it by hand.
    using ListScroll::isRepeating;
    using ListScroll::timerCallback;

    juce::uint32 backgroundColour = 0xFF373535;

    struct Colours
    {
        juce::uint32 number = 0, name = 0, category = 0;
        juce::uint32 selectedNumber = 0, selectedName = 0, selectedCategory = 0;
        juce::uint32 trackFill = 0;
    };
    const Colours& getColours() const noexcept { return colours; }

    static const unsigned char* const scrollThumb_png;
    static const int scrollThumb_pngSize;

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    struct RowTexts
    {
        juce::String name, category;
    };
    RowTexts textsOf (int slot);

    void paintRow (juce::Graphics& g, int row, int y);
    void notify (int code);
    int scrollViewHeight() const noexcept override { return height; }

    VelridAudioProcessor* processor;

    juce::Array<int> slotTable;
    int selectedRow = -1;
    int selectedSlot = -1;
    int numberFontHeight = 14, nameFontHeight = 15, categoryFontHeight = 12;
    Colours colours;

    int scrollBarEdge = 242;
    int scrollBarWidth = 36;
    int thumbTop = 0;
    juce::Rectangle<int> place;
    int width = 0, height = 0;

    juce::Point<int> pressPoint;

    juce::Image thumbImage;
    ParDes popupBuilder;
    KroListenerList<PlugFileListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
