// The bytes of a file loaded as a ".fxp" program or ".fxb" bank preset, given
// in memory to the reader the loads hand the file to, on one plug-in made
// once: exactly a chunk of its kind is taken as the host's chunk would be,
// anything else (no bytes at all, as a missing file gives, included) is
// refused and changes nothing, and the chunk a save would write holds what
// the plug-in now has. PresetFiles loads the same through the disk.
// Input: as PresetFiles' (fuzz::chunks::PresetInput), but the file in its
// short form (fuzz::chunks::ChunkBuilder).

#include "fuzz/ChunkCheck.h"

namespace
{
    fuzz::chunks::ChunkBuilder builder;
    fuzz::chunks::Programs before;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::livePlugin ({ false });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::chunks;
    if (size == 0)
        return 0;

    auto& p = fuzz::livePlugin();
    auto& s = p.state();
    const auto input = PresetInput::of (data, size);
    const auto& file = builder.build (input.contents, input.missing ? 0 : input.length);
    const auto* contents = static_cast<const uint8_t*> (file.getData());
    const size_t length = file.getSize();

    s.hostSlot = input.slot;
    before.take (s);

    juce::MemoryBlock written;
    if (input.bankFile)
    {
        const bool taken = p.processor->setBankChunk (contents, (int) length);
        checkBankLoad (s, before, contents, length, taken, false);

        p.processor->getBankChunk (written);
        FUZZ_CHECK (written.getSize() == (size_t) bankChunkBytes && isBankChunk ((const uint8_t*) written.getData(), written.getSize()));
        FUZZ_CHECK (std::memcmp ((const uint8_t*) written.getData() + bankHeader, s.workingBank.bankData.begin(), (size_t) (programs * image)) == 0);
    }
    else
    {
        const bool taken = p.processor->setProgramChunk (contents, (int) length);
        checkProgramLoad (s, before, contents, length, taken);

        p.processor->getCurrentProgramStateInformation (written);
        FUZZ_CHECK (isProgramChunk ((const uint8_t*) written.getData(), written.getSize()));
        FUZZ_CHECK (std::memcmp ((const uint8_t*) written.getData() + programHeader, s.workingBank.editBuffer.begin(), (size_t) image) == 0);
    }

    p.check();
    return 0;
}
