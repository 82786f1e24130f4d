#pragma once

#include "KroListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

class WinMovCan;

// Told of a window-tool action: close from the strip itself, move from an
// owner that sends on the strip's list.
class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void WIN_Action (WinMovCan* strip, int code) = 0;
};

// The close button in the title area of the editor's inner windows. Every
// release of a press reports close, wherever the pointer is by then.
class WinMovCan : public juce::Component
{
public:
    static constexpr int closeCode = 122;
    static constexpr int moveCode = 123;

    WinMovCan();
    ~WinMovCan() override;

    void addListener (winToolListener* listener);
    // Calls WIN_Action (this, code) on every listener, last registered first.
    void sendAction (int code);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool hovered = false;
    int lastPressedCode = 0;
    int lastReleasedCode = 0;
    juce::Image restImage, litImage;

    static const unsigned char* const winTool_up_png;
    static const int winTool_up_pngSize;
    static const unsigned char* const winTool_lit_png;
    static const int winTool_lit_pngSize;

private:
    KroListenerList<winToolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};
