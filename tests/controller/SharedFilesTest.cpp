// Several instances of the plug-in share the settings file, the bank data
// file and the automatic preset bank: each writes only what it changed, over
// what the file holds when it writes, and a file that an instance could not
// take is kept aside rather than written over.
#include "controller/PluginProcessor.h"
#include "controller/SettingsFiles.h"
#include "model/DSIProgBank.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using Instance = std::unique_ptr<VelridAudioProcessor>;

    Instance makeInstance()
    {
        return std::make_unique<VelridAudioProcessor>();
    }

    juce::String nameFor (int value) { return "Name " + juce::String (value); }

    // Byte for byte; two empty blocks are the same (MemoryBlock's own
    // comparison hands their null data to memcmp).
    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    // One of the shared files: two parts of it that instances change, how an
    // instance sets a part to a value and reads it back, how it writes the
    // file, and how long a whole file of it is.
    struct SharedFile
    {
        const char* name;
        std::function<juce::File()> file;
        std::function<void (VelridAudioProcessor&, int part, int value)> change;
        std::function<int (VelridAudioProcessor&, int part)> read;
        std::function<bool (VelridAudioProcessor&)> write;
        juce::int64 wholeBytes;
    };

    const int settingsSlots[] = { 20, 24 };   // editor width and height
    const int banks[] = { 1, 6 };             // U2 and F3, program 5 of each
    const int programs[] = { 6, 90 };         // plug-in programs

    const SharedFile sharedFiles[] = {
        { "settings",
          [] { return SettingsFiles::settingsFile(); },
          [] (VelridAudioProcessor& p, int part, int value) { p.midiCntrState.setINI_int32Val (settingsSlots[part], value); },
          [] (VelridAudioProcessor& p, int part) { return (int) p.midiCntrState.getINI_int32Val (settingsSlots[part]); },
          [] (VelridAudioProcessor& p) { return p.midiCntrState.writeSettingsFile(); },
          400 },
        { "bank data",
          [] { return SettingsFiles::dataFile(); },
          [] (VelridAudioProcessor& p, int part, int value) {
              const juce::ScopedLock sl (p.midiCntrState.stateLock);
              p.midiCntrState.bankStore[banks[part]]->set_ProgramName (5, nameFor (value));
          },
          [] (VelridAudioProcessor& p, int part) {
              const juce::ScopedLock sl (p.midiCntrState.stateLock);
              return p.midiCntrState.bankStore[banks[part]]->get_ProgramName (5).getTrailingIntValue();
          },
          [] (VelridAudioProcessor& p) { return p.midiCntrState.SaveAllData(); },
          2097178 },
        { "preset bank",
          [] { return VelridAudioProcessor::presetBankFile(); },
          [] (VelridAudioProcessor& p, int part, int value) { p.changeProgramName (programs[part], nameFor (value)); },
          [] (VelridAudioProcessor& p, int part) { return p.getProgramName (programs[part]).getTrailingIntValue(); },
          [] (VelridAudioProcessor& p) { return p.writePresetBankFile(); },
          262168 },
    };

    // What a fresh instance reads of both parts.
    std::pair<int, int> partsOnDisk (const SharedFile& f)
    {
        auto reader = makeInstance();
        return { f.read (*reader, 0), f.read (*reader, 1) };
    }

    class SharedFiles : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (folder.isUnderTestHome()); }
        void clear() { folder.folder().deleteRecursively(); }

        TempSettingsFolder folder;
    };
}

TEST_F (SharedFiles, EachInstanceWritesOnlyWhatItChangedAndTheLastWriterOfAPartWins)
{
    struct Case
    {
        const char* name;
        int aPart, aValue;
        int bPart, bValue;     // bPart -1: B changes nothing
        int part0, part1;      // what a third instance finds; -1 as at the start
    };

    const Case cases[] = {
        // clang-format off
        { "B changed nothing",   0, 1101, -1, 0,    1101, -1   },
        { "different parts",     0, 1101,  1, 2202, 1101, 2202 },
        { "the same part",       0, 1101,  0, 2202, 2202, -1   },
        // clang-format on
    };

    for (const auto& f : sharedFiles)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (f.name) + ", " + c.name);
            clear();
            const auto start = partsOnDisk (f);

            // Both run at once; A closes first, B last.
            auto a = makeInstance(), b = makeInstance();
            f.change (*a, c.aPart, c.aValue);
            if (c.bPart >= 0)
                f.change (*b, c.bPart, c.bValue);
            a.reset();
            b.reset();

            const auto found = partsOnDisk (f);
            EXPECT_EQ (found.first, c.part0 >= 0 ? c.part0 : start.first);
            EXPECT_EQ (found.second, c.part1 >= 0 ? c.part1 : start.second);
            EXPECT_EQ (f.file().getSize(), f.wholeBytes);
        }
    }
}

