#pragma once

#include <juce_core/juce_core.h>

#include "model/DSIProgBank.h"

#include <functional>

// The plug-in's files in the shared settings folder, the layout of the
// settings block and of the bank data file, and the whole-file reads and
// atomic replacements every file of the plug-in goes through.
namespace SettingsFiles
{
    constexpr int settingsBytes = 400;
    constexpr int globalBytes = 100;

    constexpr const char* folderName = "ZeziZattings";
    constexpr const char* settingsName = "ZEZ2plugst.dat";
    constexpr const char* dataName = "ZEZ2_data.dat";
    constexpr const char* presetBankName = "ZEZ2 Preset bank.fxb";
    constexpr const char* libraryName = "Lib.dat";

    // No file of the plug-in's comes near this (a bank data file is 2 MB, a
    // library of 10,000 programs about 20 MB); a whole-file read refuses
    // anything larger rather than take the memory it would need.
    constexpr juce::int64 maxWholeFileBytes = 64 * 1024 * 1024;

    // "Zorvik7 Data>", banks U1 to U4 and F1 to F4 of 128 images, "<Zorvik7 Data".
    constexpr const char* dataStartMarker = "Zorvik7 Data>";
    constexpr const char* dataEndMarker = "<Zorvik7 Data";
    constexpr int markerBytes = 13;
    constexpr int fileBanks = 8;
    constexpr int bankBytes = 128 * 2048;
    constexpr int dataFileBytes = 2 * markerBytes + fileBanks * bankBytes;   // 2,097,178
    // Where the last bank ends: a file that reaches this far holds all eight.
    constexpr int dataBanksEnd = markerBytes + fileBanks * bankBytes;         // 2,097,165

    // Settings-block bytes with a fixed meaning.
    constexpr int synthInputByte = 0;
    constexpr int outputByte = 1;
    constexpr int controllerInputByte = 2;
    constexpr int constantByte = 3;
    constexpr int thruHostToOutByte = 4;
    constexpr int channelByte = 6;
    constexpr int clockOutByte = 7;
    constexpr int monitorByte = 8;
    constexpr int thruInToHostByte = 10;
    constexpr int pcAutomationByte = 11;
    constexpr int keyboardScaleSlot = 60;
    constexpr int editorStyleByte = 210;

    // Beside each port choice (a position in a device list that changes as
    // devices come and go), a mark of the name of the device it was made
    // for: 32 bits at 72 + 4 x the choice's byte, 0 where no mark was kept
    // (a file of an earlier version). With it a stored position is known to
    // name the chosen device still, or where that device went.
    constexpr int portNameMarkSlot = 72;
    constexpr int portNameMarkSlotOf (int portByte) noexcept { return portNameMarkSlot + 4 * portByte; }
    // Never 0; the same for equal names, in every run and on every machine.
    juce::int32 deviceNameMark (const juce::String& name);

    // The folder beside the user's application-data folder, and its files.
    juce::File folder();
    juce::File settingsFile();
    juce::File dataFile();

    // True for a bank data file that is taken: its start marker and all eight
    // banks. Bytes after the last bank (the end marker, or more) are not read.
    bool isCompleteBankData (const juce::MemoryBlock& contents);

    // Reads a bank data file that is taken (by the test above, and no larger
    // than a whole-file read takes) straight into the first fileBanks banks.
    // False for any other: the banks may then hold part of it, and the
    // caller fills them anew.
    bool readBankData (const juce::File& file, juce::OwnedArray<Bank_Program>& banks);
    // The same from a stream of the file's bytes (a file's, or a block in
    // memory): the stream's whole length is the file's.
    bool readBankData (juce::InputStream& in, juce::OwnedArray<Bank_Program>& banks);

    // A file is replaced through a temporary sibling, "<name>.<pid>.<n>.tmp",
    // renamed over it once written; a process killed while writing leaves its
    // sibling behind. Removes the siblings of the plug-in's own files in the
    // folder whose writing process no longer runs; a live writer's file, a
    // lock file and any file of another naming are left alone. Returns how
    // many went.
    int removeStaleTemporaries (const juce::File& folder);

    // Writes the contents to a temporary sibling of the target, flushes it to
    // the disk and only then renames it over the target, and syncs the folder:
    // a reader, in this or any other instance, sees the old file or the new
    // one, whole, and the target never goes missing in between. False, with
    // the target as it was and no temporary left, when anything failed.
    bool replaceFileWith (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContents);
    bool replaceFile (const juce::File& target, const void* data, size_t size);

