#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The working library's changes that the library page could not write to
// "Lib.dat" when it went with its editor. The page lives only as long as the
// editor; the instance keeps these while it lives, so the next library page
// shows them, still marked modified, and the instance's end tries the write
// once more. Message thread only.
struct UnwrittenLibrary
{
    juce::MemoryBlock records;    // the page's library, 2048 bytes a record
    juce::MemoryBlock baseline;   // what the page last read from "Lib.dat" or wrote there
    bool modified = false;        // not yet saved to a library file either

    // The page's own merged write of these into "Lib.dat"; true once the
    // file holds them.
    std::function<bool (const UnwrittenLibrary&)> write;
};
