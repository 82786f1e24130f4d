#pragma once

// Shared by the fuzz targets: the check that stops a run when something that
// must hold after the fuzzed call does not, and the helpers that turn libFuzzer's
// input into the byte arrays the model takes.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Stops the run with a message; libFuzzer then saves the input that did it.
#define FUZZ_CHECK(condition)                                                             \
    do                                                                                    \
    {                                                                                     \
        if (! (condition))                                                                \
        {                                                                                 \
            std::fprintf (stderr, "FUZZ_CHECK failed at %s:%d: %s\n", __FILE__, __LINE__, \
                          #condition);                                                    \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)

namespace fuzz
{
    inline juce::Array<juce::uint8> bytesOf (const uint8_t* data, size_t size)
    {
        return juce::Array<juce::uint8> (data, (int) size);
    }

    inline juce::Array<juce::uint8> slice (const juce::Array<juce::uint8>& bytes, int start, int count)
    {
        return juce::Array<juce::uint8> (bytes.begin() + start, count);
    }

    inline bool sameBytes (const juce::Array<juce::uint8>& a, const juce::uint8* b, int count)
    {
        return a.size() == count && (count == 0 || std::memcmp (a.begin(), b, (size_t) count) == 0);
    }

    inline bool sameBytes (const juce::Array<juce::uint8>& a, const juce::Array<juce::uint8>& b)
    {
        return sameBytes (a, b.begin(), b.size());
    }
}
