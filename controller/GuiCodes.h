#pragma once

#include <juce_core/juce_core.h>

// GUI notification codes: 32-bit words that the controller state queues for
// its views. Bits 20 to 31 hold the type; a view dispatches on
// (code >> 20) & 0xFF0, so for a channel message the low four bits of the type
// carry the channel (the type is then exactly the MIDI status byte). Below the
// type a code holds at most two values, each in a field of its own; every
// value is masked to its field, so no value can reach the next field or the
// type, whatever its size.
namespace GuiCode
{
    enum Type : juce::uint32
    {
        // clang-format off
        noteOff          = 0x080,
        noteOn           = 0x090,
        controller       = 0x0B0,
        programChange    = 0x0C0,
        pitchBend        = 0x0E0,
        parameter        = 0x100,
        newProgram       = 0x110,
        onLine           = 0x120,
        offLine          = 0x130,
        transferEnd      = 0x160,
        transferProgress = 0x170,
        bankStoreChanged = 0x190,
        channelChanged   = 0x1E0,
        seqPlayA         = 0x200,
        seqPlayB         = 0x210,
        editLayerB       = 0x220,
        globalSetting    = 0x300
        // clang-format on
    };

    // The two value fields of one type: the first value at firstShift masked by
    // firstMask, the second at bit 0 masked by secondMask. A code with one value
    // has it in the second field.
    struct Layout
    {
        Type type;
        int firstShift;
        juce::uint32 firstMask;
        juce::uint32 secondMask;
    };

    constexpr Layout layouts[] = {
        // clang-format off
        { noteOff,          0, 0x000, 0x7F   },  // note
        { noteOn,           7, 0x07F, 0x7F   },  // note, velocity
        { controller,       7, 0x07F, 0x7F   },  // controller, value
        { programChange,    0, 0x000, 0x7F   },  // program
        { pitchBend,        0, 0x000, 0x3FFF },  // 14-bit bend value
        { parameter,        8, 0x7FF, 0xFF   },  // parameter index 0..2047, value
        { newProgram,       0, 0x000, 0x00   },
        { onLine,           0, 0x000, 0x00   },
        { offLine,          0, 0x000, 0x00   },
        { transferEnd,      0, 0x000, 0x00   },
        { transferProgress, 8, 0x0FF, 0xFF   },  // bank, program
        { bankStoreChanged, 0, 0x000, 0x00   },
        { channelChanged,   0, 0x000, 0x00   },
        { seqPlayA,         0, 0x000, 0x7F   },  // switch value
        { seqPlayB,         0, 0x000, 0x7F   },
        { editLayerB,       0, 0x000, 0x7F   },
        { globalSetting,    8, 0x0FF, 0xFF   },  // global-block position, value
        // clang-format on
    };

    // The layout of a type; an unknown type has no value fields.
    constexpr Layout layoutOf (juce::uint32 type)
    {
        for (const auto& l : layouts)
            if (l.type == (type & 0xFF0))
                return l;

        return { (Type) (type & 0xFF0), 0, 0, 0 };
    }

    constexpr juce::uint32 typeOf (juce::uint32 code) { return (code >> 20) & 0xFF0; }

    constexpr juce::uint32 make (Type type, juce::uint32 first, juce::uint32 second)
    {
        const auto l = layoutOf (type);
        return ((juce::uint32) type << 20) | ((first & l.firstMask) << l.firstShift) | (second & l.secondMask);
    }

    constexpr juce::uint32 make (Type type, juce::uint32 value = 0) { return make (type, 0, value); }

    // A channel message's code; channel 1 to 16 goes into the type's low nibble.
    constexpr juce::uint32 makeChannel (Type type, int channel, juce::uint32 first, juce::uint32 second)
    {
        return make (type, first, second) | ((juce::uint32) ((channel - 1) & 0x0F) << 20);
    }

    constexpr juce::uint32 firstValue (juce::uint32 code)
    {
        const auto l = layoutOf (typeOf (code));
        return (code >> l.firstShift) & l.firstMask;
    }

    constexpr juce::uint32 secondValue (juce::uint32 code) { return code & layoutOf (typeOf (code)).secondMask; }

    constexpr int channelOf (juce::uint32 code) { return (int) ((code >> 20) & 0x0F) + 1; }
}