namespace
{
    // A bank of programs that two instances change program by program: one
    // takes a receive's worth of them, the other renames one.
    struct ProgramBank
    {
        const char* name;
        std::function<juce::String (VelridAudioProcessor&, int program)> nameOf;
        // A bulk change: every program that `names` gives a name goes in.
        std::function<void (VelridAudioProcessor&, const std::function<juce::String (int)>& names)> receive;
        std::function<void (VelridAudioProcessor&, int program, const juce::String&)> rename;
    };

    constexpr int receivedBank = 1;   // U2

    const ProgramBank programBanks[] = {
        { "bank data",
          [] (VelridAudioProcessor& p, int program) {
              const juce::ScopedLock sl (p.midiCntrState.stateLock);
              return p.midiCntrState.bankStore[receivedBank]->get_ProgramName (program);
          },
          // Program dumps of U2 as the synthesizer sends them, one for every
          // program; one that `names` leaves out comes back as it was.
          [] (VelridAudioProcessor& p, const std::function<juce::String (int)>& names) {
              auto& state = p.midiCntrState;
              Bank_Program synth ("synthesizer");
              {
                  const juce::ScopedLock sl (state.stateLock);
                  synth.set_BankData (state.bankStore[receivedBank]->bankData);
              }
              for (int program = 0; program < 128; ++program)
              {
                  if (const auto name = names (program); name.isNotEmpty())
                      synth.set_ProgramName (program, name);
                  const auto dump = synth.Pack_Data (true, receivedBank, program);
                  state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (dump.begin(), dump.size()));
              }
          },
          [] (VelridAudioProcessor& p, int program, const juce::String& name) {
              const juce::ScopedLock sl (p.midiCntrState.stateLock);
              p.midiCntrState.bankStore[receivedBank]->set_ProgramName (program, name);
          } },
        { "preset bank",
          [] (VelridAudioProcessor& p, int program) { return p.getProgramName (program); },
          [] (VelridAudioProcessor& p, const std::function<juce::String (int)>& names) {
              for (int program = 0; program < 128; ++program)
                  if (const auto name = names (program); name.isNotEmpty())
                      p.changeProgramName (program, name);
          },
          [] (VelridAudioProcessor& p, int program, const juce::String& name) { p.changeProgramName (program, name); } },
    };
}

TEST_F (SharedFiles, DifferentProgramsOfOneBankChangedInTwoInstancesAllSurvive)
{
    struct Case
    {
        const char* name;
        bool receiveTakesTheRenamedOne;   // the receive brings that program changed too
        bool receiverClosesFirst;
    };

    const Case cases[] = {
        // clang-format off
        { "different programs, the receiver closes first", false, true  },
        { "different programs, the renamer closes first",  false, false },
        { "the same program, the renamer writes last",     true,  true  },
        { "the same program, the receiver writes last",    true,  false },
        // clang-format on
    };

    constexpr int renamed = 5;
    const auto receivedName = [] (int program) { return "Received " + juce::String (program); };

    for (const auto& bank : programBanks)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (bank.name) + ", " + c.name);
            clear();

            // Both run at once: one receives, the other renames one program.
            auto receiver = makeInstance(), renamer = makeInstance();
            bank.receive (*receiver, [&] (int program) {
                return program != renamed || c.receiveTakesTheRenamedOne ? receivedName (program) : juce::String();
            });
            bank.rename (*renamer, renamed, "Renamed");
            ASSERT_EQ (bank.nameOf (*receiver, 0), receivedName (0));

            if (c.receiverClosesFirst)
                receiver.reset();
            renamer.reset();
            receiver.reset();

            auto third = makeInstance();
            const bool renameStands = ! c.receiveTakesTheRenamedOne || c.receiverClosesFirst;
            int lost = 0;
            for (int program = 0; program < 128; ++program)
            {
                const auto expected = program == renamed && renameStands ? juce::String ("Renamed") : receivedName (program);
                lost += bank.nameOf (*third, program) != expected ? 1 : 0;
            }
            EXPECT_EQ (lost, 0);
            EXPECT_EQ (bank.nameOf (*third, renamed), renameStands ? "Renamed" : receivedName (renamed));
        }
    }
}

