/*
 * Runs MidiCntrState from start-up to shut-down against files in a temporary settings folder and,
 * where ports matter, against virtual MIDI devices. A test usually puts files on the disk,
 * constructs a state, which reads them, and then compares its memory with the expected bytes. The
 * destructor writes back, so where a test puts a state in an inner block, the closing brace of
 * that block is the step that brings changes onto the disk, and files are read again after it.
 * Expected banks come either from the factory data in BankFolder or from a patterned file whose
 * bytes tell which bank they belong to.
 */
#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"
#include "model/BankFolder.h"
#include "platform/VirtualMidiDevices.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstring>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // A position past the end reads as 0, so a file that is too short fails a comparison rather
    // than being read out of bounds. A missing byte looks the same as a stored zero, so callers
    // check the size as well or expect a value other than zero.
    juce::uint8 byteOf (const juce::MemoryBlock& block, size_t position)
    {
        return position < block.getSize() ? (juce::uint8) block[position] : 0;
    }

    // Puts four bytes together with the highest first: 00 00 01 92 gives 256 + 146 = 402.
    juce::int32 slotOf (const juce::MemoryBlock& block, size_t position)
    {
        // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does
        // not shift into the sign bit of an int.
        return (juce::int32) (((juce::uint32) byteOf (block, position) << 24) | ((juce::uint32) byteOf (block, position + 1) << 16)
                              | ((juce::uint32) byteOf (block, position + 2) << 8) | byteOf (block, position + 3));
    }

    // A whole bank data file whose bank b holds the byte b + 1 everywhere:
    // "Zorvik7 Data>", eight banks of 128 images of 2048 bytes, "<Zorvik7 Data".
    juce::MemoryBlock patternedDataFile()
    {
        // 13 bytes of start marker, 8 * 262144 = 2097152 bytes of banks and 13 bytes of end marker
        // make 2097178.
        juce::MemoryBlock contents (2097178, true);
        auto* bytes = static_cast<char*> (contents.getData());
        std::memcpy (bytes, "Zorvik7 Data>", 13);
        // Filling with b + 1 rather than b keeps bank 0 distinct from zeroed memory, which matters
        // where short banks are completed with zeros.
        for (int b = 0; b < 8; ++b)
            std::memset (bytes + 13 + b * 262144, b + 1, 262144);
        // Bank 7 ends at 13 + 8 * 262144 = 2097165, which is where the end marker begins.
        std::memcpy (bytes + 2097165, "<Zorvik7 Data", 13);
        return contents;
    }

    // Points into the built-in data without copying it, past the marker that stands before the
    // first bank. There is no range check; the callers here pass 0 to 3.
    const juce::uint8* factoryBank (int b)
    {
        return BankFolder::zez2_user_dat + BankFolder::markerLength + (size_t) b * BankFolder::bankBytes;
    }

    // The size is compared first, so memcmp does not run past the end of a bank that holds fewer
    // bytes.
    bool bankEquals (const Bank_Program& bank, const juce::uint8* bytes)
    {
        return bank.bankData.size() == BankFolder::bankBytes
               && std::memcmp (bank.bankData.begin(), bytes, (size_t) BankFolder::bankBytes) == 0;
    }

    // Banks 0 to 3 and banks 4 to 7 are compared with the same four factory banks. Entries 8 and 9
    // of the store are not looked at.
    bool holdsFactoryBanks (MidiCntrState& state)
    {
        for (int b = 0; b < 4; ++b)
            if (! bankEquals (*state.bankStore[b], factoryBank (b)) || ! bankEquals (*state.bankStore[b + 4], factoryBank (b)))
                return false;
        return true;
    }
}

// GoogleTest builds a new fixture for each test but not for each case of a table, which is why the
// tests that loop over cases empty the folder themselves.
class MidiCntrStateFiles : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no state is created, and no
    // file written or deleted, when the folder is not under the test home.
    void SetUp() override { ASSERT_TRUE (folder.isUnderTestHome()); }

    TempSettingsFolder folder;
};

