// Any run of program dumps imported into a bank: dump j fills slot j with the
// image it unpacks to, and a piece that is no program dump of this synthesizer
// leaves its slot alone; bytes after the last whole dump are ignored; a bank of
// the synthesizer keeps its 128 slots and a scratch bank grows by the
// programs given.

#include "fuzz/BankInput.h"
#include "fuzz/ReferenceCodec.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr int dumpBytes = ProgramImage::programDumpBytes;
    return fuzz::checkBankFill (data, size, 256 * (size_t) dumpBytes, [] (Bank_Program& bank, const juce::Array<juce::uint8>& dumps) { bank.AddPBankPackedData (dumps); }, [] (const juce::Array<juce::uint8>& dumps, juce::Array<juce::uint8>& expected, bool synthesizerBank) {
            for (int j = 0; j < dumps.size() / dumpBytes; ++j)
            {
                const auto* dump = dumps.begin() + j * dumpBytes;
                if (! fuzz::referenceIsDump (dump, dumpBytes, fuzz::referenceProgramDump))
                    continue;
                const auto image = fuzz::referenceUnpack (dump + 6, ProgramImage::packedBytes);
                fuzz::writeByArrayRule (expected, (juce::int64) j * ProgramImage::imageBytes, image.data(),
                                        ProgramImage::imageBytes, synthesizerBank);
            } });
}
