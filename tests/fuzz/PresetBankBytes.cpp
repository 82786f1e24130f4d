// The bytes of an automatic preset-bank file "ZEZ2 Preset bank.fxb" as the
// plug-in takes them at start-up, given in memory to one plug-in made once: a
// bank chunk becomes the 128 plug-in programs, anything else gives the factory
// programs; the edit buffer stays the first factory program either way, and
// the chunk the plug-in would write back holds the programs it now has.
// PresetBankFile reads the same through the disk at a plug-in's start.
// Input: the short form of the file's bytes (fuzz::chunks::ChunkBuilder).

#include "fuzz/ChunkCheck.h"

namespace
{
    juce::Array<juce::uint8> factoryPrograms, factoryEdit;
    fuzz::chunks::ChunkBuilder builder;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The plug-in's first start finds no preset-bank file.
    auto& s = fuzz::livePlugin ({ false }).state();
    factoryPrograms = s.workingBank.bankData;
    factoryEdit = s.workingBank.editBuffer;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::chunks;
    auto& p = fuzz::livePlugin();
    const auto& file = builder.build (data, size);
    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    p.processor->startFromPresetBank (file);

    checkPresetBankStart (p.state(), bytes, file.getSize(), factoryPrograms, factoryEdit);

    juce::MemoryBlock written;
    p.processor->getBankChunk (written);
    checkPresetBankWritten (written, bytes, file.getSize(), factoryPrograms);
    return 0;
}
