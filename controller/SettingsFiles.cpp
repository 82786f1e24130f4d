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
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

    int systemOpen (const char* path, int flags, int mode)
    {
        return ::open (path, flags, (mode_t) mode);
    }

    int systemRename (const char* from, const char* to)
    {
        return std::rename (from, to);
    }

    std::atomic<SettingsFiles::OpenCall> openCall { &systemOpen };
    std::atomic<SettingsFiles::RenameCall> renameCall { &systemRename };

    // An interrupted open is tried again a few times; one interrupted every
    // time counts as a passing failure.
    int openFile (const juce::File& file, int flags, int mode = 0)
    {
        const auto call = openCall.load();
        int fd = -1;
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            fd = call (file.getFullPathName().toRawUTF8(), flags | O_CLOEXEC, mode);
            if (fd >= 0 || errno != EINTR)
                break;
        }
        return fd;
    }

    void closeFile (int fd)
    {
        // Linux frees the descriptor even when close reports EINTR: no retry.
        if (fd >= 0)
            ::close (fd);
    }

    // Errors after which the file will not be readable however long one
    // waits; every other failure to open or read is taken as passing.
    bool neverReadable (int error)
    {
        return error == EACCES || error == EPERM || error == EISDIR || error == ELOOP;
    }

    bool writeAll (int fd, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto n = ::write (fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= (size_t) n;
        }
        return true;
    }

    bool syncToDisk (int fd)
    {
        int r;
        do
            r = ::fsync (fd);
        while (r != 0 && errno == EINTR);
        return r == 0;
    }

    // A temporary file's stream: buffered writes to the descriptor, and a
    // finish that reports whether every byte reached the disk.
    class TemporaryStream : public juce::OutputStream
    {
    public:
        explicit TemporaryStream (int fd) : descriptor (fd) {}

        bool write (const void* data, size_t size) override
        {
            if (! ok)
                return false;

            position += (juce::int64) size;
            if (used + size > capacity)
            {
                drain();
                if (size >= capacity)
                    return ok = ok && writeAll (descriptor, static_cast<const char*> (data), size);
            }
            std::memcpy (buffer.get() + used, data, size);
            used += size;
            return true;
        }

        void flush() override { drain(); }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64) override { return false; }

        bool finish()
        {
            drain();
            return ok && syncToDisk (descriptor);
        }

    private:
        void drain()
        {
            if (used > 0)
                ok = ok && writeAll (descriptor, buffer.get(), used);
            used = 0;
        }

        static constexpr size_t capacity = 64 * 1024;
        int descriptor;
        juce::HeapBlock<char> buffer { capacity };
        size_t used = 0;
        juce::int64 position = 0;
        bool ok = true;
    };

    // A power cut after the rename keeps the new file only once the folder's
    // entry is on the disk too. The file is in place either way, so a folder
    // that cannot be synced does not fail the write.
    void syncFolder (const juce::File& folder)
    {
        const int fd = openFile (folder, O_RDONLY | O_DIRECTORY);
        if (fd >= 0)
        {
            syncToDisk (fd);
            closeFile (fd);
        }
    }

    bool renameFile (const juce::File& from, const juce::File& to)
    {
        return renameCall.load() (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
    }

    // Writes the new contents whole to a fresh temporary sibling of the
    // target and brings them to the disk. The temporary is returned, or an
    // empty File (with nothing left behind) when any step failed.
    juce::File writeTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContents)
    {
        const auto folder = target.getParentDirectory();
        if (! folder.createDirectory())
            return {};

        static std::atomic<juce::uint32> counter { 0 };
        const auto temp = folder.getChildFile (temporaryNameFor (target.getFileName(), (int) ::getpid(), ++counter));

        // A file of this name can only be a dead writer's of the same number:
        // it goes, and the open insists on a new file.
        ::unlink (temp.getFullPathName().toRawUTF8());
        const int fd = openFile (temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return {};

        bool written;
        {
            TemporaryStream out (fd);
            written = writeContents (out);
            written = out.finish() && written;
        }
        written = ::close (fd) == 0 && written;

        if (written)
            return temp;

        ::unlink (temp.getFullPathName().toRawUTF8());
        return {};
    }

    // Puts a written temporary in the target's place. With setAsideFirst the
    // file at the target is moved to its refused copy first, and comes back
    // when the temporary cannot take its place.
    bool commitTemporary (const juce::File& temp, const juce::File& target, bool setAsideFirst)
    {
        const bool movedAside = setAsideFirst && target.exists();
        if (movedAside && ! SettingsFiles::setAsideRefused (target))
        {
            ::unlink (temp.getFullPathName().toRawUTF8());
            return false;
        }

        if (! renameFile (temp, target))
        {
            if (movedAside)
                renameFile (SettingsFiles::refusedCopyOf (target), target);
            ::unlink (temp.getFullPathName().toRawUTF8());
            return false;
        }

        syncFolder (target.getParentDirectory());
        return true;
    }
}