    // How long a write waits for another instance's write of the same file
    // before it gives up and keeps its changes for the next one.
    constexpr int fileLockTimeoutMs = 2000;

    // The lock file that every process and every copy of this code shares for
    // one file: the hidden sibling ".<name>.lock". It is made at the first
    // turn of the lock and stays (a lock file another process may hold is never deleted),
    // so there is one per shared file at most.
    juce::File lockFileOf (const juce::File& target);

    // The lock of one file among processes, and among copies of this code in
    // one process (a host that loads two of the plug-in's formats): an
    // exclusive flock on an open of the lock file of its own, which excludes
    // every other open, in this process or another. A lock file that cannot
    // be made, opened or locked is a lock not had. Never for the audio thread.
    class FileLock
    {
    public:
        explicit FileLock (const juce::File& target);
        ~FileLock();

        // True once had; false when another holder kept it for timeoutMs, or
        // on any error of the lock file (nothing is then held).
        bool enter (int timeoutMs);
        void exit();

    private:
        juce::File lockFile;
        int descriptor = -1;

        JUCE_DECLARE_NON_COPYABLE (FileLock)
    };

    // Runs `work` while no other writer of the same file runs, in this
    // process (a lock per path) or in another (FileLock). False, without
    // running it, when either could not be had within timeoutMs; otherwise
    // what `work` returned. Never for the audio thread.
    bool underFileLock (const juce::File& target, int timeoutMs, const std::function<bool()>& work);

    // A file of the plug-in's that exists but was refused is moved out of the
    // way before the plug-in first writes that name: it becomes
    // "<name>.unreadable" (an older copy of that name is replaced). True when
    // nothing is left at the target, that is, when it was moved or was never
    // there; false when it is still there.
    constexpr const char* refusedEnding = ".unreadable";
    juce::File refusedCopyOf (const juce::File& target);
    bool setAsideRefused (const juce::File& target);

    // What a read of a shared file found. `whole`: every byte of it, for the
    // caller to take or refuse by its contents. `refused`: a file that can
    // never be read as one of ours (no permission, not a plain file, above
    // maxWholeFileBytes). `unavailable`: a file that could not be opened or
    // read for a reason that passes (too many open files, no memory, an
    // interruption, an I/O error, a file that changed while it was read).
    enum class Read
    {
        missing,
        whole,
        refused,
        unavailable
    };
    Read readShared (const juce::File& file, juce::MemoryBlock& contents);

    // Writes one of the files that instances share, merged with what it
    // holds now: under the file's lock (underFileLock, timeoutMs) the file is
    // read again; one that `isTaken` accepts is handed to `writeContents`,
    // which writes this instance's changed parts over it. A missing file, or
    // one that is refused (by `isTaken`, or by readShared), gives
    // `writeContents` nothing, and it writes this instance's whole contents.
    // The new file is written whole to its temporary first; only then is a
    // refused file set aside (setAsideRefused) and the temporary renamed over
    // the target, and when that last step fails the refused file goes back.
    // False, with the file as it was, when the lock was not had in time, the
    // file was unavailable, or any step of the write failed; the caller keeps
    // its changes for the next write.
    bool writeMerged (const juce::File& target, int timeoutMs,
                      const std::function<bool (const juce::MemoryBlock& current)>& isTaken,
                      const std::function<bool (const juce::MemoryBlock* current, juce::OutputStream&)>& writeContents);

    // The whole file in one block of its length; empty for a missing, empty,
    // unreadable or oversized file, or one that comes up short of its length.
    juce::MemoryBlock readWholeFile (const juce::File& file);

    // Every open(2) of this code's reads, temporaries and lock files, and
    // every rename(2) of its writes, goes through these calls; tests put in
    // ones that fail as a busy machine's do. nullptr puts the system's back.
    using OpenCall = int (*) (const char* path, int flags, int mode);
    using RenameCall = int (*) (const char* from, const char* to);
    void setOpenCall (OpenCall call);
    void setRenameCall (RenameCall call);

    // Reads exactly count bytes; false when the stream ends first.
    bool readFully (juce::InputStream& in, void* dest, int count);
}
