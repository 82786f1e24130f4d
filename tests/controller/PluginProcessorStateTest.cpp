#include "controller/SettingsFiles.h"
#include "support/HostHarness.h"
#include "support/LockRecorder.h"
#include "support/StateRecorders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace
{
    constexpr int programChunkBytes = 2076;
    constexpr int bankChunkBytes = 262168;
    constexpr int hostStateBytes = bankChunkBytes + 28 + 2048;
    // "ZEZ2VelridSwitches", "Version100", then "SEQ PLAY A", "SEQ PLAY B",
    // "EDIT LAYER B": after the program chunk and after the host state.
    constexpr int switchBlockBytes = 18 + 10 + 3;

    // The switches' host parameters and NRPN numbers.
    constexpr int switchHost[3] = { 2, 3, 4 };
    constexpr int switchNrpn[3] = { 164, 2212, 4190 };
    using Switches = std::array<int, 3>;

    Switches switchesOf (VelridAudioProcessor& p)
    {
        Switches values {};
        for (int i = 0; i < 3; ++i)
            values[(size_t) i] = (int) p.getParameter (switchHost[i]);
        return values;
    }

    void setSwitches (VelridAudioProcessor& p, const Switches& values)
    {
        for (int i = 0; i < 3; ++i)
            p.setParameter (switchHost[i], (float) values[(size_t) i]);
    }

    // The NRPN data entries among the messages sent, as (number, value).
    std::vector<std::pair<int, int>> nrpnsOf (const std::vector<VirtualMidiRecord>& sent)
    {
        std::vector<std::pair<int, int>> result;
        int msb = 0, lsb = 0;
        for (const auto& r : sent)
        {
            if (! r.message.isController())
                continue;
            const int cc = r.message.getControllerNumber(), v = r.message.getControllerValue();
            if (cc == 99)
                msb = v;
            else if (cc == 98)
                lsb = v;
            else if (cc == 38)
                result.emplace_back (msb * 128 + lsb, v);
        }
        return result;
    }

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

    setSwitches (proc(), { 1, 0, 1 });

    juce::MemoryBlock program;
    proc().getCurrentProgramStateInformation (program);
    ASSERT_EQ (program.getSize(), (size_t) (programChunkBytes + switchBlockBytes));
    EXPECT_EQ (textAt (program, 0, 18), "ZEZ2VelridSettings");
    EXPECT_EQ (textAt (program, 18, 10), "Version100");
    EXPECT_TRUE (bytesEqual (program, 28, state().workingBank.editBuffer, 0, 2048));
    EXPECT_EQ ((juce::uint8) program[28 + 41], 99);
    EXPECT_EQ (textAt (program, programChunkBytes, 28), "ZEZ2VelridSwitchesVersion100");
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (program.getData()) + programChunkBytes + 28, 3),
               juce::MemoryBlock ("\x01\x00\x01", 3));

    // Taking the program chunk folds the edit into the current plug-in program.
    EXPECT_EQ (state().workingBank.GetData (3), state().workingBank.editBuffer);

    juce::MemoryBlock bank;
    proc().save_BankStateInformation (host.processor().presetBankFile().getSiblingFile ("b.fxb"));
    bank = TempSettingsFolder::read (host.processor().presetBankFile().getSiblingFile ("b.fxb"));
    ASSERT_EQ (bank.getSize(), (size_t) bankChunkBytes);
    EXPECT_EQ (textAt (bank, 0, 14), "ZEZ2VelridBank");
    EXPECT_EQ (textAt (bank, 14, 10), "Version100");
    EXPECT_TRUE (bytesEqual (bank, 24, state().workingBank.bankData, 0, 128 * 2048));

    // The host's state: the bank chunk, then the current program and the
    // edit buffer, then the switches.
    juce::MemoryBlock hostState;
    proc().getStateInformation (hostState);
    ASSERT_EQ (hostState.getSize(), (size_t) (hostStateBytes + switchBlockBytes));
    EXPECT_EQ (std::memcmp (static_cast<const char*> (hostState.getData()) + hostStateBytes,
                            static_cast<const char*> (program.getData()) + programChunkBytes, (size_t) switchBlockBytes),
               0);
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

