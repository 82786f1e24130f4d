// An instance of the plug-in killed at random moments while it saves the
// working library, the bank data file and the automatic preset bank: after
// every kill each file is whole, of one round, and either the version from
// before the instance started or one the instance wrote, and the readers take
// it; the next instance's start leaves no temporary file behind.
#include "controller/PluginProcessor.h"
#include "controller/SettingsFiles.h"
#include "librarian/FileMan.h"
#include "librarian/KroFile.h"

#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    // The round the child wrote into an image (bytes 300 to 303, big-endian).
    juce::int64 roundAt (const juce::MemoryBlock& file, size_t image)
    {
        const auto* b = static_cast<const juce::uint8*> (file.getData()) + image + 300;
        return ((juce::int64) b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    }

    bool startsWith (const juce::MemoryBlock& file, const char* text)
    {
        return file.getSize() >= std::strlen (text) && std::memcmp (file.getData(), text, std::strlen (text)) == 0;
    }

    bool endsWith (const juce::MemoryBlock& file, const char* text)
    {
        const auto n = std::strlen (text);
        return file.getSize() >= n
               && std::memcmp (static_cast<const char*> (file.getData()) + file.getSize() - n, text, n) == 0;
    }

    // One file of the three: how to tell it is whole and which round wrote it.
    struct Kind
    {
        const char* name;
        size_t size;
        const char* head;
        const char* tail;
        size_t firstImage, lastImage;   // offsets of two images the same round wrote
    };

    const Kind kinds[] = {
        { "Lib.dat", 6170, "Zorvik7 Libr>", "<Zorvik7 Libr", 13, 13 + 2 * 2048 },
        { "ZEZ2_data.dat", 2097178, "Zorvik7 Data>", "<Zorvik7 Data", 13, 13 + 7 * 262144 + 127 * 2048 },
        { "ZEZ2 Preset bank.fxb", 262168, "ZEZ2VelridBank", "", 24, 24 + 127 * 2048 },
    };

    // The round of a whole file of one round; -1 for no file; -2 for a file
    // that is torn, mixed or not what it should be.
    juce::int64 roundOf (const juce::File& file, const Kind& kind)
    {
        if (! file.exists())
            return -1;

        const auto bytes = TempSettingsFolder::read (file);
        if (bytes.getSize() != kind.size || ! startsWith (bytes, kind.head) || ! endsWith (bytes, kind.tail))
            return -2;

        const auto round = roundAt (bytes, kind.firstImage);
        return roundAt (bytes, kind.lastImage) == round ? round : -2;
    }

    // The child instance, its standard output read through a pipe.
    class SavingInstance
    {
    public:
        // With a part, the child writes only its own part of each file, for
        // that many rounds, and ends.
        SavingInstance (const juce::String& home, juce::uint32 firstRound, int part = -1, int rounds = 0)
        {
            int fds[2];
            if (::pipe (fds) != 0)
                return;

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
            posix_spawn_file_actions_addclose (&actions, fds[0]);
            posix_spawn_file_actions_addclose (&actions, fds[1]);

            const std::string program = TESSALINE_SAVE_LOOP, h = home.toStdString(), round = std::to_string (firstRound),
                              partText = std::to_string (part), roundsText = std::to_string (rounds);
            char* argv[] = { const_cast<char*> (program.c_str()), const_cast<char*> (h.c_str()),
                             const_cast<char*> (round.c_str()), const_cast<char*> (partText.c_str()),
                             const_cast<char*> (roundsText.c_str()), nullptr };
            if (part < 0)
                argv[3] = nullptr;
            if (posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
            ::close (fds[1]);
            out = fds[0];
        }

        ~SavingInstance()
        {
            kill();
            if (out >= 0)
                ::close (out);
        }

        // Waits for n announced writes, each within a generous bound; false
        // when the child ends or stays silent.
        bool waitForWrites (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                pollfd p { out, POLLIN, 0 };
                char c = 0;
                if (pid <= 0 || ::poll (&p, 1, 30000) != 1 || ::read (out, &c, 1) != 1)
                    return false;
            }
            return true;
        }

        void kill()
        {
            if (pid <= 0)
                return;

            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
            pid = -1;
        }

        // The child's exit status once it has ended by itself; -1 when it
        // did not end normally.
        int exitCode()
        {
            if (pid > 0 && ::waitpid (pid, &status, 0) == pid)
                pid = -1;
            return pid < 0 && WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }

        // True once the child has ended (its status is then kept).
        bool ended()
        {
            if (pid > 0 && ::waitpid (pid, &status, WNOHANG) == pid)
                pid = -1;
            return pid < 0;
        }

        bool started() const noexcept { return pid > 0; }

    private:
        pid_t pid = -1;
        int out = -1;
        int status = -1;
    };
}