// Three instances follow one another: the first creates the settings, the second changes one bank,
// and the third reads that change back from the disk.
TEST_F (MidiCntrStateFiles, FirstStartCreatesTheDefaultsAndShutDownWritesWhatChanged)
{
    // The folder beside the user's application-data folder.
    EXPECT_EQ (SettingsFiles::folder(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getSiblingFile ("ZeziZattings"));
    EXPECT_EQ (SettingsFiles::folder().getFileName(), "ZeziZattings");

    ScopedVirtualMidiDevices devices;
    auto& synthIn = devices->addInput ("ZEZ2 In");
    auto& keys = devices->addInput ("Keys");
    auto& synthOut = devices->addOutput ("ZEZ2 Out");

    {
        MidiCntrState state;

        // The settings file exists from the start, with the defaults as
        // start-up settles them byte by byte: channel 1, the latency marker
        // and mode, the editor style.
        EXPECT_EQ (folder.fileNames(), juce::StringArray ("ZEZ2plugst.dat"));
        // The expected block starts from the defaults and changes just the bytes listed here. The
        // whole block is compared, so a change to another byte at start-up fails the test too. A
        // slot is four bytes, highest first: slot 68 covers bytes 68 to 71, and 0x014D in the last
        // two is 333.
        auto settled = defaultSettingsBlock();
        settled[6] = 1;
        settled[70] = 0x01;    // 333
        settled[71] = 0x4D;
        settled[198] = 0x01;   // 402
        settled[199] = 0x92;
        settled[210] = 1;
        EXPECT_EQ (TempSettingsFolder::read (folder.settingsFile()), settled);
        EXPECT_FALSE (state.settingsReset);

        // In memory: channel 1 (byte 6 := 1), the editor style, the latency slots.
        EXPECT_EQ (state.synthChannel.load(), 1);
        EXPECT_EQ (state.getSettingsByte (6), 1);
        EXPECT_EQ (state.getSettingsByte (210), 1);
        EXPECT_EQ (state.getINI_int32Val (68), 333);
        EXPECT_EQ (state.getINI_int32Val (196), 402);
        EXPECT_EQ (state.getINI_int32Val (60), 1);
        EXPECT_EQ (state.latencyValues.size(), 7);
        EXPECT_EQ (state.latencyMode.load(), 0);

        // U1 to U4 start as copies of F1 to F4; the working bank holds factory bank 0.
        EXPECT_EQ (state.bankStore.size(), 10);
        EXPECT_TRUE (holdsFactoryBanks (state));
        EXPECT_TRUE (bankEquals (state.workingBank, factoryBank (0)));
        EXPECT_EQ (state.workingBank.editBuffer.size(), 2048);
        EXPECT_EQ (std::memcmp (state.workingBank.editBuffer.begin(), factoryBank (0), 2048), 0);

        // The default port choices (0xFF) open nothing.
        EXPECT_EQ (synthIn.getOpenCount() + keys.getOpenCount() + synthOut.getOpenCount(), 0);
        EXPECT_FALSE (state.midiOut->portOpen.load());
        EXPECT_TRUE (state.thruHostToOut.load());
    }

    // The settings stay as start-up settled them; the banks, unchanged, are
    // not written.
    EXPECT_EQ (folder.fileNames(), juce::StringArray ("ZEZ2plugst.dat"));

    const auto settings = TempSettingsFolder::read (folder.settingsFile());
    ASSERT_EQ (settings.getSize(), 400u);
    EXPECT_EQ (byteOf (settings, 6), 1);
    EXPECT_EQ (byteOf (settings, 210), 1);
    EXPECT_EQ (slotOf (settings, 68), 333);
    EXPECT_EQ (slotOf (settings, 196), 402);

    // An instance that changes a bank writes the whole file.
    {
        // The name is changed in memory only; it reaches the file when the state is destroyed at
        // the end of this block.
        MidiCntrState state;
        const juce::ScopedLock sl (state.stateLock);
        state.bankStore[5]->set_ProgramName (3, "Changed");
    }

    const auto data = TempSettingsFolder::read (folder.dataFile());
    ASSERT_EQ (data.getSize(), 2097178u);
    EXPECT_EQ (std::memcmp (data.getData(), "Zorvik7 Data>", 13), 0);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (data.getData()) + 2097165, "<Zorvik7 Data", 13), 0);
    for (int b = 0; b < 8; ++b)
    {
        // Bank 5 is left out because one of its program names was changed. The others must still
        // equal their factory bank, for example bank 6 equals factory bank 2.
        if (b != 5)
        {
            EXPECT_EQ (std::memcmp (static_cast<const juce::uint8*> (data.getData()) + 13 + b * 262144, factoryBank (b % 4), 262144), 0)
                << "bank " << b;
        }
    }

    MidiCntrState next;
    EXPECT_EQ (next.bankStore[5]->get_ProgramName (3), "Changed");
}