// "SEQ PLAY A", "SEQ PLAY B" and "EDIT LAYER B" live outside the program
// image; either chunk brings them back, each switch that differs taking the
// road of a host write: stored, shown and sent to the synthesizer.
TEST (StateSwitches, EitherChunkBringsTheSwitchesBack)
{
    const Switches patterns[] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 1 } };

    for (const bool asProgram : { true, false })
    {
        for (const auto& saved : patterns)
        {
            SCOPED_TRACE (testing::Message() << (asProgram ? "program chunk " : "host state ") << saved[0] << saved[1] << saved[2]);
            HostHarness host;
            auto& p = host.processor();
            RecordingView view;
            host.state().addListener (&view);

            setSwitches (p, saved);
            juce::MemoryBlock chunk;
            asProgram ? p.getCurrentProgramStateInformation (chunk) : p.getStateInformation (chunk);

            setSwitches (p, { 1 - saved[0], 1 - saved[1], 1 - saved[2] });
            host.takeSent();
            view.drain (host.state());

            asProgram ? p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize())
                      : p.setStateInformation (chunk.getData(), (int) chunk.getSize());

            EXPECT_EQ (switchesOf (p), saved);
            EXPECT_EQ (nrpnsOf (host.takeSent()),
                       (std::vector<std::pair<int, int>> { { switchNrpn[0], saved[0] }, { switchNrpn[1], saved[1] }, { switchNrpn[2], saved[2] } }));
            EXPECT_EQ (view.drain (host.state()),
                       (std::vector<juce::uint32> { 0x11000000u,
                                                    GuiCode::make (GuiCode::seqPlayA, (juce::uint32) saved[0]),
                                                    GuiCode::make (GuiCode::seqPlayB, (juce::uint32) saved[1]),
                                                    GuiCode::make (GuiCode::editLayerB, (juce::uint32) saved[2]) }));

            // Read again, the state is the one restored, byte for byte.
            juce::MemoryBlock again;
            asProgram ? p.getCurrentProgramStateInformation (again) : p.getStateInformation (again);
            EXPECT_EQ (again, chunk);

            // Restored a second time, nothing differs and nothing is sent.
            asProgram ? p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize())
                      : p.setStateInformation (chunk.getData(), (int) chunk.getSize());
            EXPECT_TRUE (nrpnsOf (host.takeSent()).empty());
            host.state().removeListener (&view);
        }
    }
}

// A program with its arpeggiator on, chosen while layer A's sequencer plays,
// holds both on; restored, the state comes back so, without the exclusion a
// host write of the switch would run.
TEST (StateSwitches, ARestoreBringsTheStateBackAsSavedArpeggiatorIncluded)
{
    HostHarness source;
    auto& model = source.state().programModel;
    const int arp = model.arpOnOffIdA;
    {
        const juce::ScopedLock sl (source.state().stateLock);
        source.state().workingBank.bankData.set (5 * 2048 + arp, 1);
    }
    setSwitches (source.processor(), { 1, 0, 0 });
    source.processor().setCurrentProgram (5);
    ASSERT_EQ (source.state().Program_Param_Get (arp), 1);
    ASSERT_EQ (source.state().seqPlayA.load(), 1);

    for (const bool asProgram : { true, false })
    {
        SCOPED_TRACE (asProgram ? "program chunk" : "host state");
        juce::MemoryBlock chunk;
        asProgram ? source.processor().getCurrentProgramStateInformation (chunk) : source.processor().getStateInformation (chunk);

        HostHarness other;
        auto& p = other.processor();
        other.takeReports();
        asProgram ? p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize())
                  : p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        other.dispatchHop();

        EXPECT_EQ (other.state().Program_Param_Get (arp), 1);
        EXPECT_EQ (other.state().seqPlayA.load(), 1);
        EXPECT_TRUE (other.takeReports().empty());
        juce::MemoryBlock again;
        asProgram ? p.getCurrentProgramStateInformation (again) : p.getStateInformation (again);
        EXPECT_EQ (again, chunk);
    }
}