TEST (KilledWhileSaving, EveryFileStaysWholeOldOrNewAndTheNextStartLeavesNoTemporaryFile)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    ASSERT_TRUE (folder.isUnderTestHome());
    const auto home = juce::File ("~").getFullPathName();

    std::mt19937 random (15);
    juce::int64 last[3] = { -1, -1, -1 };
    int killsLeavingATemporary = 0;
    juce::Array<juce::File> leftBehind;

    for (int kill = 0; kill < 40; ++kill)
    {
        SCOPED_TRACE ("kill " + std::to_string (kill));
        const juce::uint32 first = 1000u * (juce::uint32) (kill + 1);

        // Each child is the next instance to start after the last kill: by
        // its first write, what that kill left behind is gone.
        SavingInstance child (home, first);
        ASSERT_TRUE (child.started());
        ASSERT_TRUE (child.waitForWrites (1));
        for (const auto& f : leftBehind)
            EXPECT_FALSE (f.exists()) << f.getFileName();
        ASSERT_TRUE (child.waitForWrites ((int) (random() % 9)));

        // A moment somewhere in the write that follows, or after it.
        volatile juce::uint64 sink = 0;
        for (juce::uint32 i = 0, n = random() % 3000000; i < n; ++i)
            sink = sink + i;
        child.kill();

        for (int k = 0; k < 3; ++k)
        {
            const auto round = roundOf (folder.folder().getChildFile (kinds[k].name), kinds[k]);
            EXPECT_NE (round, -2) << kinds[k].name;
            EXPECT_TRUE (round == last[k] || (round >= first && round < first + 1000)) << kinds[k].name << " " << round;
            last[k] = round;
        }

        // The readers take what is there.
        if (last[0] >= 0)
        {
            KroFile library;
            EXPECT_EQ (library.readWorkingLibrary (FileMan::DefaultObjectLib()), KroFile::Read::read);
            EXPECT_EQ (library.LIB.size(), 3);
        }
        if (last[1] >= 0)
        {
            juce::OwnedArray<Bank_Program> banks;
            for (int b = 0; b < 8; ++b)
                banks.add (new Bank_Program ({}));
            EXPECT_TRUE (SettingsFiles::readBankData (folder.dataFile(), banks));
        }

        leftBehind = folder.folder().findChildFiles (juce::File::findFiles, false, "*.tmp");
        if (! leftBehind.isEmpty())
            ++killsLeavingATemporary;
    }

    // Most kills land inside a write, where the temporary file is.
    RecordProperty ("killsLeavingATemporaryFile", killsLeavingATemporary);
    EXPECT_GT (killsLeavingATemporary, 0);
    ASSERT_GE (last[1], 0);
    ASSERT_GE (last[2], 0);

    // The next instance starts from the files the last kill left.
    VelridAudioProcessor next;
    EXPECT_TRUE (folder.folder().findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty());
    EXPECT_EQ (roundAt (next.midiCntrState.bankStore[0]->GetDataM (0), 0), last[1]);
    EXPECT_EQ (roundAt (next.midiCntrState.workingBank.GetDataM (127), 0), last[2]);
}