TEST_F (MidiCntrStateFiles, OpensThePortsOfTheSettingsAndSendsNothingOnAnyPort)
{
    ScopedVirtualMidiDevices devices;
    auto& synthIn = devices->addInput ("ZEZ2 In");
    auto& keys = devices->addInput ("Keys");
    auto& synthOut = devices->addOutput ("ZEZ2 Out");

    // A port byte holds the device's index plus one. Byte 0 chooses the synthesizer's input, byte
    // 1 the output and byte 2 the controller keyboard's input.
    auto settings = defaultSettingsBlock();
    settings[0] = 1;   // input 0
    settings[1] = 1;   // output 0
    settings[2] = 2;   // input 1
    TempSettingsFolder::write (folder.settingsFile(), settings);

    {
        MidiCntrState state;
        EXPECT_TRUE (state.synthInputOpen.load());
        EXPECT_TRUE (state.controllerInputOpen.load());
        EXPECT_TRUE (state.midiOut->portOpen.load());
        EXPECT_EQ (synthIn.getStartedCount(), 1);
        EXPECT_EQ (keys.getStartedCount(), 1);
        EXPECT_EQ (synthOut.getOpenCount(), 1);
    }

    // The state is gone by now, so counts of zero show that its destruction closed the ports, and
    // the empty list covers shut-down as well as start-up.
    EXPECT_EQ (synthIn.getOpenCount() + keys.getOpenCount() + synthOut.getOpenCount(), 0);
    EXPECT_TRUE (synthOut.sent().empty());
}

TEST_F (MidiCntrStateFiles, TheControllerKeyboardNeverSharesTheSynthesizersInput)
{
    ScopedVirtualMidiDevices devices;
    auto& synthIn = devices->addInput ("ZEZ2 In");
    devices->addInput ("Keys");

    // Both bytes choose input 1, the device named Keys. The synthesizer's side keeps it, the
    // keyboard's choice is set to 0, and a started count of 1 shows that the device was not
    // started twice.
    auto settings = defaultSettingsBlock();
    settings[0] = 2;
    settings[2] = 2;
    TempSettingsFolder::write (folder.settingsFile(), settings);

    MidiCntrState state;
    EXPECT_FALSE (state.controllerInputOpen.load());
    EXPECT_EQ (state.getSettingsByte (2), 0);
    EXPECT_EQ (synthIn.getOpenCount(), 0);
    EXPECT_EQ (devices->getInput (1)->getStartedCount(), 1);
}