// A host's restore check: every host parameter set to a random value, the
// state saved before restored, each reads back what was saved. "Bank No."
// and "Program No." (host parameters 0 and 1) choose a program of the
// synthesizer rather than hold a value of the state, and are left out.
TEST (StateSwitches, EveryParameterOfTheStateReadsBackTheSavedValue)
{
    for (const bool asProgram : { true, false })
    {
        SCOPED_TRACE (asProgram ? "program chunk" : "host state");
        HostHarness host;
        auto& p = host.processor();
        const int count = p.getNumParameters();
        ASSERT_EQ (count, 417);
        juce::Random random (asProgram ? 17 : 29);

        for (int h = 2; h < count; ++h)
            p.setParameter (h, random.nextFloat());
        std::vector<float> saved;
        for (int h = 0; h < count; ++h)
            saved.push_back (p.getParameter (h));
        juce::MemoryBlock chunk;
        asProgram ? p.getCurrentProgramStateInformation (chunk) : p.getStateInformation (chunk);

        for (int seed = 0; seed < 3; ++seed)
        {
            for (int h = 2; h < count; ++h)
                p.setParameter (h, random.nextFloat());
            asProgram ? p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize())
                      : p.setStateInformation (chunk.getData(), (int) chunk.getSize());

            for (int h = 2; h < count; ++h)
                EXPECT_FLOAT_EQ (p.getParameter (h), saved[(size_t) h]) << p.getParameterName (h);

            juce::MemoryBlock again;
            asProgram ? p.getCurrentProgramStateInformation (again) : p.getStateInformation (again);
            EXPECT_EQ (again, chunk);
        }
    }
}

