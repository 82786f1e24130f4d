#include "controller/SettingsFiles.h"
#include "support/HostHarness.h"
#include "support/LockRecorder.h"
#include "support/StateRecorders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
    constexpr int programChunkBytes = 2076;
    constexpr int bankChunkBytes = 262168;
    constexpr int hostStateBytes = bankChunkBytes + 28 + 2048;

    juce::String textAt (const juce::MemoryBlock& block, size_t offset, size_t length)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + offset, (int) length);
    }

    bool bytesEqual (const juce::MemoryBlock& block, size_t offset, const juce::Array<juce::uint8>& bytes, int start, int count)
    {
        return block.getSize() >= offset + (size_t) count && bytes.size() >= start + count
               && std::memcmp (static_cast<const char*> (block.getData()) + offset, bytes.begin() + start, (size_t) count) == 0;
    }

    // Marks plug-in program p with the byte p + 1 at the parameter index 40.
    void markPrograms (MidiCntrState& state)
    {
        const juce::ScopedLock sl (state.stateLock);
        for (int p = 0; p < 128; ++p)
            state.workingBank.bankData.set (p * 2048 + 40, (juce::uint8) (p + 1));
    }

    class StateChunks : public ::testing::Test
    {
    protected:
        MidiCntrState& state() { return host.state(); }
        VelridAudioProcessor& proc() { return host.processor(); }

        HostHarness host;
    };
}

TEST_F (StateChunks, ChunkLayoutsByteForByte)
{
    markPrograms (state());
    proc().setCurrentProgram (3);
    state().Program_Param_Set (41, 99);   // an unsaved edit

    juce::MemoryBlock program;
    proc().getCurrentProgramStateInformation (program);
    ASSERT_EQ (program.getSize(), (size_t) programChunkBytes);
    EXPECT_EQ (textAt (program, 0, 18), "ZEZ2VelridSettings");
    EXPECT_EQ (textAt (program, 18, 10), "Version100");
    EXPECT_TRUE (bytesEqual (program, 28, state().workingBank.editBuffer, 0, 2048));
    EXPECT_EQ ((juce::uint8) program[28 + 41], 99);

    // Taking the program chunk folds the edit into the current plug-in program.
    EXPECT_EQ (state().workingBank.GetData (3), state().workingBank.editBuffer);

    juce::MemoryBlock bank;
    proc().save_BankStateInformation (host.processor().presetBankFile().getSiblingFile ("b.fxb"));
    bank = TempSettingsFolder::read (host.processor().presetBankFile().getSiblingFile ("b.fxb"));
    ASSERT_EQ (bank.getSize(), (size_t) bankChunkBytes);
    EXPECT_EQ (textAt (bank, 0, 14), "ZEZ2VelridBank");
    EXPECT_EQ (textAt (bank, 14, 10), "Version100");
    EXPECT_TRUE (bytesEqual (bank, 24, state().workingBank.bankData, 0, 128 * 2048));

    // The host's state: the bank chunk, then the current program and the edit buffer.
    juce::MemoryBlock hostState;
    proc().getStateInformation (hostState);
    ASSERT_EQ (hostState.getSize(), (size_t) hostStateBytes);
    EXPECT_EQ (std::memcmp (hostState.getData(), bank.getData(), (size_t) bankChunkBytes), 0);
    EXPECT_EQ (textAt (hostState, bankChunkBytes, 14), "ZEZ2VelridEdit");
    EXPECT_EQ (textAt (hostState, bankChunkBytes + 14, 10), "Version100");
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (static_cast<const char*> (hostState.getData()) + bankChunkBytes + 24), 3u);
    EXPECT_TRUE (bytesEqual (hostState, bankChunkBytes + 28, state().workingBank.editBuffer, 0, 2048));

    juce::MemoryBlock wrapped;
    VelridAudioProcessor::wrapProgram (state().workingBank.GetDataM (7), wrapped);
    ASSERT_EQ (wrapped.getSize(), (size_t) programChunkBytes);
    EXPECT_EQ ((juce::uint8) wrapped[28 + 40], 8);
}