void SettingsFiles::setOpenCall (OpenCall call)
{
    openCall.store (call != nullptr ? call : &systemOpen);
}

void SettingsFiles::setRenameCall (RenameCall call)
{
    renameCall.store (call != nullptr ? call : &systemRename);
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
    const auto temp = writeTemporary (target, writeContents);
    return temp != juce::File() && commitTemporary (temp, target, false);
}

bool SettingsFiles::replaceFile (const juce::File& target, const void* data, size_t size)
{
    return replaceFileWith (target, [data, size] (juce::OutputStream& out) {
        return size == 0 || out.write (data, size);
    });
}

//==============================================================================
juce::File SettingsFiles::lockFileOf (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName() + ".lock");
}

SettingsFiles::FileLock::FileLock (const juce::File& target) : lockFile (lockFileOf (target)) {}

SettingsFiles::FileLock::~FileLock() { exit(); }

bool SettingsFiles::FileLock::enter (int timeoutMs)
{
    if (descriptor >= 0)
        return true;

    if (! lockFile.getParentDirectory().createDirectory())
        return false;

    // A lock file that another user made may be one this user can only read;
    // a flock needs no more than that.
    int fd = openFile (lockFile, O_RDWR | O_CREAT, 0666);
    if (fd < 0 && errno == EACCES)
        fd = openFile (lockFile, O_RDONLY);
    if (fd < 0)
        return false;

    const auto started = juce::Time::getMillisecondCounter();
    int pause = 1;
    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            descriptor = fd;
            return true;
        }

        if (errno == EINTR)
            continue;

        if (errno != EWOULDBLOCK || (int) (juce::Time::getMillisecondCounter() - started) >= timeoutMs)
        {
            closeFile (fd);
            return false;
        }

        // Another holder: flock has no timed wait, so the turn is looked for
        // again after a pause that grows to 10 ms.
        std::this_thread::sleep_for (std::chrono::milliseconds (pause));
        pause = juce::jmin (10, pause * 2);
    }
}

void SettingsFiles::FileLock::exit()
{
    if (descriptor < 0)
        return;

    // Closing the only open of it gives the lock up; the file stays for the
    // next holder, who may be waiting on it already.
    ::flock (descriptor, LOCK_UN);
    closeFile (descriptor);
    descriptor = -1;
}

namespace
{
    // One lock per path for the instances of this copy of the code: they
    // wait on each other without looking for their turn again and again.
    // Its timed wait is a condition variable's: a timed mutex's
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
    FileLock shared (target);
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
    return renameFile (target, refusedCopyOf (target));
}

bool SettingsFiles::writeMerged (const juce::File& target, int timeoutMs,
                                 const std::function<bool (const juce::MemoryBlock&)>& isTaken,
                                 const std::function<bool (const juce::MemoryBlock*, juce::OutputStream&)>& writeContents)
{
    return underFileLock (target, timeoutMs, [&] {
        juce::MemoryBlock current;
        const auto read = readShared (target, current);

        // A file that could not be read just now may be the user's good one:
        // nothing is decided about it until it can be.
        if (read == Read::unavailable)
            return false;

        const bool taken = read == Read::whole && isTaken (current);

        // What another instance could not take may still be the user's: it is
        // kept beside the new file, never written over, and only once the new
        // file is written whole.
        const bool refused = read != Read::missing && ! taken;

        const auto temp = writeTemporary (target, [&] (juce::OutputStream& out) {
            return writeContents (taken ? &current : nullptr, out);
        });
        return temp != juce::File() && commitTemporary (temp, target, refused);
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

SettingsFiles::Read SettingsFiles::readShared (const juce::File& file, juce::MemoryBlock& contents)
{
    contents.reset();

    const int fd = openFile (file, O_RDONLY);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return Read::missing;
        return neverReadable (errno) ? Read::refused : Read::unavailable;
    }

    struct stat info;
    if (::fstat (fd, &info) != 0)
    {
        closeFile (fd);
        return Read::unavailable;
    }

    if (! S_ISREG (info.st_mode) || info.st_size > maxWholeFileBytes)
    {
        closeFile (fd);
        return Read::refused;
    }

    // The file is read in one piece straight into a block of its length: no
    // growing copies, and no zero fill that the read overwrites at once.
    const auto length = (size_t) info.st_size;
    contents.setSize (length, false);
    auto* dest = static_cast<char*> (contents.getData());
    size_t done = 0;
    while (done < length)
    {
        const auto n = ::read (fd, dest + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // An error of the device, or a file cut while it was read: what it
            // holds is not known.
            const bool never = n < 0 && neverReadable (errno);
            closeFile (fd);
            contents.reset();
            return never ? Read::refused : Read::unavailable;
        }
        done += (size_t) n;
    }

    closeFile (fd);
    return Read::whole;
}

juce::MemoryBlock SettingsFiles::readWholeFile (const juce::File& file)
{
    juce::MemoryBlock contents;
    if (readShared (file, contents) != Read::whole)
        contents.reset();
    return contents;
}
