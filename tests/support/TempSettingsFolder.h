#pragma once

#include <juce_core/juce_core.h>

// The plug-in's settings folder, emptied for one test: it is removed when the
// fixture is made and when it goes, so each test starts as a first start. The
// test main has pointed HOME at a temporary folder; the fixture refuses to
// touch a folder outside it.
class TempSettingsFolder
{
public:
    TempSettingsFolder();
    ~TempSettingsFolder();

    juce::File folder() const;
    juce::File settingsFile() const;
    juce::File dataFile() const;

    // Whole-file helpers for fixtures.
    static void write (const juce::File& file, const juce::MemoryBlock& contents);
    static juce::MemoryBlock read (const juce::File& file);

    // The files in the folder that a musician sees, by name: the hidden
    // lock files beside the shared files are left out.
    juce::StringArray fileNames() const;

    bool isUnderTestHome() const { return safe; }

private:
    void clear() const;
    bool safe = false;
};

// A 400-byte settings block with the defaults, for fixtures that change a byte.
juce::MemoryBlock defaultSettingsBlock();
