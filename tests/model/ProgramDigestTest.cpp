// A slot's digest stands for its bytes when an instance tells which programs
// it changed: any change that a musician's edit makes must change it.
#include "model/ProgramDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    std::vector<juce::uint8> slotOf (size_t size)
    {
        std::vector<juce::uint8> bytes (size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (juce::uint8) ((i * 37 + 11) & 0x7F);
        return bytes;
    }
}

TEST (ProgramDigest, EveryChangeOfOneByteOrTheOrderOfTheWordsChangesIt)
{
    // A whole program slot, and a length with bytes after its last word.
    for (const size_t size : { (size_t) 2048, (size_t) 13 })
    {
        SCOPED_TRACE (size);
        auto bytes = slotOf (size);
        const auto original = ProgramDigest::of (bytes.data(), size);
        EXPECT_EQ (ProgramDigest::of (bytes.data(), size), original);

        int unchanged = 0;
        for (size_t i = 0; i < size; ++i)
        {
            for (const int delta : { 1, 0x40, 0x80, 0xFF })
            {
                const auto kept = bytes[i];
                bytes[i] = (juce::uint8) (kept + delta);
                unchanged += ProgramDigest::of (bytes.data(), size) == original ? 1 : 0;
                bytes[i] = kept;
            }
        }
        EXPECT_EQ (unchanged, 0);

        // The same words in another order: the first two swapped.
        if (size >= 16)
        {
            std::swap_ranges (bytes.begin(), bytes.begin() + 8, bytes.begin() + 8);
            EXPECT_NE (ProgramDigest::of (bytes.data(), size), original);
        }
    }

    // A slot cut short, even where the missing bytes were zero.
    const std::vector<juce::uint8> zeros (2048, 0);
    EXPECT_NE (ProgramDigest::of (zeros.data(), 2048), ProgramDigest::of (zeros.data(), 2047));
}
