#include "ObjProgramClass.h"

namespace
{
    // Both maps hold layer A only: layer B's numbers are layer A's plus 2048,
    // which the MIDI link adds and removes itself.
    constexpr int mapSize = 2200;
    constexpr int layerBytes = 1024;

    struct Single
    {
        int byte;
        int number;
    };

    // Bytes whose numbers follow no run. Byte 0 is the one byte whose number
    // is 0 and that is still sent and received.
    constexpr Single singles[] = {
        // clang-format off
        { 0,   0 },    // oscillator 1 frequency
        { 1,   5 },    // oscillator 2 frequency
        { 2,   1 },    // oscillator 1 fine tune
        { 3,   6 },    // oscillator 2 fine tune
        { 4,   2 },    // oscillator 1 shape
        { 5,   7 },    // oscillator 2 shape
        { 6,   102 },  // oscillator 1 shape modulation
        { 7,   103 },  // oscillator 2 shape modulation
        { 8,   3 },    // oscillator 1 glide rate
        { 9,   8 },    // oscillator 2 glide rate
        { 10,  4 },    // oscillator 1 keyboard switch
        { 11,  9 },    // oscillator 2 keyboard switch
        { 12,  99 },   // oscillator 1 note reset
        { 13,  104 },  // oscillator 2 note reset
        { 14,  13 },   // oscillator mix
        { 15,  110 },  // sub-oscillator level
        { 16,  14 },   // noise level
        { 17,  10 },   // oscillator sync
        { 18,  11 },   // glide mode
        { 19,  111 },  // glide on/off
        { 20,  113 },  // pitch-bend range
        { 21,  12 },   // oscillator slop
        { 22,  15 },   // filter cutoff
        { 23,  16 },   // filter resonance
        { 24,  17 },   // filter key amount
        { 25,  18 },   // filter audio modulation
        { 26,  19 },   // filter 4-pole switch
        { 27,  98 },   // VCA level
        { 28,  29 },   // voice volume
        { 29,  28 },   // pan spread
        { 30,  57 },   // auxiliary envelope destination
        { 31,  97 },   // auxiliary envelope repeat
        { 115, 154 },  // effect type
        { 116, 153 },  // effect on/off
        { 117, 155 },  // effect mix
        { 118, 156 },  // effect parameter 1
        { 119, 157 },  // effect parameter 2
        { 120, 158 },  // effect clock sync
        { 121, 159 },  // effect sync rate
        { 122, 170 },  // key mode
        { 123, 168 },  // unison on/off
        { 124, 169 },  // unison mode
        { 130, 179 },  // tempo
        { 131, 175 },  // clock divide
        { 132, 173 },  // arpeggiator mode
        { 133, 174 },  // arpeggiator octaves
        { 134, 177 },  // arpeggiator repeats
        { 135, 162 },  // arpeggiator relatch
        { 136, 172 },  // arpeggiator on/off
        { 138, 182 },  // sequencer mode
        { 139, 183 },  // sequencer type
        { 208, 167 },  // detune
        { 209, 114 },  // pan mode
        { 231, 163 },  // A-B mode
        { 232, 171 },  // split point
        // clang-format on
    };

    // Runs of bytes whose numbers advance in even steps: byte
    // firstByte + i * byteStep has number firstNumber + i * numberStep.
    struct Run
    {
        int firstByte;
        int count;
        int byteStep;
        int firstNumber;
        int numberStep;
    };

    constexpr Run runs[] = {
        // clang-format off
        // The three envelopes lie interleaved, stage by stage; each has its
        // seven stages on consecutive numbers.
        { 32,  7,   3, 20,  1 },   // filter envelope
        { 33,  7,   3, 30,  1 },   // amplifier envelope
        { 34,  7,   3, 58,  1 },   // auxiliary envelope

        // The LFOs lie by attribute, four bytes per attribute; each LFO has its
        // frequency, shape, amount, destination and clock sync on consecutive
        // numbers, its key sync apart.
        { 53,  4,   1, 37,  5 },   // frequency
        { 57,  4,   1, 38,  5 },   // shape
        { 61,  4,   1, 39,  5 },   // amount
        { 65,  4,   1, 40,  5 },   // destination
        { 69,  4,   1, 41,  5 },   // clock sync
        { 73,  4,   1, 105, 1 },   // key sync

        // The eight modulation slots lie by attribute; each slot has source,
        // amount and destination on consecutive numbers.
        { 77,  8,   1, 65,  3 },   // sources
        { 85,  8,   1, 66,  3 },   // amounts
        { 93,  8,   1, 67,  3 },   // destinations

        { 101, 10,  1, 116, 1 },   // controller amounts and destinations
        { 111, 4,   1, 184, 1 },   // gated-sequencer track destinations
        { 140, 64,  1, 192, 1 },   // gated-sequencer steps
        { 235, 20,  1, 471, 1 },   // name characters
        { 256, 768, 1, 276, 1 },   // polyphonic-sequencer data
        // clang-format on
    };

    // Every other byte (125..129, 137, 204..207, 210..230, 233, the category
    // 234 and 255) has the number 0 and is never sent.
}

void ObjProgramClass::Set_NRPN_PAMP()
{
    nrpnOfParam.clear();
    paramOfNrpn.clear();
    nrpnOfParam.insertMultiple (0, 0, mapSize);
    paramOfNrpn.insertMultiple (0, 0, mapSize);

    for (const auto& single : singles)
        nrpnOfParam.set (single.byte, (juce::uint16) single.number);

    for (const auto& run : runs)
        for (int i = 0; i < run.count; ++i)
            nrpnOfParam.set (run.firstByte + i * run.byteStep,
                             (juce::uint16) (run.firstNumber + i * run.numberStep));

    // The reverse map, walked in byte order. The name characters share their
    // numbers 471..490 with the polyphonic sequencer's bytes 451..470; those
    // bytes come later, so a received number reaches the sequencer's byte.
    for (int byte = 0; byte < layerBytes; ++byte)
    {
        const int number = nrpnOfParam[byte];

        if ((number != 0 || byte == 0) && number < mapSize)
            paramOfNrpn.set (number, (juce::uint16) byte);
    }
}
