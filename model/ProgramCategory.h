#pragma once

#include <juce_core/juce_core.h>

// The program categories (byte 234 of a program) by number: the one list of
// their names, which the program model, the menus and the librarian's views
// all caption with.
namespace ProgramCategory
{
    constexpr int count = 26;

    // The name of category 0 to 25, "*/*" for any other number.
    juce::String nameOf (int category);
}
