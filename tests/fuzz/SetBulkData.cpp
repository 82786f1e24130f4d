// Any run of raw program images given to a bank: image i replaces slot i, a
// remainder of less than one image is ignored, a bank of the synthesizer keeps
// its 128 slots and a scratch bank grows by the images given.

#include "fuzz/BankInput.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr int imageBytes = ProgramImage::imageBytes;
    return fuzz::checkBankFill (data, size, 256 * (size_t) imageBytes, [] (Bank_Program& bank, const juce::Array<juce::uint8>& images) { bank.SetBulkData (images); }, [] (const juce::Array<juce::uint8>& images, juce::Array<juce::uint8>& expected, bool synthesizerBank) {
            for (int i = 0; i < images.size() / imageBytes; ++i)
                fuzz::writeByArrayRule (expected, (juce::int64) i * imageBytes, images.begin() + i * imageBytes,
                                        imageBytes, synthesizerBank); });
}
