#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shared images and painters of one plug-in instance's views. It is a
// component only to hold images; it is never put on screen.
class KroResor : public juce::Component
{
public:
    KroResor();
    ~KroResor() override;

    JUCE_DECLARE_NON_COPYABLE (KroResor)
};
