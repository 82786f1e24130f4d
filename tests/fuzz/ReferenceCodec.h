#pragma once

// A second, deliberately plain reading of the synthesizer's dumps, written step
// by step from the format's description (work copy with five zero bytes
// appended, header flips taken from the top), against which the fuzz targets
// compare the model's decoder.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <vector>

namespace fuzz
{
    constexpr int referenceImageBytes = 2048;
    constexpr juce::uint8 referenceProgramDump = 0x02, referenceEditDump = 0x03;

    // A whole program dump (2346 bytes) or edit-buffer dump (2344 bytes) of this
    // synthesizer: F0, maker 01, device 2F, the type, and F7 at its end.
    inline bool referenceIsDump (const juce::uint8* bytes, int length, juce::uint8 type)
    {
        const int expected = type == referenceProgramDump ? 2346 : 2344;
        return length == expected && bytes[0] == 0xF0 && bytes[1] == 0x01 && bytes[2] == 0x2F
               && bytes[3] == type && bytes[length - 1] == 0xF7;
    }

    inline std::array<juce::uint8, referenceImageBytes> referenceUnpack (const juce::uint8* packed, int length)
    {
        std::vector<juce::uint8> work (packed, packed + length);
        work.resize ((size_t) length + 5, 0);

        // Only the groups that land inside the image matter; the rest are not decoded.
        std::array<juce::uint8, referenceImageBytes + 7> out {};
        for (int g = 0; 8 * g + 2 < length && 7 * g < referenceImageBytes; ++g)
        {
            juce::uint8* data = out.data() + 7 * g;
            for (int i = 0; i < 7; ++i)
                data[i] = work[(size_t) (8 * g + 1 + i)];

            int h = work[(size_t) (8 * g)];
            if (h > 63)
            {
                data[6] ^= 0x80;
                h -= 64;
            }
            if (h >= 32)
            {
                data[5] ^= 0x80;
                h -= 32;
            }
            if (h >= 16)
            {
                data[4] ^= 0x80;
                h -= 16;
            }
            if (h >= 8)
            {
                data[3] ^= 0x80;
                h -= 8;
            }
            if (h >= 4)
            {
                data[2] ^= 0x80;
                h -= 4;
            }
            if (h >= 2)
            {
                data[1] ^= 0x80;
                h -= 2;
            }
            if (h != 0)
                data[0] ^= 0x80;
        }

        std::array<juce::uint8, referenceImageBytes> image {};
        std::copy (out.begin(), out.begin() + referenceImageBytes, image.begin());
        return image;
    }
}
