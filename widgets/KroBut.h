#pragma once

#include "KroImageButton.h"
#include "KroListenerList.h"

// Told of a click on a KroBut, with the button's id.
class krobutListener
{
public:
    virtual ~krobutListener() = default;
    virtual void Action_Button (int buttonId) = 0;
};

// The image push button that reports a click to its listeners, last
// registered first.
class KroBut : public KroImageButton
{
public:
    KroBut (juce::String caption, int buttonId, int style);
    ~KroBut() override;

    // Adds a listener once; there is no removal.
    void addListener (krobutListener* listener);

    static const unsigned char* const button_gray_16_png;
    static const int button_gray_16_pngSize;
    static const unsigned char* const button_gray_18_png;
    static const int button_gray_18_pngSize;
    static const unsigned char* const button_gray_20_png;
    static const int button_gray_20_pngSize;
    static const unsigned char* const button_gray_22_png;
    static const int button_gray_22_pngSize;

private:
    void clicked() override;

    KroListenerList<krobutListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroBut)
};
