#include "MidiCntrState.h"
#include "SettingsFiles.h"

#include <algorithm>
#include <cstring>

// The settings file and the bank data file of the controller state.

namespace
{
    using SettingsFiles::bankBytes;
    using SettingsFiles::fileBanks;
    constexpr int slotsPerBank = BankFolder::programsPerBank;
    constexpr int slotBytes = BankFolder::programBytes;

    // Bank b of the store as the bank data file holds it, exactly 128
    // programs (a shorter bank completed with zero bytes, a longer one cut),
    // copied into `dest` under the lock and nothing more.
    void copyBankOut (MidiCntrState& state, int b, juce::uint8* dest)
    {
        int n = 0;
        {
            const juce::ScopedLock sl (state.stateLock);
            if (const auto* source = state.bankStore[b])
            {
                n = juce::jmin (source->bankData.size(), bankBytes);
                if (n > 0)
                    std::memcpy (dest, source->bankData.begin(), (size_t) n);
            }
        }
        std::memset (dest + n, 0, (size_t) (bankBytes - n));
    }

    void digestSlots (const juce::uint8* bank, ProgramDigest::Digest* into)
    {
        for (int p = 0; p < slotsPerBank; ++p)
            into[p] = ProgramDigest::of (bank + (size_t) p * slotBytes, (size_t) slotBytes);
    }