// A chunk without the block (as every chunk saved before the switches were
// carried), or with a block that is cut, mistagged or out of range, is taken
// as it was before: the switches stay as they are.
TEST (StateSwitches, ABlockThatIsMissingOrNotUnderstoodLeavesTheSwitches)
{
    HostHarness source;
    markPrograms (source.state());
    source.processor().setCurrentProgram (6);
    setSwitches (source.processor(), { 0, 0, 1 });
    juce::MemoryBlock program, hostState;
    source.processor().getCurrentProgramStateInformation (program);
    source.processor().getStateInformation (hostState);
    const auto savedEdit = source.state().workingBank.editBuffer;

    const auto cut = [] (const juce::MemoryBlock& b, size_t n) { return juce::MemoryBlock (b.getData(), n); };
    const auto with = [] (juce::MemoryBlock b, size_t at, juce::uint8 value) { b[at] = (char) value; return b; };
    constexpr size_t p = programChunkBytes, h = hostStateBytes, values = 28;

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        bool asProgram;
    };
    const std::vector<Case> cases = {
        // clang-format off
        { "program chunk without the block",     cut (program, p),                              true },
        { "host state without the block",        cut (hostState, h),                            false },
        { "program block cut by a byte",         cut (program, p + switchBlockBytes - 1),       true },
        { "host block cut to its tag",           cut (hostState, h + 18),                       false },
        { "program block mistagged",             with (program, p + 3, 'x'),                    true },
        { "host block mistagged",                with (hostState, h + 17, 'x'),                 false },
        { "SEQ PLAY A of 2",                     with (program, p + values, 2),                 true },
        { "SEQ PLAY B of 255",                   with (hostState, h + values + 1, 0xFF),        false },
        { "EDIT LAYER B of 128",                 with (program, p + values + 2, 0x80),          true },
        { "a whole block after a cut trailer",   with (hostState, bankChunkBytes + 3, 'x'),     false },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostHarness other;
        auto& proc = other.processor();
        setSwitches (proc, { 1, 1, 0 });
        other.takeSent();

        c.asProgram ? proc.setCurrentProgramStateInformation (c.data.getData(), (int) c.data.getSize())
                    : proc.setStateInformation (c.data.getData(), (int) c.data.getSize());

        EXPECT_EQ (switchesOf (proc), (Switches { 1, 1, 0 }));
        EXPECT_TRUE (nrpnsOf (other.takeSent()).empty());

        // The rest of the chunk was taken as ever.
        const bool trailerTaken = c.asProgram || std::memcmp (static_cast<const char*> (c.data.getData()) + bankChunkBytes, "ZEZ2VelridEdit", 14) == 0;
        EXPECT_EQ (other.state().workingBank.editBuffer == savedEdit, trailerTaken);
        EXPECT_EQ (other.state().workingBank.bankData == source.state().workingBank.bankData, ! c.asProgram);
    }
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

    // A program file saved before the switches were carried loads the
    // program and leaves them; one with the block brings them back. A bank
    // file that holds a whole host state, block and all, loads its bank.
    setSwitches (proc, { 1, 0, 1 });
    proc.save_ProgramStateInformation (folder.getChildFile ("switches.fxp"));
    juce::MemoryBlock hostState;
    proc.getStateInformation (hostState);
    TempSettingsFolder::write (folder.getChildFile ("state.fxb"), hostState);
    TempSettingsFolder::write (folder.getChildFile ("old.fxp"), juce::MemoryBlock (chunk.getData(), (size_t) programChunkBytes));
    {
        HostHarness fourth;
        auto& p = fourth.processor();
        EXPECT_TRUE (p.load_ProgramStateInformation (folder.getChildFile ("old.fxp")));
        EXPECT_EQ (fourth.state().workingBank.editBuffer, state.workingBank.GetData (4));
        EXPECT_EQ (switchesOf (p), (Switches { 0, 0, 0 }));
        EXPECT_TRUE (p.load_ProgramStateInformation (folder.getChildFile ("switches.fxp")));
        EXPECT_EQ (switchesOf (p), (Switches { 1, 0, 1 }));
        EXPECT_TRUE (p.load_BankStateInformation (folder.getChildFile ("state.fxb")));
        EXPECT_EQ (fourth.state().workingBank.bankData, state.workingBank.bankData);
    }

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

    // A file that holds a whole host state, switch block and all, is read
    // for its bank chunk.
    {
        const juce::ScopedLock sl (host.state().stateLock);
        host.state().workingBank.bankData.set (7 * 2048 + 100, 0x5A);
    }
    setSwitches (host.processor(), { 1, 1, 1 });
    juce::MemoryBlock hostState;
    host.processor().getStateInformation (hostState);
    const auto withState = host.state().workingBank.bankData;
    host.destroy();
    TempSettingsFolder::write (file, hostState);
    host.recreate();
    EXPECT_EQ (host.state().workingBank.bankData, withState);
    EXPECT_EQ (switchesOf (host.processor()), (Switches { 0, 0, 0 }));

    // A foreign file gives the factory programs. A shut-down that changed
    // none leaves it as it is; one that changed a program keeps it aside and
    // writes a whole bank.
    host.destroy();
    const juce::MemoryBlock foreign (5000, true);
    TempSettingsFolder::write (file, foreign);
    host.recreate();
    EXPECT_EQ (host.state().workingBank.bankData, factory.bankData);
    host.destroy();
    EXPECT_EQ (TempSettingsFolder::read (file), foreign);

    host.recreate();
    host.processor().changeProgramName (9, "Kept Apart");
    host.destroy();
    EXPECT_EQ (file.getSize(), (juce::int64) bankChunkBytes);
    EXPECT_EQ (TempSettingsFolder::read (SettingsFiles::refusedCopyOf (file)), foreign);
}