// Two instances in two processes write their own parts of the shared files
// at the same moment, round after round: every file read meanwhile is whole,
// and at the end each file holds both instances' last rounds.
TEST (SharedFilesOfTwoProcesses, NeverTearAFileNorLoseAWriteTheLockLetThrough)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    ASSERT_TRUE (folder.isUnderTestHome());
    const auto home = juce::File ("~").getFullPathName();

    constexpr int rounds = 40;
    const juce::uint32 first[2] = { 1000, 5000 };
    SavingInstance a (home, first[0], 0, rounds), b (home, first[1], 1, rounds);
    ASSERT_TRUE (a.started() && b.started());

    // Read while they write: each file is whole, and each part of it holds
    // one round of its writer's, or none yet.
    const auto presets = VelridAudioProcessor::presetBankFile();
    const auto onePart = [&] (const juce::MemoryBlock& bytes, size_t slotA, size_t slotB, int part) {
        const auto inRange = [&] (juce::int64 r) { return r >= first[part] && r < first[part] + rounds; };
        const auto ra = roundAt (bytes, slotA), rb = roundAt (bytes, slotB);
        return inRange (ra) == inRange (rb) && (! inRange (ra) || ra == rb);
    };

    int reads = 0;
    for (int i = 0; i < 100000 && ! (a.ended() && b.ended()); ++i)
    {
        if (folder.dataFile().exists())
        {
            const auto bytes = TempSettingsFolder::read (folder.dataFile());
            ASSERT_EQ (bytes.getSize(), (size_t) 2097178);
            EXPECT_TRUE (startsWith (bytes, "Zorvik7 Data>") && endsWith (bytes, "<Zorvik7 Data"));
            for (int part = 0; part < 2; ++part)
                EXPECT_TRUE (onePart (bytes, 13 + (size_t) part * 262144, 13 + (size_t) part * 262144 + 127 * 2048, part));
            ++reads;
        }

        if (presets.exists())
        {
            const auto bytes = TempSettingsFolder::read (presets);
            ASSERT_EQ (bytes.getSize(), (size_t) 262168);
            EXPECT_TRUE (startsWith (bytes, "ZEZ2VelridBank"));
            for (int part = 0; part < 2; ++part)
                EXPECT_TRUE (onePart (bytes, 24 + (size_t) (10 + part) * 2048, 24 + (size_t) (20 + part) * 2048, part));
        }

        if (folder.settingsFile().exists())
        {
            EXPECT_EQ (folder.settingsFile().getSize(), 400);
        }
    }
    RecordProperty ("dataFileReads", reads);

    EXPECT_EQ (a.exitCode(), 0);
    EXPECT_EQ (b.exitCode(), 0);

    const auto data = TempSettingsFolder::read (folder.dataFile());
    const auto bank = TempSettingsFolder::read (presets);
    const auto settings = TempSettingsFolder::read (folder.settingsFile());
    ASSERT_EQ (data.getSize(), (size_t) 2097178);
    ASSERT_EQ (bank.getSize(), (size_t) 262168);
    ASSERT_EQ (settings.getSize(), (size_t) 400);

    for (int part = 0; part < 2; ++part)
    {
        SCOPED_TRACE ("part " + std::to_string (part));
        const juce::int64 last = first[part] + rounds - 1;
        for (int slot : { 0, 127 })
            EXPECT_EQ (roundAt (data, 13 + (size_t) part * 262144 + (size_t) slot * 2048), last);
        for (int slot : { 10 + part, 20 + part })
            EXPECT_EQ (roundAt (bank, 24 + (size_t) slot * 2048), last);

        const auto* s = static_cast<const juce::uint8*> (settings.getData()) + 72 + 4 * part;
        EXPECT_EQ (((juce::int64) s[0] << 24) | (s[1] << 16) | (s[2] << 8) | s[3], last);
    }
}
