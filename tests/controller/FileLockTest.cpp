/*
 * Checks the lock that makes writers of one settings file take turns, the names such locks get,
 * and the moving aside of a refused file. The first test parks a thread inside the lock and steers
 * it with two atomics, so the timeout is provoked without guessing at timing. The other two tests
 * run on one thread.
 */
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

TEST (FileLock, LockNamesDifferByFolderAndAreFileNames)
{
    // The file name is the same in both, so only the folder can make the lock names differ.
    const juce::File a ("/tmp/one/ZeziZattings/Lib.dat"), b ("/tmp/two/ZeziZattings/Lib.dat");
    EXPECT_NE (SettingsFiles::fileLockName (a), SettingsFiles::fileLockName (b));
    EXPECT_EQ (SettingsFiles::fileLockName (a), SettingsFiles::fileLockName (juce::File ("/tmp/one/ZeziZattings/Lib.dat")));
    EXPECT_FALSE (SettingsFiles::fileLockName (a).containsChar ('/'));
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