TEST_F (SharedFiles, ARefusedFileIsKeptAsideBeforeTheFirstWriteAndUntouchedWithoutOne)
{
    using Bytes = juce::MemoryBlock;
    const auto filled = [] (size_t size, const char* head) {
        Bytes b (size, true);
        b.fillWith (0x41);
        if (head != nullptr)
            b.copyFrom (head, 0, std::strlen (head));
        return b;
    };

    struct Damage
    {
        const char* name;
        const char* file;
        Bytes contents;
        bool unreadable = false;
        bool oversized = false;   // a sparse file just above the whole-file limit
    };

    const Damage damages[] = {
        { "empty", "settings", {} },
        { "one byte", "settings", filled (1, nullptr) },
        { "399 bytes", "settings", filled (399, nullptr) },
        { "unreadable", "settings", filled (400, nullptr), true },
        { "above the limit", "settings", filled (400, nullptr), false, true },
        { "empty", "bank data", {} },
        { "one byte", "bank data", filled (1, nullptr) },
        { "1,000 bytes", "bank data", filled (1000, "Zorvik7 Data>") },
        { "short of bank 8", "bank data", filled (2097164, "Zorvik7 Data>") },
        { "no start marker", "bank data", filled (2097178, "Zorvik7 Data!") },
        { "unreadable", "bank data", filled (2097178, "Zorvik7 Data>"), true },
        { "above the limit", "bank data", filled (4096, "Zorvik7 Data>"), false, true },
        { "empty", "preset bank", {} },
        { "one byte", "preset bank", filled (1, nullptr) },
        { "one short", "preset bank", filled (262167, "ZEZ2VelridBankVersion100") },
        { "no tag", "preset bank", filled (262168, "ZEZ2VelridBan!Version100") },
        { "unreadable", "preset bank", filled (262168, "ZEZ2VelridBankVersion100"), true },
        { "above the limit", "preset bank", filled (4096, "ZEZ2VelridBankVersion100"), false, true },
    };

    const auto sizeOf = [] (const Damage& d) {
        return d.oversized ? SettingsFiles::maxWholeFileBytes + 1 : (juce::int64) d.contents.getSize();
    };

    // The file as the damage left it: its length and, up to there, its bytes.
    const auto holdsDamage = [&] (const juce::File& file, const Damage& d) {
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
        if (file.getSize() != sizeOf (d))
            return false;
        juce::FileInputStream in (file);
        Bytes head (d.contents.getSize(), true);
        return in.openedOk() && (head.getSize() == 0 || in.read (head.getData(), (int) head.getSize()) == (int) head.getSize())
               && sameBytes (head, d.contents);
    };

    int skipped = 0;
    for (const auto& d : damages)
    {
        SCOPED_TRACE (juce::String (d.file) + ", " + d.name);
        const SharedFile* f = nullptr;
        for (const auto& candidate : sharedFiles)
            if (juce::String (candidate.name) == d.file)
                f = &candidate;
        ASSERT_NE (f, nullptr);

        for (const bool changes : { false, true })
        {
            SCOPED_TRACE (changes ? "an instance that changes it" : "an instance that changes nothing");
            clear();
            const auto file = f->file();
            TempSettingsFolder::write (file, d.contents);
            if (d.oversized)
            {
                ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) sizeOf (d)), 0);
            }
            if (d.unreadable)
            {
                ::chmod (file.getFullPathName().toRawUTF8(), 0);
                if (juce::FileInputStream (file).openedOk())
                {
                    // This user reads every file (root): the row cannot be made here.
                    ::chmod (file.getFullPathName().toRawUTF8(), 0644);
                    ++skipped;
                    continue;
                }
            }

            auto instance = makeInstance();
            if (changes)
                f->change (*instance, 0, 3303);
            instance.reset();

            const auto copy = SettingsFiles::refusedCopyOf (file);
            if (! changes)
            {
                EXPECT_FALSE (copy.exists());
                EXPECT_TRUE (holdsDamage (file, d));
                continue;
            }

            EXPECT_TRUE (holdsDamage (copy, d));
            EXPECT_EQ (file.getSize(), f->wholeBytes);
            EXPECT_EQ (partsOnDisk (*f).first, 3303);
        }
    }
    RecordProperty ("unreadableRowsSkipped", skipped);
}

