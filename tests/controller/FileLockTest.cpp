#include "controller/SettingsFiles.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Two instances of one process writing one file take turns; one that cannot
// get its turn in time gives up instead of blocking its host.
TEST (FileLock, WritersOfOneFileInOneProcessTakeTurnsAndALateOneGivesUp)
{
    TempSettingsFolder settings;
    const auto file = settings.settingsFile();
    const auto other = settings.dataFile();

    std::atomic<bool> inside { false }, release { false };
    std::thread holder ([&] {
        SettingsFiles::underFileLock (file, 1000, [&] {
            inside = true;
            while (! release)
                std::this_thread::yield();
            return true;
        });
    });
    // Without this wait the 50 ms attempt below could get the lock first, and no refusal would be
    // tested.
    while (! inside)
        std::this_thread::yield();

    bool ran = false;
    // ran is assigned only inside the callback, so it also shows that a call that timed out
    // skipped the work.
    EXPECT_FALSE (SettingsFiles::underFileLock (file, 50, [&] { return ran = true; }));
    EXPECT_FALSE (ran);

    // Another file's lock is not this one's.
    EXPECT_TRUE (SettingsFiles::underFileLock (other, 50, [] { return true; }));

    release = true;
    holder.join();
    EXPECT_TRUE (SettingsFiles::underFileLock (file, 50, [&] { return ran = true; }));
    EXPECT_TRUE (ran);
}

// Two copies of this code in one process (two of the plug-in's formats in one
// host) share no in-process lock: the lock file's own lock must keep them
// apart, as it keeps two processes apart.
TEST (FileLock, TwoHoldersOfOneLockFileInOneProcessExcludeEachOther)
{
    TempSettingsFolder settings;
    const auto file = settings.dataFile();

    SettingsFiles::FileLock first (file), second (file), otherFile (settings.settingsFile());
    ASSERT_TRUE (first.enter (0));
    EXPECT_FALSE (second.enter (0));
    EXPECT_FALSE (second.enter (30));
    EXPECT_TRUE (otherFile.enter (0));

    first.exit();
    EXPECT_TRUE (second.enter (0));
}

// The lock file lives beside its file, hidden, one per shared file however
// many writes there were; the sweep of dead writers' temporaries keeps it.
TEST (FileLock, EachSharedFileHasOneLockFileBesideItThatStays)
{
    TempSettingsFolder settings;
    const auto file = settings.settingsFile();
    const auto lock = SettingsFiles::lockFileOf (file);
    EXPECT_EQ (lock.getFileName(), ".ZEZ2plugst.dat.lock");
    EXPECT_EQ (lock.getParentDirectory(), file.getParentDirectory());

    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (SettingsFiles::replaceFile (file, "abc", 3));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (SettingsFiles::underFileLock (file, 100, [] { return true; }));

    EXPECT_TRUE (lock.existsAsFile());
    EXPECT_EQ (SettingsFiles::removeStaleTemporaries (settings.folder()), 0);
    EXPECT_TRUE (lock.existsAsFile());

    const auto all = settings.folder().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    juce::StringArray names;
    for (const auto& f : all)
        names.add (f.getFileName());
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ ".ZEZ2plugst.dat.lock", "ZEZ2plugst.dat" }));
}

// A lock file that cannot be opened is a lock not had: nothing runs under it.
TEST (FileLock, ALockFileThatCannotBeOpenedIsNotHad)
{
    TempSettingsFolder settings;
    const auto file = settings.dataFile();
    ASSERT_TRUE (SettingsFiles::lockFileOf (file).createDirectory());

    SettingsFiles::FileLock lock (file);
    EXPECT_FALSE (lock.enter (0));

    bool ran = false;
    EXPECT_FALSE (SettingsFiles::underFileLock (file, 50, [&] { return ran = true; }));
    EXPECT_FALSE (ran);
}

TEST (FileLock, ARefusedFileIsMovedAsideReplacingAnOlderCopy)
{
    TempSettingsFolder settings;
    const auto file = settings.settingsFile();
    const auto copy = SettingsFiles::refusedCopyOf (file);
    EXPECT_EQ (copy.getFileName(), "ZEZ2plugst.dat.unreadable");

    EXPECT_TRUE (SettingsFiles::setAsideRefused (file));   // nothing there: nothing to do
    EXPECT_FALSE (copy.exists());

    // Different contents tell a replaced copy from one left as it was.
    TempSettingsFolder::write (copy, juce::MemoryBlock ("old", 3));
    TempSettingsFolder::write (file, juce::MemoryBlock ("short", 5));
    EXPECT_TRUE (SettingsFiles::setAsideRefused (file));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (TempSettingsFolder::read (copy), juce::MemoryBlock ("short", 5));
}
