#include "MidiCntrState.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// The settings file, the bank data file and the folder they share with every
// other instance of the plug-in.

namespace
{
    // Writes the bytes to a file of its own beside the target, then renames it
    // over the target. A rename replaces the target in one step, so a reader
    // (in this or any other instance) sees the old file or the new one, whole,
    // and the target never goes missing in between.
    bool replaceFile (const juce::File& target, const void* data, size_t size)
    {
        const auto folder = target.getParentDirectory();
        if (! folder.createDirectory())
            return false;

        static std::atomic<juce::uint32> counter { 0 };
        const auto temp = folder.getChildFile (target.getFileName()
                                               + "." + juce::String ((int) ::getpid())
                                               + "." + juce::String (++counter)
                                               + ".tmp");
        temp.deleteFile();

        bool written = false;
        {
            juce::FileOutputStream out (temp);
            if (out.openedOk())
            {
                written = (size == 0 || out.write (data, size));
                out.flush();
                written = written && out.getStatus().wasOk();
            }
        }

        if (written && std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return true;

        temp.deleteFile();
        return false;
    }
}

//==============================================================================
juce::File SettingsFiles::folder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getSiblingFile (folderName);
}

juce::File SettingsFiles::settingsFile()   { return folder().getChildFile (settingsName); }
juce::File SettingsFiles::dataFile()       { return folder().getChildFile (dataName); }

bool SettingsFiles::isCompleteBankData (const juce::MemoryBlock& contents)
{
    if (contents.getSize() != (size_t) dataFileBytes)
        return false;

    const auto* bytes = static_cast<const char*> (contents.getData());
    return std::memcmp (bytes, dataStartMarker, markerBytes) == 0
        && std::memcmp (bytes + dataFileBytes - markerBytes, dataEndMarker, markerBytes) == 0;
}

//==============================================================================
bool MidiCntrState::SaveFileM (const juce::File& file, const juce::MemoryBlock& data)
{
    return replaceFile (file, data.getData(), data.getSize());
}

bool MidiCntrState::SaveFiles (const juce::MemoryBlock& data, const juce::File& file)
{
    return SaveFileM (file, data);
}

juce::MemoryBlock MidiCntrState::OpenFileM (const juce::File& file)
{
    juce::MemoryBlock contents;
    if (! file.existsAsFile() || ! file.loadFileAsData (contents))
        contents.reset();
    return contents;
}

//==============================================================================
void MidiCntrState::ReadWriteIni (int mode)
{
    const auto file = SettingsFiles::settingsFile();

    if (mode == 0)
    {
        if (! file.existsAsFile())
        {
            INI_Defaults();
        }
        else
        {
            const auto contents = OpenFileM (file);
            const juce::ScopedLock sl (stateLock);

            if (contents.getSize() < (size_t) SettingsFiles::settingsBytes)
            {
                // The defaults reach the file with the next write.
                INI_Defaults();
                settingsReset = true;
            }
            else
            {
                settingsBlock = contents;
            }

            return;
        }
    }
    else if (mode != 1)
    {
        return;
    }

    // Writing never touches the block in memory, also when the file has gone
    // missing meanwhile: what the user set is what reaches the file.
    juce::MemoryBlock copy;
    {
        const juce::ScopedLock sl (stateLock);
        copy = settingsBlock;
    }

    SaveFileM (file, copy);
}

void MidiCntrState::INI_Defaults()
{
    const juce::ScopedLock sl (stateLock);

    settingsBlock.setSize (SettingsFiles::settingsBytes);
    settingsBlock.fillWith (0);
    settingsBlock[SettingsFiles::synthInputByte] = (char) 0xFF;
    settingsBlock[SettingsFiles::outputByte] = (char) 0xFF;
    settingsBlock[SettingsFiles::controllerInputByte] = (char) 0xFF;
    settingsBlock[SettingsFiles::constantByte] = 100;
    setINI_int32Val (SettingsFiles::keyboardScaleSlot, 1);
}

juce::uint8* MidiCntrState::settingsByte (int position) noexcept
{
    if (position < 0 || (size_t) position >= settingsBlock.getSize())
        return nullptr;

    return static_cast<juce::uint8*> (settingsBlock.getData()) + position;
}

juce::int32 MidiCntrState::getINI_int32Val (int position)
{
    const juce::ScopedLock sl (stateLock);

    if (position < 0 || (size_t) position + 4 > settingsBlock.getSize())
        return 0;

    const auto* b = settingsByte (position);
    return (juce::int32) (((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16)
                        | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3]);
}

void MidiCntrState::setINI_int32Val (int position, int value)
{
    const juce::ScopedLock sl (stateLock);

    if (position < 0 || (size_t) position + 4 > settingsBlock.getSize())
        return;

    auto* b = settingsByte (position);
    const auto v = (juce::uint32) value;
    b[0] = (juce::uint8) (v >> 24);
    b[1] = (juce::uint8) (v >> 16);
    b[2] = (juce::uint8) (v >> 8);
    b[3] = (juce::uint8) v;
}

int MidiCntrState::getSettingsByte (int position)
{
    const juce::ScopedLock sl (stateLock);
    const auto* b = settingsByte (position);
    return b != nullptr ? *b : 0;
}

void MidiCntrState::setSettingsByte (int position, int value)
{
    const juce::ScopedLock sl (stateLock);
    if (auto* b = settingsByte (position))
        *b = (juce::uint8) value;
}

//==============================================================================
juce::MemoryBlock MidiCntrState::CollectAllData()
{
    using namespace SettingsFiles;

    juce::MemoryBlock contents ((size_t) dataFileBytes, true);
    auto* out = static_cast<char*> (contents.getData());

    std::memcpy (out, dataStartMarker, markerBytes);
    std::memcpy (out + dataFileBytes - markerBytes, dataEndMarker, markerBytes);

    const juce::ScopedLock sl (stateLock);

    // Each bank takes exactly its 128 programs: a shorter one is completed
    // with zero bytes, a longer one is cut.
    for (int b = 0; b < fileBanks && b < bankStore.size(); ++b)
    {
        const auto& data = bankStore.getUnchecked (b)->bankData;
        const int n = juce::jmin (data.size(), bankBytes);
        if (n > 0)
            std::memcpy (out + markerBytes + (size_t) b * bankBytes, data.begin(), (size_t) n);
    }

    return contents;
}

void MidiCntrState::SaveAllData()
{
    SaveFileM (SettingsFiles::dataFile(), CollectAllData());
}

juce::MemoryBlock MidiCntrState::LoadAllData()
{
    return OpenFileM (SettingsFiles::dataFile());
}
