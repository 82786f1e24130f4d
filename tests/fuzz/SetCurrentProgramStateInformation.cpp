// Any bytes a host hands back as the current program's state: a program chunk
// becomes the edit buffer and the current plug-in program (and a valid switch
// block after it the switches), anything else changes nothing, and the
// program state the plug-in then gives is the chunk.
// The current plug-in program is taken from the input's last byte, so every
// slot is reached.

#include "fuzz/ChunkCheck.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::livePlugin ({ false });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::chunks;
    auto& p = fuzz::livePlugin();
    auto& s = p.state();

    s.hostSlot = size > 0 ? data[size - 1] % programs : 0;
    const auto before = Programs::of (s);
    p.processor->setCurrentProgramStateInformation (data, (int) size);
    const auto after = Programs::of (s);
    const bool taken = ! fuzz::sameBytes (after.edit, before.edit) || ! fuzz::sameBytes (after.bank, before.bank)
                       || isProgramChunk (data, size);
    checkProgramLoad (s, before, data, size, taken);

    if (taken)
    {
        juce::MemoryBlock chunk;
        p.processor->getCurrentProgramStateInformation (chunk);
        FUZZ_CHECK (chunk == asWritten (data, size, after.switches));
    }

    p.finish();
    return 0;
}
