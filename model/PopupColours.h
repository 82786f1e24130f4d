#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The colours that every popup menu of the plug-in shares. The program
// model's own menus take them as well as the views', so they are kept here,
// below both.
namespace PopupColours
{
    void applyTo (juce::LookAndFeel& look);
}