TEST_F (SharedFiles, AWriteThatDoesNotGetTheLockInTimeKeepsItsChangesForTheNext)
{
    for (const auto& f : sharedFiles)
    {
        SCOPED_TRACE (f.name);
        clear();
        const auto start = partsOnDisk (f);
        const auto before = TempSettingsFolder::read (f.file());

        auto instance = makeInstance();
        instance->midiCntrState.fileLockWaitMs = 20;
        f.change (*instance, 0, 4404);

        // Another writer holds the file's lock throughout the first write.
        std::atomic<bool> holding { false }, release { false };
        std::thread other ([&] {
            SettingsFiles::underFileLock (f.file(), 1000, [&] {
                holding = true;
                while (! release)
                    std::this_thread::yield();
                return true;
            });
        });
        while (! holding)
            std::this_thread::yield();

        EXPECT_FALSE (f.write (*instance));
        EXPECT_TRUE (sameBytes (TempSettingsFolder::read (f.file()), before));

        release = true;
        other.join();

        EXPECT_TRUE (f.write (*instance));
        EXPECT_EQ (partsOnDisk (f).first, 4404);
        EXPECT_NE (start.first, 4404);
    }
}

TEST_F (SharedFiles, AMissingSettingsFileIsCreatedAtStartOnlyUnderItsLock)
{
    const auto file = SettingsFiles::settingsFile();
    ASSERT_FALSE (file.exists());

    // While another writer holds its lock for longer than a start waits, the
    // start makes no file and runs on the defaults; having changed nothing,
    // it writes none when it goes either.
    std::atomic<bool> holding { false }, release { false };
    std::thread other ([&] {
        SettingsFiles::underFileLock (file, 10000, [&] {
            holding = true;
            while (! release)
                std::this_thread::yield();
            return true;
        });
    });
    while (! holding)
        std::this_thread::yield();

    {
        auto instance = makeInstance();
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (instance->midiCntrState.getSettingsByte (0), 0xFF);
        release = true;
        other.join();
    }
    EXPECT_FALSE (file.exists());

    // The next start makes it.
    auto next = makeInstance();
    EXPECT_EQ (file.getSize(), 400);
}

namespace
{
    // Opens and renames of the shared files' code that fail the way a busy
    // machine's do: each rule gives the errno for a path, or 0 to let the
    // call through. The system's calls come back when the guard goes.
    struct FailingCalls
    {
        using Rule = std::function<int (const juce::String& path)>;

        FailingCalls (Rule openRule, Rule renameRule = {})
        {
            opens() = std::move (openRule);
            renames() = std::move (renameRule);
            SettingsFiles::setOpenCall ([] (const char* path, int flags, int mode) {
                if (const int e = opens() ? opens() (juce::String::fromUTF8 (path)) : 0)
                {
                    errno = e;
                    return -1;
                }
                return ::open (path, flags, (mode_t) mode);
            });
            SettingsFiles::setRenameCall ([] (const char* from, const char* to) {
                if (const int e = renames() ? renames() (juce::String::fromUTF8 (from)) : 0)
                {
                    errno = e;
                    return -1;
                }
                return std::rename (from, to);
            });
        }

        ~FailingCalls()
        {
            SettingsFiles::setOpenCall (nullptr);
            SettingsFiles::setRenameCall (nullptr);
            opens() = {};
            renames() = {};
        }

        static Rule& opens()
        {
            static Rule rule;
            return rule;
        }

        static Rule& renames()
        {
            static Rule rule;
            return rule;
        }
    };

    bool hasTemporaries (const juce::File& folder)
    {
        return ! folder.findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty();
    }
}

