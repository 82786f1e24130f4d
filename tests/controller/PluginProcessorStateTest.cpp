#include "support/HostHarness.h"
#include "support/StateRecorders.h"

#include <gtest/gtest.h>

#include <cstring>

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
        MidiCntrState& state()        { return host.state(); }
        VelridAudioProcessor& proc()  { return host.processor(); }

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

TEST_F (StateChunks, ChunksThatAreNotExactlyTheirFormatChangeNothing)
{
    juce::MemoryBlock program, hostState;
    proc().getCurrentProgramStateInformation (program);
    proc().getStateInformation (hostState);

    const auto cut = [] (const juce::MemoryBlock& b, size_t n) { return juce::MemoryBlock (b.getData(), juce::jmin (n, b.getSize())); };
    const auto longer = [] (juce::MemoryBlock b) { b.append ("x", 1); return b; };
    const auto retagged = [] (juce::MemoryBlock b, size_t at) { b[at] = 'Q'; return b; };

    struct Case { const char* what; juce::MemoryBlock data; bool asProgram; };
    const std::vector<Case> cases = {
        { "program of 2000 bytes", cut (program, 2000), true },
        { "program one byte long", longer (program), true },
        { "program without its tag", retagged (program, 0), true },
        { "empty program", {}, true },
        { "bank too short", cut (hostState, bankChunkBytes - 1), false },
        { "bank between the formats", cut (hostState, bankChunkBytes + 100), false },
        { "state one byte long", longer (hostState), false },
        { "bank without its tag", retagged (hostState, 5), false },
        { "trailer without its tag", retagged (hostState, bankChunkBytes + 2), false },
        { "trailer program out of range", retagged (hostState, bankChunkBytes + 24), false },
        { "a program chunk as the state", program, false },
    };

    markPrograms (state());
    state().Program_Param_Set (60, 5);
    const auto bank = state().workingBank.bankData;
    const auto edit = state().workingBank.editBuffer;

    for (const auto& c : cases)
    {
        if (c.asProgram)
        {
            EXPECT_FALSE (proc().setProgramChunk (c.data.getData(), (int) c.data.getSize())) << c.what;
            proc().setCurrentProgramStateInformation (c.data.getData(), (int) c.data.getSize());
        }
        else
        {
            EXPECT_FALSE (proc().setHostState (c.data.getData(), (int) c.data.getSize())) << c.what;
            proc().setStateInformation (c.data.getData(), (int) c.data.getSize());
        }

        EXPECT_EQ (state().workingBank.bankData, bank) << c.what;
        EXPECT_EQ (state().workingBank.editBuffer, edit) << c.what;
    }

    proc().setStateInformation (nullptr, bankChunkBytes);
    EXPECT_EQ (state().workingBank.bankData, bank);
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