TEST_F (MidiCntrStateFiles, SettingsFilesThatAreShortOrCarryAnUnusableChannel)
{
    // The stored file is cut to size bytes and carries byte6 as its channel. The last three fields
    // are what the state must show after reading it.
    struct Case
    {
        const char* name;
        size_t size;
        int byte6;
        bool reset;
        int channel;
        int expectedByte6;
    };

    const Case cases[] = {
        // clang-format off
        { "399 bytes",        399, 5,  true,  1,  1  },
        { "empty",            0,   5,  true,  1,  1  },
        { "channel 0",        400, 0,  false, 1,  1  },
        { "channel 17",       400, 17, false, 1,  1  },
        { "channel 255",      400, 255, false, 1, 1  },
        { "channel 5",        400, 5,  false, 5,  5  },
        { "channel 16",       400, 16, false, 16, 16 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The state of the previous case was destroyed at the end of its pass and may have written
        // files, so the folder is emptied before the next file is laid down.
        folder.folder().deleteRecursively();

        auto settings = defaultSettingsBlock();
        settings[6] = (char) c.byte6;
        settings[7] = 1;   // clock out, lost with the defaults of a short file
        settings.setSize (c.size);
        TempSettingsFolder::write (folder.settingsFile(), settings);

        MidiCntrState state;
        EXPECT_EQ (state.settingsReset, c.reset);
        EXPECT_EQ (state.synthChannel.load(), c.channel);
        EXPECT_EQ (state.getSettingsByte (6), c.expectedByte6);
        // Byte 7 lies well inside the 399-byte file, yet its value must be lost: a short file is
        // replaced by the defaults as a whole and not filled up at its end.
        EXPECT_EQ (state.clockOut.load(), ! c.reset);
        EXPECT_EQ (state.getSettingsByte (0), 0xFF);
        EXPECT_EQ (state.getSettingsByte (3), 100);

        // A short file is not rewritten until the next write.
        EXPECT_EQ (folder.settingsFile().getSize(), (juce::int64) c.size);
    }
}

TEST_F (MidiCntrStateFiles, ALongerSettingsFileIsKeptWholeAndWrittenBackAtItsLength)
{
    // 400 bytes are the least a settings file needs, not a fixed length. The mark in the very last
    // byte, 449, shows that the extra part is loaded and also written back.
    auto settings = defaultSettingsBlock();
    settings.setSize (450, true);
    settings[449] = 42;
    TempSettingsFolder::write (folder.settingsFile(), settings);

    {
        MidiCntrState state;
        EXPECT_FALSE (state.settingsReset);
        EXPECT_EQ (state.getSettingsByte (449), 42);
    }

    const auto written = TempSettingsFolder::read (folder.settingsFile());
    ASSERT_EQ (written.getSize(), 450u);
    EXPECT_EQ (byteOf (written, 449), 42);
}

TEST_F (MidiCntrStateFiles, BankDataFilesAreTakenWithTheirStartMarkerAndAllEightBanks)
{
    // Each case spoils a complete file in place through damage. A file is taken when its start
    // marker is right and it holds at least 13 + 8 * 262144 = 2097165 bytes; what follows the last
    // bank does not matter. Hence 2097165 bytes are enough and 2097164 are not.
    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> damage;
        bool taken;
    };

    const Case cases[] = {
        // clang-format off
        { "whole",            [] (juce::MemoryBlock&) {},                                      true  },
        { "1,000 bytes",      [] (juce::MemoryBlock& m) { m.setSize (1000); },                false },
        { "one byte short",   [] (juce::MemoryBlock& m) { m.setSize (m.getSize() - 1); },     true  },
        { "no end marker",    [] (juce::MemoryBlock& m) { m.setSize (2097165); },             true  },
        { "short of bank 8",  [] (juce::MemoryBlock& m) { m.setSize (2097164); },             false },
        { "one byte longer",  [] (juce::MemoryBlock& m) { m.append ("x", 1); },               true  },
        { "wrong start",      [] (juce::MemoryBlock& m) { m[0] = 'z'; },                      false },
        { "wrong end",        [] (juce::MemoryBlock& m) { m[m.getSize() - 1] = '<'; },        true  },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.folder().deleteRecursively();

        auto contents = patternedDataFile();
        c.damage (contents);
        TempSettingsFolder::write (folder.dataFile(), contents);

        MidiCntrState state;
        if (c.taken)
        {
            // Checking the first and the last byte of each bank catches an offset that is wrong by
            // one: read one byte too late, bank 0 would end with a 2 instead of a 1.
            for (int b = 0; b < 8; ++b)
            {
                EXPECT_EQ (state.bankStore[b]->bankData.size(), 262144);
                EXPECT_EQ (state.bankStore[b]->bankData[0], b + 1);
                EXPECT_EQ (state.bankStore[b]->bankData[262143], b + 1);
            }
        }
        else
        {
            // A refused file leaves all eight banks at the factory data, with none of its banks
            // loaded.
            EXPECT_TRUE (holdsFactoryBanks (state));
        }

        // The working bank never comes from the bank data file.
        EXPECT_TRUE (bankEquals (state.workingBank, factoryBank (0)));
    }
}

TEST_F (MidiCntrStateFiles, TheBankDataFileIsWrittenAsCollectedWithShortBanksCompleted)
{
    TempSettingsFolder::write (folder.dataFile(), patternedDataFile());

    // Declared outside the block so that it outlives the state and can be compared with the file
    // written at shut-down.
    juce::MemoryBlock collected;
    {
        MidiCntrState state;
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ (state.bankStore[b]->bankData[1000], b + 1);

        // A bank that holds fewer programs is completed with zero bytes, and
        // an empty one is all zeros.
        state.bankStore[2]->bankData.resize (1000);
        state.bankStore[7]->bankData.clear();
        collected = state.CollectAllData();
    }

    auto expected = patternedDataFile();
    auto* bytes = static_cast<char*> (expected.getData());
    // Bank 2 keeps its first 1000 bytes, all 3, and the remaining 261144 become zero.
    std::memset (bytes + 13 + 2 * 262144 + 1000, 0, 262144 - 1000);
    std::memset (bytes + 13 + 7 * 262144, 0, 262144);

    EXPECT_TRUE (collected == expected);
    EXPECT_TRUE (TempSettingsFolder::read (folder.dataFile()) == expected);
}

