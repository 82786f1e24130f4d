#pragma once

// The input of the MIDI-port targets: a run of pieces, each handed to a
// virtual input the way a device driver hands them over.
//   byte 0       switches: bit 0 synthesizer-to-host thru, bit 1 program-change
//                automation
//   then pieces, each a head byte h and what it names:
//     h >> 6 == 0  raw bytes, parsed as a driver parses them (running status,
//                  real-time bytes inside messages, System Exclusive across
//                  pieces); h & 63 bytes, 0 meaning the rest of the input
//     h >> 6 == 1  the same, cut into chunks of (next byte + 1) bytes, as a
//                  long System Exclusive message arrives
//     h >> 6 == 2  one whole message of (h & 63) + 1 bytes, as it stands
//     h >> 6 == 3  the message thread's turn (hop, gestures, output); the
//                  clock moves on (h & 63) * 10 ms
// Every run ends with a turn.

#include "fuzz/PluginFixture.h"

namespace fuzz
{
    enum : uint8_t
    {
        thruToHostSwitch = 1,
        pcAutomationSwitch = 2
    };

    inline void applySwitches (LivePlugin& plugin, uint8_t switches)
    {
        auto& s = plugin.state();
        s.thruInToHost = (switches & thruToHostSwitch) != 0;
        s.pcAutomation = (switches & pcAutomationSwitch) != 0;
    }

    // A fresh stream on one of the plug-in's inputs: the plug-in as it started
    // (the bank store too when asked), the stream's switches, and a one-byte
    // system message that ends whatever an earlier input left unfinished in
    // the driver's parser and in the dispatch.
    inline void startStream (LivePlugin& plugin, VirtualMidiInputDevice& input, uint8_t switches, bool restoreBanks)
    {
        plugin.reset (restoreBanks);
        applySwitches (plugin, switches);
        const uint8_t tuneRequest = 0xF6;
        input.injectBytes (&tuneRequest, 1);
    }

    // True when the bytes may hold one of the synthesizer's program dumps
    // (F0 01 2F 02 in order, real-time bytes between them ignored), which
    // writes a slot of the bank store.
    inline bool mayHoldProgramDump (const uint8_t* data, size_t size)
    {
        static constexpr uint8_t head[] = { 0xF0, 0x01, 0x2F, 0x02 };
        size_t matched = 0;
        for (size_t i = 0; i < size && matched < 4; ++i)
            if (data[i] == head[matched])
                ++matched;
        return matched == 4;
    }

    template <typename Turn>
    void feed (VirtualMidiInputDevice& input, const uint8_t* data, size_t size, Turn&& turn)
    {
        size_t i = 0;
        while (i < size)
        {
            const uint8_t h = data[i++];
            const int kind = h >> 6;
            const int field = h & 63;

            if (kind == 3)
            {
                turn (field * 10.0);
                continue;
            }

            int piece = 0;
            if (kind == 1)
            {
                if (i >= size)
                    break;
                piece = data[i++] + 1;
            }

            const size_t left = size - i;
            size_t count = kind == 2 ? (size_t) field + 1 : (field == 0 ? left : (size_t) field);
            count = juce::jmin (count, left);
            if (count == 0)
                break;

            const auto* bytes = data + i;
            i += count;

            if (kind == 0)
                input.injectBytes (bytes, (int) count);
            else if (kind == 1)
                input.injectSysexInPieces (bytes, (int) count, piece);
            else
                input.injectMessage (juce::MidiMessage (bytes, (int) count, Clock::nowMs() * 0.001));
        }

        turn (0.0);
    }
}
