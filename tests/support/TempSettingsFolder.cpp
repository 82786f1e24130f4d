/*
 * Empties the settings folder by recursive deletion when the fixture is made and again when it
 * goes, with whole-file helpers for setting up and checking its contents. One flag, set in the
 * constructor before the first deletion, decides whether either deletion happens.
 */
#include "TempSettingsFolder.h"

#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"

TempSettingsFolder::TempSettingsFolder()
{
    // The test main points HOME at a fresh folder of its own; anything else
    // might be the user's real home.
    const auto home = juce::File ("~").getFullPathName();
    safe = home.contains ("tessaline-test-home")
           && folder().isAChildOf (juce::File ("~"));

    clear();
}

TempSettingsFolder::~TempSettingsFolder()
{
    clear();
}

// clang-format off
juce::File TempSettingsFolder::folder() const        { return SettingsFiles::folder(); }
juce::File TempSettingsFolder::settingsFile() const  { return SettingsFiles::settingsFile(); }
juce::File TempSettingsFolder::dataFile() const      { return SettingsFiles::dataFile(); }
// clang-format on

void TempSettingsFolder::clear() const
{
    if (safe)
        folder().deleteRecursively();
}

void TempSettingsFolder::write (const juce::File& file, const juce::MemoryBlock& contents)
{
    file.getParentDirectory().createDirectory();
    // create() leaves an existing file as it is, so without this an empty block would keep the old
    // contents.
    file.deleteFile();

    // An empty block still leaves an (empty) file behind.
    file.create();
    // replaceWithData deletes the file when given zero bytes.
    if (contents.getSize() > 0)
        file.replaceWithData (contents.getData(), contents.getSize());
}

juce::MemoryBlock TempSettingsFolder::read (const juce::File& file)
{
    juce::MemoryBlock contents;
    // A missing file also yields an empty block.
    file.loadFileAsData (contents);
    return contents;
}

juce::StringArray TempSettingsFolder::fileNames() const
{
    juce::StringArray names;
    for (const auto& f : folder().findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false))
        names.add (f.getFileName());
    // The search promises no order; this sort is case-sensitive, so "B" precedes "a".
    names.sort (false);
    return names;
}

juce::MemoryBlock defaultSettingsBlock()
{
    // Zero-filled, so bytes not set below are 0.
    juce::MemoryBlock block (400, true);
    block[0] = block[1] = block[2] = (char) 0xFF;
    block[3] = 100;
    block[63] = 1;
    return block;
}
