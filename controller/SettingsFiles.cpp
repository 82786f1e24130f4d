#include "SettingsFiles.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

// The folder every instance of the plug-in shares, and the reads and atomic
// replacements of its files.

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
}

//==============================================================================
juce::int32 SettingsFiles::deviceNameMark (const juce::String& name)
{
    // FNV-1a over the name's UTF-8 bytes.
    juce::uint32 hash = 2166136261u;
    for (auto* c = name.toRawUTF8(); *c != 0; ++c)
        hash = (hash ^ (juce::uint8) *c) * 16777619u;

    return hash == 0 ? 1 : (juce::int32) hash;
}

juce::File SettingsFiles::folder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getSiblingFile (folderName);
}

juce::File SettingsFiles::settingsFile() { return folder().getChildFile (settingsName); }
juce::File SettingsFiles::dataFile() { return folder().getChildFile (dataName); }

bool SettingsFiles::readBankData (const juce::File& file, juce::OwnedArray<Bank_Program>& banks)
{
    if (! file.existsAsFile())
        return false;

    juce::FileInputStream in (file);
    return in.openedOk() && readBankData (in, banks);
}

bool SettingsFiles::readBankData (juce::InputStream& in, juce::OwnedArray<Bank_Program>& banks)
{
    const auto length = in.getTotalLength();
    if (banks.size() < fileBanks || length < (juce::int64) dataBanksEnd || length > maxWholeFileBytes)
        return false;

    char marker[markerBytes];
    if (! readFully (in, marker, markerBytes) || std::memcmp (marker, dataStartMarker, markerBytes) != 0)
        return false;

    for (int b = 0; b < fileBanks; ++b)
        if (! readFully (in, banks.getUnchecked (b)->wholeBankStorage(), bankBytes))
            return false;

    return true;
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
    return contents.getSize() >= (size_t) dataBanksEnd
           && std::memcmp (contents.getData(), dataStartMarker, markerBytes) == 0;
}

//==============================================================================
bool SettingsFiles::replaceFileWith (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContents)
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

bool SettingsFiles::replaceFile (const juce::File& target, const void* data, size_t size)
{
    return replaceFileWith (target, [data, size] (juce::OutputStream& out) {
        return size == 0 || out.write (data, size);
    });
}

//==============================================================================
juce::String SettingsFiles::fileLockName (const juce::File& target)
{
    // The lock is a file of that name in the system's temporary folder: the
    // path itself cannot be a file name, so its hash stands for it, beside
    // the file's own name for whoever looks.
    const auto path = target.getFullPathName();
    return "tessaline." + target.getFileName().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-")
           + "." + juce::String::toHexString ((juce::int64) path.hashCode64()) + ".lock";
}

namespace
{
    // One lock per path for the instances of this process: the
    // inter-process lock is a record lock, which a process always gets again
    // for itself, and which closing any of its handles on the lock file would
    // give up. Its timed wait is a condition variable's: a timed mutex's
    // timed lock is a call the thread sanitizer does not follow, so it would
    // report every unlock of one as an unlock of a free mutex.
    struct PathLock
    {
        std::mutex guard;
        std::condition_variable released;
        bool held = false;

        bool enter (int timeoutMs)
        {
            std::unique_lock<std::mutex> hold (guard);
            if (! released.wait_for (hold, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [this] { return ! held; }))
                return false;
            held = true;
            return true;
        }

        void exit()
        {
            {
                const std::lock_guard<std::mutex> hold (guard);
                held = false;
            }
            released.notify_one();
        }
    };

    std::shared_ptr<PathLock> inProcessLockFor (const juce::String& path)
    {
        static std::mutex registryLock;
        static std::map<juce::String, std::shared_ptr<PathLock>> registry;

        const std::lock_guard<std::mutex> hold (registryLock);
        auto& entry = registry[path];
        if (entry == nullptr)
            entry = std::make_shared<PathLock>();
        return entry;
    }
}

bool SettingsFiles::underFileLock (const juce::File& target, int timeoutMs, const std::function<bool()>& work)
{
    const auto started = juce::Time::getMillisecondCounter();
    auto local = inProcessLockFor (target.getFullPathName());
    if (! local->enter (timeoutMs))
        return false;

    const std::unique_ptr<PathLock, void (*) (PathLock*)> release (local.get(), [] (PathLock* l) { l->exit(); });

    const auto spent = (int) (juce::Time::getMillisecondCounter() - started);
    juce::InterProcessLock shared (fileLockName (target));
    if (! shared.enter (juce::jmax (0, timeoutMs - spent)))
        return false;

    const bool result = work();
    shared.exit();
    return result;
}

juce::File SettingsFiles::refusedCopyOf (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + refusedEnding);
}

bool SettingsFiles::setAsideRefused (const juce::File& target)
{
    if (! target.exists())
        return true;

    // rename() replaces an older copy in one step, so the refused bytes are
    // never in neither place.
    return std::rename (target.getFullPathName().toRawUTF8(), refusedCopyOf (target).getFullPathName().toRawUTF8()) == 0;
}

bool SettingsFiles::writeMerged (const juce::File& target, int timeoutMs,
                                 const std::function<bool (const juce::MemoryBlock&)>& isTaken,
                                 const std::function<bool (const juce::MemoryBlock*, juce::OutputStream&)>& writeContents)
{
    return underFileLock (target, timeoutMs, [&] {
        juce::MemoryBlock current;
        bool taken = false;

        if (target.exists())
        {
            current = readWholeFile (target);
            taken = isTaken (current);

            // What another instance could not take may still be the user's:
            // it is kept beside the new file, never written over.
            if (! taken && ! setAsideRefused (target))
                return false;
        }

        return replaceFileWith (target, [&] (juce::OutputStream& out) {
            return writeContents (taken ? &current : nullptr, out);
        });
    });
}

bool SettingsFiles::readFully (juce::InputStream& in, void* dest, int count)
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

juce::MemoryBlock SettingsFiles::readWholeFile (const juce::File& file)
{
    // The file is read in one piece straight into a block of its length: no
    // growing copies, and no zero fill that the read overwrites at once.
    juce::MemoryBlock contents;
    if (! file.existsAsFile())
        return contents;

    juce::FileInputStream in (file);
    const auto length = in.openedOk() ? in.getTotalLength() : (juce::int64) -1;
    if (length <= 0 || length > maxWholeFileBytes)
        return contents;

    // A file that comes up short of its length counts as unreadable.
    contents.setSize ((size_t) length, false);
    if (! readFully (in, contents.getData(), (int) length))
        contents.reset();
    return contents;
}