// The values are changed in memory, the file is deleted, and then a write is asked for. The write
// must take the block from memory and create the file anew, not treat the missing file as a reason
// to load defaults.
TEST_F (MidiCntrStateFiles, WritingTheSettingsNeverResetsThemAlsoWhenTheFileIsMissing)
{
    MidiCntrState state;
    state.setSettingsByte (7, 1);
    state.setINI_int32Val (20, 1234);

    ASSERT_TRUE (folder.settingsFile().deleteFile());
    state.ReadWriteIni (1);

    EXPECT_EQ (state.getSettingsByte (7), 1);
    EXPECT_EQ (state.getINI_int32Val (20), 1234);

    const auto written = TempSettingsFolder::read (folder.settingsFile());
    EXPECT_EQ (byteOf (written, 7), 1);
    EXPECT_EQ (slotOf (written, 20), 1234);
    EXPECT_EQ (byteOf (written, 0), 0xFF);
}

TEST_F (MidiCntrStateFiles, SettingsSlotsAreBigEndianAndCheckedAgainstTheBlock)
{
    MidiCntrState state;

    state.setINI_int32Val (196, 402);
    EXPECT_EQ (state.getSettingsByte (196), 0x00);
    EXPECT_EQ (state.getSettingsByte (197), 0x00);
    EXPECT_EQ (state.getSettingsByte (198), 0x01);
    EXPECT_EQ (state.getSettingsByte (199), 0x92);
    EXPECT_EQ (state.getINI_int32Val (196), 402);

    // As two's complement, -2 is FF FF FF FE, so the last byte of the slot, 103, holds 0xFE.
    state.setINI_int32Val (100, -2);
    EXPECT_EQ (state.getINI_int32Val (100), -2);
    EXPECT_EQ (state.getSettingsByte (103), 0xFE);

    // Outside the block: reads 0, writes are dropped.
    state.setINI_int32Val (397, 0x01020304);
    state.setINI_int32Val (-1, 0x01020304);
    state.setSettingsByte (400, 9);
    EXPECT_EQ (state.getINI_int32Val (397), 0);
    EXPECT_EQ (state.getINI_int32Val (-4), 0);
    // A slot at 397 would need bytes 397 to 400, while the block ends at 399. The write is dropped
    // whole, so even the bytes that would fit stay untouched.
    EXPECT_EQ (state.getSettingsByte (397), 0);
    EXPECT_EQ (state.getSettingsByte (400), 0);
    EXPECT_EQ (state.getSettingsByte (-1), 0);
}

