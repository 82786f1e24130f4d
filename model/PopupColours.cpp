/*
 * Writes one fixed table of popup-menu colours into whichever LookAndFeel it is given, so menus
 * drawn with it show white text on black, and white on grey for the highlighted item.
 */
#include "model/PopupColours.h"

namespace
{
    struct PopupColour
    {
        int id;
        // Alpha comes first, so 0xff808080 is an opaque mid-grey.
        juce::uint32 argb;
    };
    constexpr PopupColour popupColours[] = {
        // clang-format off
        { juce::PopupMenu::backgroundColourId,            0xff000000 },
        { juce::PopupMenu::textColourId,                  0xffffffff },
        { juce::PopupMenu::headerTextColourId,            0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff808080 },
        { juce::PopupMenu::highlightedTextColourId,       0xffffffff },
        // clang-format on
    };
}

void PopupColours::applyTo (juce::LookAndFeel& look)
{
    for (const auto& colour : popupColours)
        look.setColour (colour.id, juce::Colour (colour.argb));
}
