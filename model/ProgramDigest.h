#pragma once

#include <juce_core/juce_core.h>

// A 64-bit digest of a run of bytes, one per program slot, so that an
// instance tells which slots of a shared file it changed since it last read
// or wrote that file without keeping a second copy of the slots.
//
// Each 8-byte word of the input is mixed into the state by steps that are
// each one-to-one, in the word for a given state and in the state for a given
// word, so two inputs of one length that differ within a single word (a
// changed value, a category, most of a name) never share a digest. Inputs
// that differ further apart share one by chance alone, about once in 2^64
// pairs: a musician who saved every one of the 1,024 bank slots a million
// times would meet one such pair with odds below 1 in 10^10. The inputs are
// the musician's own programs, never chosen to collide, so 64 bits suffice.
//
// A digest never leaves the process that made it (it is not stored in any
// file), so it reads the words in the machine's own byte order.
namespace ProgramDigest
{
    using Digest = juce::uint64;

    Digest of (const juce::uint8* bytes, size_t count) noexcept;
}
