#pragma once

#include "KroImageButton.h"

// The image push button that reports a click by a change message; owners tell
// their buttons apart by pointer. An owner may send the message itself (a
// double click standing for the OK button).
class KvBut : public KroImageButton,
              public juce::ChangeBroadcaster
{
public:
    KvBut (juce::String caption, int buttonId, int style);
    ~KvBut() override;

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KvBut)
};
