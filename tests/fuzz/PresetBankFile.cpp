// Any automatic preset-bank file "ZEZ2 Preset bank.fxb" in the settings
// folder when a plug-in starts: a bank chunk becomes the 128 plug-in
// programs, anything else leaves the factory programs; the edit buffer starts
// as the first factory program either way, and at its end the plug-in writes
// the chunk of the programs it holds.

#include "fuzz/ChunkCheck.h"

namespace
{
    FakePlayHead playHead;
    juce::Array<juce::uint8> factoryPrograms, factoryEdit;
    std::string fileName;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& box = fuzz::sandbox();
    fuzz::hostSetting();
    fileName = VelridAudioProcessor::presetBankFile().getFileName().toStdString();

    fuzz::Sandbox::clearFolder (box.settings);
    auto processor = fuzz::makeProcessor (&playHead);
    factoryPrograms = processor->midiCntrState.workingBank.bankData;
    factoryEdit = processor->midiCntrState.workingBank.editBuffer;
    fuzz::deleteProcessor (processor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::chunks;
    auto& box = fuzz::sandbox();
    auto processor = fuzz::startWithFile (fileName, data, size, &playHead);
    auto& s = processor->midiCntrState;

    const bool taken = isBankChunk (data, size);
    FUZZ_CHECK (fuzz::sameBytes (s.workingBank.editBuffer, factoryEdit));
    FUZZ_CHECK (s.hostSlot.load() == 0);
    if (taken)
        FUZZ_CHECK (fuzz::sameBytes (s.workingBank.bankData, data + bankHeader, programs * image));
    else
        FUZZ_CHECK (fuzz::sameBytes (s.workingBank.bankData, factoryPrograms));

    fuzz::deleteProcessor (processor);

    const auto written = fuzz::readFile (box.settings / fileName);
    FUZZ_CHECK (isBankChunk (static_cast<const uint8_t*> (written.getData()), written.getSize()));
    if (taken)
        FUZZ_CHECK (written == asWritten (data, (size_t) bankChunkBytes));
    else
        FUZZ_CHECK (std::memcmp (static_cast<const uint8_t*> (written.getData()) + bankHeader, factoryPrograms.begin(),
                                 (size_t) (programs * image)) == 0);

    box.checkWrites();
    return 0;
}
