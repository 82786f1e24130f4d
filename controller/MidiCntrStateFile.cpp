#include "MidiCntrState.h"
#include "SettingsFiles.h"

#include <cstring>

// The settings file and the bank data file of the controller state.

namespace
{
    // The bank data file's layout: the start marker, banks 0 to 7 as exactly
    // 128 programs each (a shorter bank completed with zero bytes, a longer
    // one cut), the end marker. Each bank is copied out under the lock into
    // one bank-sized buffer and written from there, so no copy of the whole
    // file is made and no file is written under the lock.
    bool writeBankData (juce::OutputStream& out, MidiCntrState& state)
    {
        using namespace SettingsFiles;

        juce::HeapBlock<char> bank ((size_t) bankBytes);
        bool ok = out.write (dataStartMarker, markerBytes);

        for (int b = 0; ok && b < fileBanks; ++b)
        {
            int n = 0;
            {
                const juce::ScopedLock sl (state.stateLock);
                if (const auto* source = state.bankStore[b])
                {
                    n = juce::jmin (source->bankData.size(), bankBytes);
                    if (n > 0)
                        std::memcpy (bank.get(), source->bankData.begin(), (size_t) n);
                }
            }

            std::memset (bank.get() + n, 0, (size_t) (bankBytes - n));
            ok = out.write (bank.get(), (size_t) bankBytes);
        }

        return ok && out.write (dataEndMarker, markerBytes);
    }
}

//==============================================================================
bool MidiCntrState::SaveFileM (const juce::File& file, const juce::MemoryBlock& data)
{
    return SettingsFiles::replaceFile (file, data.getData(), data.getSize());
}

bool MidiCntrState::SaveFiles (const juce::MemoryBlock& data, const juce::File& file)
{
    return SaveFileM (file, data);
}

juce::MemoryBlock MidiCntrState::OpenFileM (const juce::File& file)
{
    return SettingsFiles::readWholeFile (file);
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
            ReadSettings (OpenFileM (file));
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

void MidiCntrState::ReadSettings (const juce::MemoryBlock& contents)
{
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
}

void MidiCntrState::TakeSettingsChannel()
{
    const juce::ScopedLock sl (stateLock);

    const int channel = (juce::uint8) settingsBlock[SettingsFiles::channelByte];
    if (channel >= 1 && channel <= 16)
    {
        synthChannel = channel;
    }
    else
    {
        synthChannel = 1;
        settingsBlock[SettingsFiles::channelByte] = 1;
    }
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
    juce::MemoryBlock contents;
    {
        juce::MemoryOutputStream out (contents, false);
        out.preallocate ((size_t) SettingsFiles::dataFileBytes);
        writeBankData (out, *this);
    }
    return contents;
}

void MidiCntrState::SaveAllData()
{
    SettingsFiles::replaceFileWith (SettingsFiles::dataFile(), [this] (juce::OutputStream& out) {
        return writeBankData (out, *this);
    });
}