TEST_F (MidiCntrStateFiles, InstancesStartingAndEndingTogetherNeverLeaveATornFile)
{
    constexpr int rounds = 30;
    std::atomic<bool> done { false };
    // The threads only count what they see; the counts are judged after all of them have been
    // joined.
    std::atomic<int> tornSettings { 0 }, tornData { 0 }, missingSettings { 0 }, reads { 0 };

    // One first start so that the settings file exists from here on.
    {
        MidiCntrState first;
    }

    std::thread reader ([&] {
        while (! done.load())
        {
            // Bytes 3 and 6 are known for every instance, 100 from the defaults and channel 1 from
            // start-up, so another value means a damaged file. An empty read counts as a missing
            // file, which must not happen even for a moment while a file is being replaced.
            const auto settings = TempSettingsFolder::read (folder.settingsFile());
            if (settings.getSize() == 0)
                ++missingSettings;
            else if (settings.getSize() != 400 || byteOf (settings, 3) != 100 || byteOf (settings, 6) != 1)
                ++tornSettings;

            // No bank data file exists until an instance has shut down with a changed bank, so its
            // absence is not counted.
            if (folder.dataFile().existsAsFile())
                if (! SettingsFiles::isCompleteBankData (TempSettingsFolder::read (folder.dataFile())))
                    ++tornData;

            ++reads;
        }
    });

    // Each round is a whole life of an instance: it reads the files, writes the settings, renames
    // one program in its own bank and writes the banks on destruction.
    auto instance = [&] (int bank) {
        for (int r = 0; r < rounds; ++r)
        {
            MidiCntrState state;
            // The writes take turns; on a loaded machine (a sanitizer build
            // among others) a turn can take longer than the bound a host is
            // held to, and a write that gives up at shut-down is lost by
            // design. Here every write waits its turn.
            state.fileLockWaitMs = 60000;
            state.ReadWriteIni (1);
            // Declared after the state, so the lock is released before the state's destructor
            // runs.
            const juce::ScopedLock sl (state.stateLock);
            state.bankStore[bank]->set_ProgramName (0, "Round " + juce::String (r));
        }
    };

    std::thread a (instance, 0), b (instance, 1);
    a.join();
    b.join();
    // Set only after both writers have ended, so the reader watches through their last write.
    done = true;
    reader.join();

    // Without at least one pass of the reader, the zero counts below would prove nothing.
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (tornSettings.load(), 0);
    EXPECT_EQ (missingSettings.load(), 0);
    EXPECT_EQ (tornData.load(), 0);

    // No temporary file is left behind, and each one's last bank stands.
    EXPECT_EQ (folder.fileNames(), juce::StringArray ({ "ZEZ2_data.dat", "ZEZ2plugst.dat" }));
    // The file holds all eight banks while each thread changed just one, so both final names can
    // stand only if a writer does not put back an old copy of the other's bank.
    MidiCntrState last;
    EXPECT_EQ (last.bankStore[0]->get_ProgramName (0), "Round " + juce::String (rounds - 1));
    EXPECT_EQ (last.bankStore[1]->get_ProgramName (0), "Round " + juce::String (rounds - 1));
}

TEST_F (MidiCntrStateFiles, AtStartTheTemporaryFilesOfWritersThatNoLongerRunAreRemoved)
{
    // A process that has ended: its number names no running process now.
    const pid_t ended = fork();
    ASSERT_GE (ended, 0);
    // The child leaves through _exit so that it neither runs the exit handlers nor flushes output
    // buffers copied from the test process.
    if (ended == 0)
        _exit (0);
    // Until it is waited for, an ended child still occupies its process number, and the number
    // would not yet count as free.
    ASSERT_EQ (waitpid (ended, nullptr, 0), ended);

    const auto dead = juce::String ((int) ended), self = juce::String ((int) getpid()), parent = juce::String ((int) getppid());
    // A temporary name is the file's own name, the writer's process number, a further number and
    // "tmp", joined by dots. A name is stale only if it has this form, belongs to one of the
    // plug-in's files and carries the number of a process that has ended.
    const juce::StringArray stale { "ZEZ2_data.dat." + dead + ".3.tmp", "ZEZ2plugst.dat." + dead + ".1.tmp",
                                    "ZEZ2 Preset bank.fxb." + dead + ".12.tmp", "Lib.dat." + dead + ".7.tmp" };
    const juce::StringArray kept { "ZEZ2_data.dat." + self + ".5.tmp",     // a writer of this process
                                   "ZEZ2_data.dat." + parent + ".5.tmp",   // of another process that runs
                                   "notes.txt." + dead + ".1.tmp",         // not a file of the plug-in
                                   "ZEZ2_data.dat." + dead + ".tmp",
                                   "ZEZ2_data.dat.x" + dead + ".1.tmp",
                                   "Lib.dat" };

    for (const auto& name : stale)
        TempSettingsFolder::write (folder.folder().getChildFile (name), juce::MemoryBlock (2000, true));
    for (const auto& name : kept)
        TempSettingsFolder::write (folder.folder().getChildFile (name), juce::MemoryBlock (10, true));

    {
        MidiCntrState state;
        // The settings file is created by this very start, so it is taken out before the
        // comparison.
        auto names = folder.fileNames();
        names.removeString ("ZEZ2plugst.dat");
        auto expected = kept;
        expected.sort (false);
        EXPECT_EQ (names, expected);
    }

    // Start-up has already removed the stale files, so another pass finds none.
    EXPECT_EQ (SettingsFiles::removeStaleTemporaries (folder.folder()), 0);
}
