#pragma once

#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"
#include "platform/Clock.h"
#include "platform/VirtualMidiDevices.h"
#include "support/SimulatedSynth.h"
#include "support/StateRecorders.h"
#include "support/TempSettingsFolder.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

// A controller state wired to the simulated synthesizer over the virtual MIDI
// devices, as the settings file of a user with one synthesizer and one
// controller keyboard would open them: the synthesizer's MIDI out is input 1,
// the controller keyboard input 2, the synthesizer's MIDI in output 1.
//
// The test thread stands for the message thread: hop() runs the hop's
// consumer, codes() drains the GUI queue into a recording view.
struct SynthLink
{
    explicit SynthLink (bool frozenClock = true)
    {
        if (frozenClock)
            clock = std::make_unique<ScopedTestClock> (1000.0);

        auto settings = defaultSettingsBlock();
        settings[SettingsFiles::synthInputByte] = 1;
        settings[SettingsFiles::outputByte] = 1;
        settings[SettingsFiles::controllerInputByte] = 2;
        TempSettingsFolder::write (folder.settingsFile(), settings);

        state = std::make_unique<MidiCntrState>();
        state->cableList.addListener (&cable);
        state->addListener (&view);
    }

    ~SynthLink()
    {
        state->removeListener (&view);
        state.reset();
    }

    // The synthesizer hears what the plug-in sent so far and answers.
    int hear() { return synth.process(); }

    // Runs the hop's consumer and returns what reached the host.
    std::vector<RecordingCable::Pair> hop()
    {
        state->processHopPairs();
        return cable.takeReported();
    }

    std::vector<juce::uint32> codes() { return view.drain (*state); }

    // Every message the plug-in handed to the synthesizer's MIDI in since the
    // last call, as bytes.
    std::vector<std::vector<int>> sentBytes()
    {
        std::vector<std::vector<int>> result;
        for (const auto& r : synthIn.sent())
            result.emplace_back (r.message.getRawData(), r.message.getRawData() + r.message.getRawDataSize());
        synthIn.clearLogs();
        return result;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<ScopedTestClock> clock;
    TempSettingsFolder folder;
    ScopedVirtualMidiDevices devices;
    VirtualMidiInputDevice& synthOut = devices->addInput ("ZEZ2 Out");
    VirtualMidiInputDevice& keyboard = devices->addInput ("Keyboard");
    VirtualMidiOutputDevice& synthIn = devices->addOutput ("ZEZ2 In");
    SimulatedSynth synth { synthOut, synthIn };
    RecordingCable cable;
    RecordingView view;
    std::unique_ptr<MidiCntrState> state;
};

namespace LinkCodes
{
    constexpr juce::uint32 param (int id, int value) { return 0x10000000u + ((juce::uint32) id << 8) + (juce::uint32) value; }
    constexpr juce::uint32 newProgram = 0x11000000u;
    constexpr juce::uint32 onLine = 0x12000000u;
    constexpr juce::uint32 offLine = 0x13000000u;
    constexpr juce::uint32 transferEnd = 0x16000000u;
    constexpr juce::uint32 progress (int bank, int program) { return 0x17000000u + ((juce::uint32) bank << 8) + (juce::uint32) program; }
    constexpr juce::uint32 bankStore = 0x19000000u;
    constexpr juce::uint32 channel = 0x1E000000u;
}
