#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>

// A folder that the calling thread cannot write into, as a folder of another
// user or on a read-only disk is: its mode is read and search only, and while
// the guard lives the thread has also given up the capabilities that would
// let a test run as root write there all the same. The mode and the
// capabilities come back when it goes. Only the thread that made it is
// affected.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& folder);
    ~ReadOnlyFolder();

    // True when a file cannot be made in the folder: the guard holds.
    bool holds() const;

    const juce::File folder;

private:
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
    bool capabilitiesDropped = false;

    JUCE_DECLARE_NON_COPYABLE (ReadOnlyFolder)
};
