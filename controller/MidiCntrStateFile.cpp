#include "MidiCntrState.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <unistd.h>

// The settings file, the bank data file and the folder they share with every
// other instance of the plug-in.

namespace
{
    constexpr const char* temporaryEnding = ".tmp";

    // "<name>.<pid>.<n>.tmp": the writing process and its own count, so two
    // writers, in one process or two, never share a temporary file.
    juce::String temporaryNameFor (const juce::String& targetName, int pid, juce::uint32 n)
    {
        return targetName + "." + juce::String (pid) + "." + juce::String (n) + temporaryEnding;
    }

    bool isDecimal (const juce::String& text)
    {
        return text.isNotEmpty() && text.length() <= 10 && text.containsOnly ("0123456789");
    }

    // The writer's process id of a temporary sibling of `targetName`; 0 when
    // the name is not one.
    int temporaryWriter (const juce::String& fileName, const juce::String& targetName)
    {
        if (! fileName.startsWith (targetName + ".") || ! fileName.endsWith (temporaryEnding))
            return 0;

        const auto middle = fileName.substring (targetName.length() + 1, fileName.length() - (int) std::strlen (temporaryEnding));
        const int dot = middle.indexOfChar ('.');
        if (dot < 0)
            return 0;

        const auto pid = middle.substring (0, dot), count = middle.substring (dot + 1);
        if (! isDecimal (pid) || ! isDecimal (count))
            return 0;

        const auto value = pid.getLargeIntValue();
        return value > 0 && value <= std::numeric_limits<int>::max() ? (int) value : 0;
    }

    // A process that may still write: one that runs, or one this process may
    // not signal (which runs too).
    bool processRuns (int pid)
    {
        return pid == (int) ::getpid() || ::kill ((pid_t) pid, 0) == 0 || errno != ESRCH;
    }

    // Writes the contents to a file of its own beside the target, then renames
    // it over the target. A rename replaces the target in one step, so a reader
    // (in this or any other instance) sees the old file or the new one, whole,
    // and the target never goes missing in between.
    bool replaceFileWith (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContents)
    {
        const auto folder = target.getParentDirectory();
        if (! folder.createDirectory())
            return false;

        static std::atomic<juce::uint32> counter { 0 };
        const auto temp = folder.getChildFile (temporaryNameFor (target.getFileName(), (int) ::getpid(), ++counter));
        temp.deleteFile();

        bool written = false;
        {
            juce::FileOutputStream out (temp);
            if (out.openedOk())
            {
                written = writeContents (out);
                out.flush();
                written = written && out.getStatus().wasOk();
            }
        }

        if (written && std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return true;

        temp.deleteFile();
        return false;
    }

    bool replaceFile (const juce::File& target, const void* data, size_t size)
    {
        return replaceFileWith (target, [data, size] (juce::OutputStream& out)
        {
            return size == 0 || out.write (data, size);
        });
    }

    bool readFully (juce::InputStream& in, void* dest, int count)
    {
        auto* out = static_cast<char*> (dest);
        int done = 0;
        while (done < count)
        {
            const int got = in.read (out + done, count - done);
            if (got <= 0)
                return false;
            done += got;
        }
        return true;
    }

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
juce::File SettingsFiles::folder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getSiblingFile (folderName);
}

juce::File SettingsFiles::settingsFile()   { return folder().getChildFile (settingsName); }
juce::File SettingsFiles::dataFile()       { return folder().getChildFile (dataName); }

bool SettingsFiles::readBankData (const juce::File& file, juce::OwnedArray<Bank_Program>& banks)
{
    if (! file.existsAsFile() || banks.size() < fileBanks)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() != (juce::int64) dataFileBytes)
        return false;

    char marker[markerBytes];
    if (! readFully (in, marker, markerBytes) || std::memcmp (marker, dataStartMarker, markerBytes) != 0)
        return false;

    for (int b = 0; b < fileBanks; ++b)
        if (! readFully (in, banks.getUnchecked (b)->wholeBankStorage(), bankBytes))
            return false;

    return readFully (in, marker, markerBytes) && std::memcmp (marker, dataEndMarker, markerBytes) == 0;
}

int SettingsFiles::removeStaleTemporaries (const juce::File& settingsFolder)
{
    const char* const ownFiles[] = { settingsName, dataName, presetBankName, libraryName };

    int removed = 0;
    for (const auto& file : settingsFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + temporaryEnding))
    {
        for (const auto* name : ownFiles)
        {
            const int writer = temporaryWriter (file.getFileName(), name);
            if (writer == 0)
                continue;

            if (! processRuns (writer) && file.deleteFile())
                ++removed;
            break;
        }
    }
    return removed;
}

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
    // The file is read in one piece straight into a block of its length: no
    // growing copies, and no zero fill that the read overwrites at once.
    juce::MemoryBlock contents;
    if (! file.existsAsFile())
        return contents;

    juce::FileInputStream in (file);
    const auto length = in.openedOk() ? in.getTotalLength() : (juce::int64) -1;
    if (length <= 0 || length > SettingsFiles::maxWholeFileBytes)
        return contents;

    // A file that comes up short of its length counts as unreadable.
    contents.setSize ((size_t) length, false);
    if (! readFully (in, contents.getData(), (int) length))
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
    replaceFileWith (SettingsFiles::dataFile(), [this] (juce::OutputStream& out)
    {
        return writeBankData (out, *this);
    });
}

juce::MemoryBlock MidiCntrState::LoadAllData()
{
    return OpenFileM (SettingsFiles::dataFile());
}
