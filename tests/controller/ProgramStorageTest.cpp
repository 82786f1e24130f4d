/*
 * Takes state chunks from a running processor, notes where the program bank and the edit buffer
 * start in memory, then runs one loading route after another and compares both addresses after
 * each. A route that swapped in a fresh allocation would leave a view reading the old one, and the
 * failure message names that route. The chunks must be captured first because some routes feed
 * them back in.
 */
#include "support/HostHarness.h"

#include <gtest/gtest.h>

#include <functional>

// The views read single bytes of the plug-in programs and of the edit buffer
// without a lock, so every way a program reaches them writes into the storage
// that the start-up fill took, never into a fresh one.
TEST (ProgramStorage, PluginProgramsAndEditBufferKeepTheirAddressesThroughEveryLoad)
{
    HostHarness host;
    auto& proc = host.processor();
    auto& state = host.state();

    juce::MemoryBlock hostState, programChunk;
    proc.setCurrentProgram (5);
    proc.getStateInformation (hostState);
    proc.getCurrentProgramStateInformation (programChunk);
    // Copies just the first 262168 bytes, so setStateInformation is given a block cut to that size
    // as well as the full host state, which must hold at least that many.
    const auto bankChunk = juce::MemoryBlock (hostState.getData(), 262168);

    const auto* programs = state.workingBank.bankData.begin();
    const auto* edit = state.workingBank.editBuffer.begin();
    const auto fxb = VelridAudioProcessor::presetBankFile().getSiblingFile ("storage.fxb");
    const auto fxp = VelridAudioProcessor::presetBankFile().getSiblingFile ("storage.fxp");

    constexpr bool gui = true, toSynth = true, toHost = true;
    constexpr bool store = true, toBank = true, unread = MidiCntrState::unreadFlag, updateGui = true;
    // The lambdas capture by reference and run in the loop below, so the addresses above are taken
    // before the first load. Each load starts from the state its predecessor left.
    const std::pair<const char*, std::function<void()>> loads[] = {
        // clang-format off
        { "setCurrentProgram",     [&] { proc.setCurrentProgram (17); } },
        { "host program change",   [&] { host.runBlock (midiOf ({ { juce::MidiMessage::programChange (1, 9), 0 } })); } },
        { "host bank select",      [&] { host.runBlock (midiOf ({ { juce::MidiMessage::controllerEvent (1, 32, 6), 0 } })); } },
        { "store selection",       [&] { state.PROGRAM_MESSAGE (2 * 128 + 40, gui, ! toSynth, ! toHost); } },
        { "host state",            [&] { proc.setStateInformation (hostState.getData(), (int) hostState.getSize()); } },
        { "plain bank chunk",      [&] { proc.setStateInformation (bankChunk.getData(), (int) bankChunk.getSize()); } },
        { "program chunk",         [&] { proc.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize()); } },
        { "program file",          [&] { proc.save_ProgramStateInformation (fxp); proc.load_ProgramStateInformation (fxp); } },
        { "bank file",             [&] { proc.save_BankStateInformation (fxb); proc.load_BankStateInformation (fxb); } },
        { "rename current",        [&] { proc.changeProgramName (17, "Same Place"); } },
        { "edit into synthesizer", [&] { state.SEND_PROGRAM (store, ! toBank, 0, 0, state.workingBank.GetData (3), unread, unread, updateGui); } },
        // clang-format on
    };

    for (const auto& [name, load] : loads)
    {
        load();
        EXPECT_EQ (state.workingBank.bankData.begin(), programs) << name;
        EXPECT_EQ (state.workingBank.editBuffer.begin(), edit) << name;
        // An unchanged address would also pass if the buffer had been resized in place, so its
        // length is checked too.
        EXPECT_EQ (state.workingBank.editBuffer.size(), 2048) << name;
    }

    // And the program shown is the one asked for.
    proc.setCurrentProgram (33);
    EXPECT_EQ (state.workingBank.Patch_Get(), state.workingBank.GetData (33));
}
