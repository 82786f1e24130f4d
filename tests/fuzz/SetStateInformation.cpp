// Any bytes a host hands back as the plug-in's state: a bank chunk or a
// whole host state is taken (the switches only from a whole, valid switch
// block after the trailer), anything else changes nothing, and the state the
// plug-in then gives the host is what it was given.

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

    const auto before = Programs::of (s);
    p.processor->setStateInformation (data, (int) size);
    const auto after = Programs::of (s);
    const bool taken = ! fuzz::sameBytes (after.bank, before.bank) || ! fuzz::sameBytes (after.edit, before.edit)
                       || after.slot != before.slot || isBankChunk (data, size) || isHostState (data, size);
    checkBankLoad (s, before, data, size, taken, true);

    if (isHostState (data, size))
    {
        juce::MemoryBlock state;
        p.processor->getStateInformation (state);
        FUZZ_CHECK (state == asWritten (data, size, after.switches));
    }

    p.finish();
    return 0;
}
