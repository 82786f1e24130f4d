// Any run of raw program images given to a bank: image i replaces slot i, a
// remainder of less than one image is ignored, a bank of the synthesizer keeps
// its 128 slots and a scratch bank grows by the images given.

#include "fuzz/BankInput.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr int imageBytes = ProgramImage::imageBytes;
    auto input = fuzz::readBankInput (data, size, 256 * (size_t) imageBytes);
    auto& bank = *input.bank;

    auto expected = bank.bankData;
    bank.SetBulkData (input.bytes);

    for (int i = 0; i < input.bytes.size() / imageBytes; ++i)
        fuzz::writeByArrayRule (expected, (juce::int64) i * imageBytes, input.bytes.begin() + i * imageBytes,
                                imageBytes, input.synthesizerBank);

    if (input.synthesizerBank)
        FUZZ_CHECK (bank.bankData.size() == fuzz::wholeBankBytes);
    FUZZ_CHECK (fuzz::sameBytes (bank.bankData, expected));
    return 0;
}