// A file that is there but could not be opened just now (a full descriptor
// table, no memory, an interruption that keeps coming, an I/O error) is the
// user's file all the same: the write leaves it where and as it is and keeps
// its changes for the next one. Only a file that can never be read (no
// permission) is set aside.
TEST_F (SharedFiles, AFileThatCannotBeOpenedJustNowIsNeitherSetAsideNorWritten)
{
    struct Case
    {
        const char* name;
        int error;
        bool setAside;
    };

    const Case cases[] = {
        { "too many open files", EMFILE, false },
        { "too many open files in the system", ENFILE, false },
        { "out of memory", ENOMEM, false },
        { "interrupted", EINTR, false },
        { "an I/O error", EIO, false },
        { "no permission", EACCES, true },
    };

    for (const auto& f : sharedFiles)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (f.name) + ", " + c.name);
            clear();
            {
                auto first = makeInstance();
                f.change (*first, 1, 1111);
            }
            const auto file = f.file();
            const auto before = TempSettingsFolder::read (file);
            ASSERT_EQ ((juce::int64) before.getSize(), f.wholeBytes);

            auto instance = makeInstance();
            f.change (*instance, 0, 5505);
            {
                const auto path = file.getFullPathName();
                const FailingCalls failing ([&] (const juce::String& p) { return p == path ? c.error : 0; });
                EXPECT_EQ (f.write (*instance), c.setAside);
            }

            const auto copy = SettingsFiles::refusedCopyOf (file);
            EXPECT_FALSE (hasTemporaries (folder.folder()));
            if (c.setAside)
            {
                EXPECT_TRUE (sameBytes (TempSettingsFolder::read (copy), before));
                EXPECT_EQ (partsOnDisk (f).first, 5505);
                continue;
            }

            EXPECT_FALSE (copy.exists());
            EXPECT_TRUE (sameBytes (TempSettingsFolder::read (file), before));

            EXPECT_TRUE (f.write (*instance));
            EXPECT_EQ (partsOnDisk (f), std::make_pair (5505, 1111));
        }
    }
}

