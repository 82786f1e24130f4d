#pragma once

#include <juce_core/juce_core.h>

// The popup-menu builder of the control kit: callers append one text and one
// menu id per entry, in order, and show the list as a popup menu. It is also the
// one home of the program category names, which the program display, the bank
// browser, the write page and the category menu all caption with.
class ParDes
{
public:
    ParDes() = default;
    ~ParDes() = default;

    // One text per menu entry and the menu id of each, at the same index.
    juce::StringArray texts;
    juce::Array<int> ids;

    // Name of a program category (byte 234 of a program): 0 to 25, "*/*" for
    // any other number. Reads none of the builder's items.
    static juce::String CategoryName (int category);

    JUCE_DECLARE_NON_COPYABLE (ParDes)
};
