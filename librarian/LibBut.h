#pragma once

#include "widgets/KroListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LibBut;

// Told of a press on a LibBut, with the button and its id; pages tell buttons
// that share an id apart by pointer.
class LibButListener
{
public:
    virtual ~LibButListener() = default;
    virtual void LibBut_Clicked (LibBut* button, int id) = 0;
};

// The image push button of the librarian's window, tabs, pages and text box.
// It acts on the press, not the release, so the page answers at once.
class LibBut : public juce::Component
{
public:
    LibBut (juce::String caption, int id, float fontHeight);
    ~LibBut() override;

    void setPosition (int x, int y, int width, int height);

    // Replaces the caption and repaints when it differs.
    void setCaption (juce::String newCaption);

    // Adds a listener once; there is no removal.
    void addListener (LibButListener* listener);

    // Tells every listener of a press, last registered first.
    void Clicked();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    juce::String caption;
    int id;
    float fontHeight;
    juce::Image leftImage, capImage;

    static constexpr juce::uint32 captionColour = 0xFFF7F7F7;

    // The left part (200 x 48) and the right cap (10 x 48), both drawn at half size.
    static const unsigned char* const libBut_left_png;
    static const int libBut_left_pngSize;
    static const unsigned char* const libBut_cap_png;
    static const int libBut_cap_pngSize;

private:
    KroListenerList<LibButListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};

// The button column of a librarian page: the buttons are made in row order,
// each told to the page, and placed 120 pixels in from the page's right edge,
// from its top or, for the lower group, from its bottom.
namespace LibButColumn
{
    struct Row
    {
        const char* caption;
        int id;
    };
    struct Place
    {
        int index, y;
        bool fromBottom;
    };

    constexpr int buttonWidth = 100, buttonHeight = 34;

    void make (juce::OwnedArray<LibBut>& buttons, const Row* rows, int count,
               juce::Component& page, LibButListener* listener);
    void place (juce::OwnedArray<LibBut>& buttons, const Place* places, int count, int pageWidth, int pageHeight);
}
