#pragma once

#include <juce_core/juce_core.h>

// Host recognition: which host application the plug-in runs in, by the host's
// full path and its file name, tested against a table of names in a fixed
// order; the first match gives the code, none gives 0.
//
// Plugin_HostType is a plain function of its two texts, so the table is
// checked without any host. currentHostType works it out once per process from
// the real host application path (first use, thread-safe) and keeps it.
namespace HostCodes
{
    constexpr int unknown = 0;
    constexpr int logic = 6;
}

int Plugin_HostType (const juce::String& hostPath, const juce::String& hostFileName);

// The code of the host this process runs in.
int currentHostType();
