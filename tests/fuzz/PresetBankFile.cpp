// Any automatic preset-bank file "ZEZ2 Preset bank.fxb" in the settings
// folder when a plug-in starts: a bank chunk becomes the 128 plug-in
// programs, anything else leaves the factory programs; the edit buffer starts
// as the first factory program either way, and a plug-in that changed no
// program leaves the file as it was at its end.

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

    checkPresetBankStart (processor->midiCntrState, data, size, factoryPrograms, factoryEdit);
    fuzz::deleteProcessor (processor);
    FUZZ_CHECK (fuzz::sameBytes (fuzz::readFile (box.settings / fileName), data, size));

    box.checkWrites();
    return 0;
}
