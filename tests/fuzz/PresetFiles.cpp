// Any file loaded as a ".fxp" program or ".fxb" bank preset: a file that holds
// exactly a chunk of its kind is taken as the host's chunk would be, a missing
// file or any other bytes are refused and change nothing, and saving writes
// the chunk of what the plug-in now holds.
// Input: fuzz::chunks::PresetInput.

#include "fuzz/ChunkCheck.h"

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
    const auto [bankFile, missing, contents, length, slot] = PresetInput::of (data, size);

    const auto& files = fuzz::sandbox().files;
    const auto file = files / (bankFile ? "preset.fxb" : "preset.fxp");
    fuzz::Sandbox::clearFolder (files);
    if (! missing)
        fuzz::writeFile (file, contents, length);

    s.hostSlot = slot;
    const auto before = Programs::of (s);
    const juce::File target (file.string());

    if (bankFile)
    {
        const bool taken = p.processor->load_BankStateInformation (target);
        FUZZ_CHECK (! (missing && taken));
        checkBankLoad (s, before, contents, missing ? 0 : length, taken, false, true);
    }
    else
    {
        const bool taken = p.processor->load_ProgramStateInformation (target);
        FUZZ_CHECK (! (missing && taken));
        checkProgramLoad (s, before, contents, missing ? 0 : length, taken);
    }

    // Saving writes the chunk of the programs as they now are.
    const auto now = Programs::of (s);
    const auto saved = files / (bankFile ? "saved.fxb" : "saved.fxp");
    const juce::File savedFile (saved.string());
    if (bankFile)
    {
        p.processor->save_BankStateInformation (savedFile);
        const auto written = fuzz::readFile (saved);
        FUZZ_CHECK (written.getSize() == (size_t) bankChunkBytes && isBankChunk ((const uint8_t*) written.getData(), written.getSize()));
        FUZZ_CHECK (std::memcmp ((const uint8_t*) written.getData() + bankHeader, now.bank.begin(), (size_t) (programs * image)) == 0);
    }
    else
    {
        p.processor->save_ProgramStateInformation (savedFile);
        const auto written = fuzz::readFile (saved);
        FUZZ_CHECK (isProgramChunk ((const uint8_t*) written.getData(), written.getSize()));
        FUZZ_CHECK (std::memcmp ((const uint8_t*) written.getData() + programHeader, now.edit.begin(), (size_t) image) == 0);
    }

    p.finish();
    return 0;
}
