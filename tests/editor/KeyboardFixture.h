#pragma once

#include "support/SynthLinkFixture.h"

#include <gtest/gtest.h>

#include <vector>

// A controller state with the synthesizer's MIDI in on the virtual output, for
// the keyboard views: what they played reaches the synthesizer (synth()) and
// the host-bound queue (host()).
class KeyboardLink : public ::testing::Test
{
protected:
    using Bytes = std::vector<std::vector<int>>;

    KeyboardLink() { forget(); }

    MidiCntrState& state() { return *link.state; }

    // What left for the synthesizer since the last call.
    Bytes synth() { return link.sentBytes(); }

    // What the host's next block would hold.
    Bytes host()
    {
        // A host's buffer has storage before its first block, as every
        // plug-in wrapper gives it; the queue fills no more than that.
        juce::MidiBuffer block;
        block.ensureSize (4096);
        state().drainHostQueue (block, 0, 512);
        Bytes result;
        for (const auto m : block)
            result.emplace_back (m.data, m.data + m.numBytes);
        return result;
    }

    void forget()
    {
        synth();
        host();
    }

    // clang-format off
    static std::vector<int> noteOn (int channel, int note, int velocity)  { return { 0x90 + channel - 1, note, velocity }; }
    static std::vector<int> noteOff (int channel, int note)               { return { 0x80 + channel - 1, note, 0 }; }
    static std::vector<int> bend (int channel, int value)                 { return { 0xE0 + channel - 1, value & 127, value >> 7 }; }
    static std::vector<int> cc (int channel, int controller, int value)   { return { 0xB0 + channel - 1, controller, value }; }
    // clang-format on

    SynthLink link;
};