// Host calls on the audio thread wait for stateLock, so the message thread
// holds it only to copy: the chunks' storage, the decoding and the packing
// of whole banks are made with the lock free. Each operation takes the lock
// and allocates nothing while it holds it.
TEST_F (StateChunks, ChunksAndWholeBanksHoldTheStateLockOnlyToCopy)
{
    if (! LockHoldWatch::watchesLocks())
        GTEST_SKIP() << "the sanitizer builds watch no locks";

    markPrograms (state());
    auto& store = *state().bankStore[1];
    const auto dumps = store.PackBank (1);
    const auto file = host.processor().presetBankFile().getSiblingFile ("held.fxb");

    juce::MemoryBlock chunk;
    juce::Array<juce::uint8> packed;
    const std::pair<const char*, std::function<void()>> operations[] = {
        { "program chunk", [&] { proc().getCurrentProgramStateInformation (chunk); } },
        { "host state", [&] { proc().getStateInformation (chunk); } },
        { "bank chunk", [&] { proc().getBankChunk (chunk); } },
        { "bank file", [&] { proc().save_BankStateInformation (file); } },
        { "pack a bank", [&] { packed = state().packBank (store, 1); } },
        { "load a bank's dumps", [&] { state().loadPackedBank (*state().bankStore[2], dumps); } },
    };

    for (const auto& [name, run] : operations)
    {
        chunk.reset();
        LockHoldWatch watch (LockRecordingScope::mutexOf (state().stateLock));
        run();
        EXPECT_GE (watch.holds(), 1) << name;
        EXPECT_EQ (watch.allocationsWhileHeld(), 0) << name;
    }

    EXPECT_EQ (packed, dumps);
    EXPECT_EQ (state().bankStore[2]->bankData, store.bankData);
}

TEST_F (StateChunks, HostStateRestoredIntoASecondProcessorGivesTheSameStateBack)
{
    markPrograms (state());
    proc().setCurrentProgram (9);
    state().Program_Param_Set (50, 17);
    proc().changeProgramName (2, "Kept Name");

    juce::MemoryBlock first;
    proc().getStateInformation (first);

    HostHarness other;
    RecordingView view;
    other.state().addListener (&view);
    other.processor().setStateInformation (first.getData(), (int) first.getSize());

    EXPECT_EQ (other.processor().getCurrentProgram(), 9);
    EXPECT_EQ (other.state().Program_Param_Get (50), 17);
    EXPECT_EQ (other.processor().getProgramName (2), "Kept Name");
    EXPECT_EQ (view.drain (other.state()), (std::vector<juce::uint32> { 0x11000000u }));
    other.state().removeListener (&view);

    juce::MemoryBlock second;
    other.processor().getStateInformation (second);
    EXPECT_EQ (first, second);
}

TEST_F (StateChunks, APlainBankChunkChangesOnlyThePluginPrograms)
{
    markPrograms (state());
    juce::MemoryBlock hostState;
    proc().getStateInformation (hostState);

    HostHarness other;
    const auto editBuffer = other.state().workingBank.editBuffer;
    other.processor().setStateInformation (hostState.getData(), bankChunkBytes);

    EXPECT_EQ (other.state().workingBank.bankData, state().workingBank.bankData);
    EXPECT_EQ (other.state().workingBank.editBuffer, editBuffer);
    EXPECT_EQ (other.processor().getCurrentProgram(), 0);
}