    // The bank data file's layout: the start marker, banks 0 to 7, the end
    // marker. Each bank goes through one bank-sized buffer, so no copy of the
    // whole file is made and no file is written under the lock.
    bool writeBankData (juce::OutputStream& out, MidiCntrState& state)
    {
        using namespace SettingsFiles;

        juce::HeapBlock<juce::uint8> bank ((size_t) bankBytes);
        bool ok = out.write (dataStartMarker, markerBytes);

        for (int b = 0; ok && b < fileBanks; ++b)
        {
            copyBankOut (state, b, bank.get());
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
    if (mode == 0)
        readSettingsFile();
    else if (mode == 1)
        writeSettingsFile();
}

void MidiCntrState::readSettingsFile()
{
    const auto file = SettingsFiles::settingsFile();
    juce::MemoryBlock contents;

    if (! file.exists())
    {
        // A missing file is created with the defaults as start-up settles
        // them, unless another instance made one meanwhile, which is then
        // read instead. Settled here, start-up's own bytes are in the file
        // from the first, so an instance that starts on it has nothing of
        // them to write over a musician's choice in another.
        INI_Defaults();
        SettleStartSettings();
        juce::MemoryBlock defaults;
        {
            const juce::ScopedLock sl (stateLock);
            defaults = settingsBlock;
        }

        bool created = false, appeared = false;
        SettingsFiles::underFileLock (file, fileLockWaitMs, [&] {
            if (file.exists())
            {
                contents = OpenFileM (file);
                return appeared = true;
            }
            created = SaveFileM (file, defaults);
            return created;
        });

        if (! appeared)
        {
            // The file holds this block as start-up settles it; when no file
            // was made, start-up's own bytes are no change of this instance's.
            const juce::ScopedLock sl (stateLock);
            settingsBaseline = defaults;
            settingsBaselineAfterStart = ! created;
            return;
        }
    }
    else
    {
        contents = OpenFileM (file);
    }

    ReadSettings (contents);

    // A file that was not taken stays as it is until this instance changes a
    // setting; the defaults that stand in for it are no change.
    const bool taken = contents.getSize() >= (size_t) SettingsFiles::settingsBytes;
    const juce::ScopedLock sl (stateLock);
    settingsBaseline = taken ? contents : settingsBlock;
    settingsBaselineAfterStart = ! taken;
}

bool MidiCntrState::writeSettingsFile()
{
    const juce::ScopedLock work (fileWorkLock);

    juce::MemoryBlock ours;
    juce::Array<int> changed;
    {
        const juce::ScopedLock sl (stateLock);
        ours = settingsBlock;
        for (int i = 0; i < (int) ours.getSize(); ++i)
            if ((size_t) i >= settingsBaseline.getSize() || ours[(size_t) i] != settingsBaseline[(size_t) i])
                changed.add (i);

        // A port choice is its position and the mark of its device's name:
        // when either changed both are written, so a merge never pairs one
        // instance's position with another instance's device.
        using namespace SettingsFiles;
        for (const int portByte : { synthInputByte, outputByte, controllerInputByte })
        {
            const int slot = portNameMarkSlotOf (portByte);
            if ((int) ours.getSize() < slot + 4)
                continue;

            const int parts[] = { portByte, slot, slot + 1, slot + 2, slot + 3 };
            if (std::any_of (std::begin (parts), std::end (parts), [&changed] (int i) { return changed.contains (i); }))
                for (int i : parts)
                    changed.addIfNotAlreadyThere (i);
        }
    }

    if (changed.isEmpty())
        return true;

    const auto isTaken = [] (const juce::MemoryBlock& current) {
        return current.getSize() >= (size_t) SettingsFiles::settingsBytes;
    };

    const bool written = SettingsFiles::writeMerged (
        SettingsFiles::settingsFile(), fileLockWaitMs, isTaken,
        [&] (const juce::MemoryBlock* current, juce::OutputStream& out) {
            if (current == nullptr)
                return out.write (ours.getData(), ours.getSize());

            // The file as another instance may have left it, with this
            // instance's bytes over it; a longer block of ours keeps its length.
            juce::MemoryBlock merged (*current);
            if (merged.getSize() < ours.getSize())
                merged.append (static_cast<const char*> (ours.getData()) + merged.getSize(), ours.getSize() - merged.getSize());
            for (auto i : changed)
                merged[(size_t) i] = ours[(size_t) i];
            return out.write (merged.getData(), merged.getSize());
        });

    if (written)
    {
        const juce::ScopedLock sl (stateLock);
        settingsBaseline = ours;
    }
    return written;
}

void MidiCntrState::ReadSettings (const juce::MemoryBlock& contents)
{
    const juce::ScopedLock sl (stateLock);

    if (contents.getSize() < (size_t) SettingsFiles::settingsBytes)
    {
        // The file stays as it is until a setting changes (writeSettingsFile).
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

void MidiCntrState::SettleStartSettings()
{
    // The same bytes as start-up sets after reading the file: the channel,
    // the latency slots (their defaults when the block has none) and the
    // editor style.
    TakeSettingsChannel();
    GetSyncModes();
    const juce::ScopedLock sl (stateLock);
    settingsBlock[SettingsFiles::editorStyleByte] = 1;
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

bool MidiCntrState::SaveAllData()
{
    using namespace SettingsFiles;
    using ProgramDigest::Digest;
    const juce::ScopedLock work (fileWorkLock);

    // The unit of change is one program slot: a slot whose digest differs
    // from the one this instance last read or wrote is its own change,
    // whichever way it came (a receive, a dump the synthesizer sent, a write,
    // a paste, a rename, a bank file). Each bank is copied out under the lock
    // into one buffer taken beforehand and digested with the lock free. The
    // buffer is written once first, so no page of it is first touched while
    // the lock is held.
    juce::HeapBlock<juce::uint8> bank ((size_t) bankBytes);
    std::memset (bank.get(), 0, (size_t) bankBytes);
    std::array<Digest, slotsPerBank> digests;

    const auto slotChanged = [&] (int b, int p) {
        return digests[(size_t) p] != bankBaseline[(size_t) (b * slotsPerBank + p)];
    };
    const auto takeBank = [&] (int b) {
        copyBankOut (*this, b, bank.get());
        digestSlots (bank.get(), digests.data());
    };

    bool anyChanged = false;
    for (int b = 0; b < fileBanks && ! anyChanged; ++b)
    {
        takeBank (b);
        for (int p = 0; p < slotsPerBank && ! anyChanged; ++p)
            anyChanged = slotChanged (b, p);
    }

    if (! anyChanged)
        return true;

    // Under the file's lock each bank is copied and digested again, so what
    // is written is what the digests recorded below describe: the slots this
    // instance changed go over the file as it stands, every other slot stays
    // as the file holds it. A missing or refused file takes this instance's
    // own contents whole.
    auto written = bankBaseline;
    const bool ok = writeMerged (
        dataFile(), fileLockWaitMs, isCompleteBankData,
        [&] (const juce::MemoryBlock* current, juce::OutputStream& out) {
            bool fine = out.write (dataStartMarker, markerBytes);
            for (int b = 0; fine && b < fileBanks; ++b)
            {
                takeBank (b);
                const auto* theirs = current != nullptr ? static_cast<const juce::uint8*> (current->getData()) + markerBytes + (size_t) b * bankBytes
                                                        : nullptr;
                for (int p = 0; fine && p < slotsPerBank; ++p)
                {
                    const auto slot = (size_t) (b * slotsPerBank + p);
                    const bool ours = theirs == nullptr || slotChanged (b, p);
                    const auto at = (size_t) p * slotBytes;
                    fine = out.write ((ours ? bank.get() : theirs) + at, (size_t) slotBytes);
                    if (ours)
                        written[slot] = digests[(size_t) p];
                }
            }
            return fine && out.write (dataEndMarker, markerBytes);
        });

    if (ok)
        bankBaseline = written;
    return ok;
}

void MidiCntrState::takeBankBaseline()
{
    const juce::ScopedLock work (fileWorkLock);

    juce::HeapBlock<juce::uint8> bank ((size_t) bankBytes);
    for (int b = 0; b < fileBanks; ++b)
    {
        copyBankOut (*this, b, bank.get());
        digestSlots (bank.get(), bankBaseline.data() + (size_t) b * slotsPerBank);
    }
}