// The same on a real full descriptor table, as in a large session: one free
// descriptor is left for the lock file, none for reading the file under it.
// The user's file stays where and as it is.
TEST_F (SharedFiles, AFullDescriptorTableLeavesTheFileWhereAndAsItIs)
{
    const auto file = SettingsFiles::settingsFile();
    const auto before = defaultSettingsBlock();
    TempSettingsFolder::write (file, before);
    ASSERT_TRUE (SettingsFiles::underFileLock (file, 100, [] { return true; }));   // the lock file exists

    rlimit saved {};
    ASSERT_EQ (::getrlimit (RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = juce::jmin<rlim_t> (saved.rlim_cur, 1024);
    ASSERT_EQ (::setrlimit (RLIMIT_NOFILE, &lowered), 0);

    std::vector<int> filled;
    for (int fd; (fd = ::open ("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        filled.push_back (fd);
    const int error = errno;
    ASSERT_FALSE (filled.empty());
    ::close (filled.back());
    filled.pop_back();

    bool wrote = false;
    const bool written = SettingsFiles::writeMerged (
        file, 100, [] (const juce::MemoryBlock& m) { return m.getSize() >= 400; },
        [&] (const juce::MemoryBlock*, juce::OutputStream& out) { return wrote = out.write ("x", 1); });

    for (const int fd : filled)
        ::close (fd);
    ::setrlimit (RLIMIT_NOFILE, &saved);

    EXPECT_EQ (error, EMFILE);
    EXPECT_FALSE (written);
    EXPECT_FALSE (wrote);
    EXPECT_FALSE (SettingsFiles::refusedCopyOf (file).exists());
    EXPECT_TRUE (sameBytes (TempSettingsFolder::read (file), before));
}

// A refused file is set aside only once the new file is written whole and
// can take its place: when the temporary cannot be made, or cannot be
// renamed over the target, the refused file is still at its name.
TEST_F (SharedFiles, ARefusedFileStaysAtItsNameUntilTheNewFileTakesItsPlace)
{
    struct Case
    {
        const char* name;
        FailingCalls::Rule open, rename;
    };

    const auto isTemporary = [] (int error) {
        return [error] (const juce::String& path) { return path.endsWith (".tmp") ? error : 0; };
    };

    const Case cases[] = {
        { "the temporary cannot be created", isTemporary (EMFILE), {} },
        { "the disk is full", isTemporary (ENOSPC), {} },
        { "the temporary cannot be renamed", {}, isTemporary (EIO) },
    };

    const juce::MemoryBlock refused ("refused", 7);
    for (const auto& f : sharedFiles)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (f.name) + ", " + c.name);
            clear();
            const auto file = f.file();
            TempSettingsFolder::write (file, refused);

            auto instance = makeInstance();
            f.change (*instance, 0, 6606);
            {
                const FailingCalls failing (c.open, c.rename);
                EXPECT_FALSE (f.write (*instance));
            }

            EXPECT_TRUE (sameBytes (TempSettingsFolder::read (file), refused));
            EXPECT_FALSE (SettingsFiles::refusedCopyOf (file).exists());
            EXPECT_FALSE (hasTemporaries (folder.folder()));

            // The next write sets it aside and takes its place.
            EXPECT_TRUE (f.write (*instance));
            EXPECT_TRUE (sameBytes (TempSettingsFolder::read (SettingsFiles::refusedCopyOf (file)), refused));
            EXPECT_EQ (file.getSize(), f.wholeBytes);
        }
    }
}

// After the rename the folder is synced, so that a power cut keeps the new
// file; the file is in place by then, so a folder that cannot be synced does
// not fail the write.
TEST_F (SharedFiles, AReplacedFileHasItsFolderSyncedAndAFailedSyncDoesNotFailTheWrite)
{
    const auto file = SettingsFiles::settingsFile();
    const auto folderPath = file.getParentDirectory().getFullPathName();
    int folderOpens = 0;
    {
        const FailingCalls failing ([&] (const juce::String& p) {
            if (p != folderPath)
                return 0;
            ++folderOpens;
            return EIO;
        });
        EXPECT_TRUE (SettingsFiles::replaceFile (file, "new", 3));
    }

    EXPECT_EQ (folderOpens, 1);
    EXPECT_TRUE (sameBytes (TempSettingsFolder::read (file), juce::MemoryBlock ("new", 3)));
    EXPECT_FALSE (hasTemporaries (folder.folder()));
}

// A lock file that cannot be opened is a lock not had: the write gives up
// and keeps its changes for the next one.
TEST_F (SharedFiles, AWriteWhoseLockFileCannotBeOpenedGivesUpAndKeepsItsChanges)
{
    for (const auto& f : sharedFiles)
    {
        for (const bool byError : { false, true })
        {
            SCOPED_TRACE (juce::String (f.name) + (byError ? ", too many open files" : ", a folder in its place"));
            clear();
            const auto start = partsOnDisk (f);
            const auto file = f.file();
            const auto lock = SettingsFiles::lockFileOf (file);
            const auto before = TempSettingsFolder::read (file);

            auto instance = makeInstance();
            f.change (*instance, 0, 7707);
            {
                std::unique_ptr<FailingCalls> failing;
                if (byError)
                    failing = std::make_unique<FailingCalls> ([lock] (const juce::String& p) {
                        return p == lock.getFullPathName() ? EMFILE : 0;
                    });
                else
                    ASSERT_TRUE (lock.deleteFile() && lock.createDirectory());

                EXPECT_FALSE (f.write (*instance));
                EXPECT_TRUE (sameBytes (TempSettingsFolder::read (file), before));
            }

            ASSERT_TRUE (lock.deleteRecursively());
            EXPECT_TRUE (f.write (*instance));
            EXPECT_EQ (partsOnDisk (f), std::make_pair (7707, start.second));
        }
    }
}

// On a first start the instance that creates the settings file writes what
// start-up settles there; an instance that starts on that file then has
// nothing of start-up's own to write over what the musician sets in the
// first meanwhile.
TEST_F (SharedFiles, AnInstanceStartingOnAJustCreatedSettingsFileLeavesTheOthersChoices)
{
    struct Case
    {
        const char* name;
        int position;
        bool wide;   // a 32-bit value, else a byte
        int value;
    };

    const Case cases[] = {
        { "the channel", SettingsFiles::channelByte, false, 5 },
        { "the latency marker", 68, true, 0 },
        { "the latency mode", 196, true, 400 },
        { "the editor style", SettingsFiles::editorStyleByte, false, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        clear();

        auto a = makeInstance();   // creates the file
        auto b = makeInstance();   // starts on it
        if (c.wide)
            a->midiCntrState.setINI_int32Val (c.position, c.value);
        else
            a->midiCntrState.setSettingsByte (c.position, c.value);
        a.reset();
        b.reset();

        const auto bytes = TempSettingsFolder::read (SettingsFiles::settingsFile());
        ASSERT_EQ (bytes.getSize(), (size_t) 400);
        const auto* s = static_cast<const juce::uint8*> (bytes.getData()) + c.position;
        const int found = c.wide ? (int) (((juce::uint32) s[0] << 24) | ((juce::uint32) s[1] << 16) | ((juce::uint32) s[2] << 8) | s[3]) : s[0];
        EXPECT_EQ (found, c.value);
    }
}