// A chunk shorter than its layout or without its tag changes nothing; a longer
// one is taken as far as it is understood, and a trailer only when it follows
// whole and tagged.
TEST_F (StateChunks, ChunksAreTakenAsFarAsTheyAreUnderstood)
{
    markPrograms (state());
    proc().setCurrentProgram (9);
    state().Program_Param_Set (61, 7);   // an unsaved edit, carried by the trailer
    juce::MemoryBlock program, hostState;
    proc().getCurrentProgramStateInformation (program);
    proc().getStateInformation (hostState);
    const auto savedBank = state().workingBank.bankData;
    const auto savedEdit = state().workingBank.editBuffer;

    const auto cut = [] (const juce::MemoryBlock& b, size_t n) { return juce::MemoryBlock (b.getData(), juce::jmin (n, b.getSize())); };
    const auto padded = [] (juce::MemoryBlock b, size_t n) { b.append (juce::MemoryBlock (n, true).getData(), n); return b; };
    const auto retagged = [] (juce::MemoryBlock b, size_t at) { b[at] = 'Q'; return b; };

    enum Outcome
    {
        refused,
        programTaken,
        bankOnly,
        wholeState
    };
    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        bool asProgram;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        // clang-format off
        { "program of 2000 bytes",          cut (program, 2000), true, refused },
        { "program one byte short",         cut (program, programChunkBytes - 1), true, refused },
        { "program without its tag",        retagged (program, 0), true, refused },
        { "empty program",                  {}, true, refused },
        { "program one byte longer",        padded (program, 1), true, programTaken },
        { "program padded to 4 KB",         padded (program, 4096 - programChunkBytes), true, programTaken },
        { "bank too short",                 cut (hostState, bankChunkBytes - 1), false, refused },
        { "bank without its tag",           retagged (hostState, 5), false, refused },
        { "a program chunk as the state",   program, false, refused },
        { "bank one byte longer",           padded (cut (hostState, bankChunkBytes), 1), false, bankOnly },
        { "bank and a cut trailer",         cut (hostState, hostStateBytes - 1), false, bankOnly },
        { "trailer without its tag",        retagged (hostState, bankChunkBytes + 2), false, bankOnly },
        { "trailer program out of range",   retagged (hostState, bankChunkBytes + 24), false, bankOnly },
        { "state one byte longer",          padded (hostState, 1), false, wholeState },
        { "state padded by 1000 bytes",     padded (hostState, 1000), false, wholeState },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        // A fresh instance each time, on its own program with an edit of its own.
        HostHarness other;
        other.processor().setCurrentProgram (4);
        other.state().Program_Param_Set (60, 5);
        const auto bank = other.state().workingBank.bankData;
        const auto edit = other.state().workingBank.editBuffer;
        auto& p = other.processor();

        const bool taken = c.asProgram ? p.setProgramChunk (c.data.getData(), (int) c.data.getSize())
                                       : p.setHostState (c.data.getData(), (int) c.data.getSize());
        EXPECT_EQ (taken, c.outcome != refused) << c.what;

        const auto& nowBank = other.state().workingBank.bankData;
        const auto& nowEdit = other.state().workingBank.editBuffer;

        if (c.outcome == programTaken)
        {
            EXPECT_EQ (nowEdit, savedEdit) << c.what;
            EXPECT_EQ (other.state().workingBank.GetData (4), savedEdit) << c.what;
            continue;
        }

        // The instance's own programs, or the saved bank, with or without the trailer.
        const bool bankTaken = c.outcome != refused, trailerTaken = c.outcome == wholeState;
        EXPECT_EQ (nowBank, bankTaken ? savedBank : bank) << c.what;
        EXPECT_EQ (nowEdit, trailerTaken ? savedEdit : edit) << c.what;
        EXPECT_EQ (p.getCurrentProgram(), trailerTaken ? 9 : 4) << c.what;
    }

    // The host's and the files' entry points take the same rules.
    HostHarness other;
    const auto bank = other.state().workingBank.bankData;
    other.processor().setStateInformation (nullptr, bankChunkBytes);
    other.processor().setStateInformation (hostState.getData(), bankChunkBytes - 1);
    EXPECT_EQ (other.state().workingBank.bankData, bank);
    const auto longer = padded (hostState, 7);
    other.processor().setStateInformation (longer.getData(), (int) longer.getSize());
    EXPECT_EQ (other.processor().getCurrentProgram(), 9);
    EXPECT_EQ (other.state().Program_Param_Get (61), 7);
}

TEST_F (StateChunks, AProgramChunkWithAnotherVersionTextIsLoadedIntoTheCurrentProgram)
{
    juce::MemoryBlock chunk;
    VelridAudioProcessor::wrapProgram (state().bankStore[4]->GetDataM (20), chunk);
    std::memcpy (static_cast<char*> (chunk.getData()) + 18, "Version999", 10);

    proc().setCurrentProgram (6);
    EXPECT_TRUE (proc().setProgramChunk (chunk.getData(), (int) chunk.getSize()));
    EXPECT_EQ (state().workingBank.editBuffer, state().bankStore[4]->GetData (20));
    EXPECT_EQ (state().workingBank.GetData (6), state().bankStore[4]->GetData (20));
}

