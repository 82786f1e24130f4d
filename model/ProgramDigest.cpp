#include "ProgramDigest.h"

#include <cstring>

namespace
{
    constexpr juce::uint64 prime1 = 0x9E3779B185EBCA87ull;
    constexpr juce::uint64 prime2 = 0xC2B2AE3D27D4EB4Full;
    constexpr juce::uint64 prime3 = 0x165667B19E3779F9ull;

    constexpr juce::uint64 rotateLeft (juce::uint64 x, int bits) noexcept
    {
        return (x << bits) | (x >> (64 - bits));
    }

    // Odd multipliers and a rotation: one-to-one in the word.
    constexpr juce::uint64 spread (juce::uint64 word) noexcept
    {
        return rotateLeft (word * prime2, 31) * prime1;
    }

    // An exclusive or, a rotation, an odd multiplier and an addition: one to
    // one in the state.
    constexpr juce::uint64 mixIn (juce::uint64 state, juce::uint64 word) noexcept
    {
        return rotateLeft (state ^ spread (word), 27) * prime1 + prime3;
    }
}

ProgramDigest::Digest ProgramDigest::of (const juce::uint8* bytes, size_t count) noexcept
{
    juce::uint64 state = prime3 ^ ((juce::uint64) count * prime1);

    size_t at = 0;
    for (; at + 8 <= count; at += 8)
    {
        juce::uint64 word;
        std::memcpy (&word, bytes + at, 8);
        state = mixIn (state, word);
    }

    if (at < count)
    {
        juce::uint64 word = 0;
        std::memcpy (&word, bytes + at, count - at);
        state = mixIn (state, word);
    }

    // Every bit of the state reaches every bit of the digest.
    state ^= state >> 33;
    state *= prime2;
    state ^= state >> 29;
    state *= prime3;
    return state ^ (state >> 32);
}