//==============================================================================
TEST (PresetFiles, ProgramAndBankFilesHoldExactlyTheChunks)
{
    HostHarness host;
    auto& proc = host.processor();
    auto& state = host.state();
    const auto folder = juce::File::createTempFile ("presets");
    folder.createDirectory();

    markPrograms (state);
    proc.setCurrentProgram (4);
    proc.save_ProgramStateInformation (folder.getChildFile ("one.fxp"));
    proc.save_BankStateInformation (folder.getChildFile ("all.fxb"));

    juce::MemoryBlock chunk;
    proc.getCurrentProgramStateInformation (chunk);
    EXPECT_EQ (TempSettingsFolder::read (folder.getChildFile ("one.fxp")), chunk);
    EXPECT_EQ (TempSettingsFolder::read (folder.getChildFile ("all.fxb")).getSize(), (size_t) bankChunkBytes);

    HostHarness other;
    EXPECT_TRUE (other.processor().load_BankStateInformation (folder.getChildFile ("all.fxb")));
    EXPECT_EQ (other.state().workingBank.bankData, state.workingBank.bankData);
    other.processor().setCurrentProgram (1);
    EXPECT_TRUE (other.processor().load_ProgramStateInformation (folder.getChildFile ("one.fxp")));
    EXPECT_EQ (other.state().workingBank.GetData (1), state.workingBank.GetData (4));

    // A file padded after its chunk loads the chunk.
    auto paddedBank = TempSettingsFolder::read (folder.getChildFile ("all.fxb"));
    paddedBank.append ("\0\0\0\0", 4);
    TempSettingsFolder::write (folder.getChildFile ("padded.fxb"), paddedBank);
    HostHarness third;
    EXPECT_TRUE (third.processor().load_BankStateInformation (folder.getChildFile ("padded.fxb")));
    EXPECT_EQ (third.state().workingBank.bankData, state.workingBank.bankData);

    // Missing and foreign files load nothing, and say so.
    const auto bank = other.state().workingBank.bankData;
    TempSettingsFolder::write (folder.getChildFile ("short.fxb"), juce::MemoryBlock (1000, true));
    EXPECT_FALSE (other.processor().load_BankStateInformation (folder.getChildFile ("missing.fxb")));
    EXPECT_FALSE (other.processor().load_BankStateInformation (folder.getChildFile ("short.fxb")));
    EXPECT_FALSE (other.processor().load_ProgramStateInformation (folder.getChildFile ("all.fxb")));
    EXPECT_FALSE (other.processor().load_BankStateInformation (folder.getChildFile ("one.fxp")));
    EXPECT_EQ (other.state().workingBank.bankData, bank);

    folder.deleteRecursively();
}

TEST (PresetBankFile, CarriesThePluginProgramsFromOneInstanceToTheNext)
{
    HostHarness host;
    const auto file = VelridAudioProcessor::presetBankFile();
    EXPECT_EQ (file.getFileName(), "ZEZ2 Preset bank.fxb");
    EXPECT_EQ (file.getParentDirectory(), SettingsFiles::folder());

    // With no file the plug-in programs are the first factory bank.
    EXPECT_FALSE (file.existsAsFile());
    Bank_Program factory ("factory");
    factory.initializeBank();
    EXPECT_EQ (host.state().workingBank.bankData, factory.bankData);

    markPrograms (host.state());
    const auto marked = host.state().workingBank.bankData;
    host.recreate();

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), (juce::int64) bankChunkBytes);
    EXPECT_EQ (host.state().workingBank.bankData, marked);

    // The file is replaced whole: no temporary file stays beside it.
    host.recreate();
    int presetFiles = 0;
    for (const auto& f : file.getParentDirectory().findChildFiles (juce::File::findFiles, false))
        presetFiles += f.getFileName().startsWith ("ZEZ2 Preset bank") ? 1 : 0;
    EXPECT_EQ (presetFiles, 1);

    // A foreign file gives the factory programs, and the next shut-down
    // writes a whole bank over it.
    host.destroy();
    TempSettingsFolder::write (file, juce::MemoryBlock (5000, true));
    host.recreate();
    EXPECT_EQ (host.state().workingBank.bankData, factory.bankData);
    host.destroy();
    EXPECT_EQ (file.getSize(), (juce::int64) bankChunkBytes);
}
