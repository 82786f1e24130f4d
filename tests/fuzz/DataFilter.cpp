// Any message loaded from a single-program file: a whole program dump or
// edit-buffer dump of this synthesizer, or a raw image of 2048 bytes, is taken
// and leaves a whole 2048-byte image; anything else is refused and leaves the
// program as it was.
// An image that was taken packs into well-formed dumps that load back to it.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceCodec.h"
#include "model/DSIProgram.h"

namespace
{
    // The packed part of a dump lies where the message's length puts it.
    int packedStart (int length)
    {
        if (length == ProgramImage::programDumpBytes)
            return 6;
        if (length == ProgramImage::editDumpBytes)
            return 4;
        return -1;
    }

    void checkDump (const juce::Array<juce::uint8>& dump, bool programDump, const juce::Array<juce::uint8>& image)
    {
        const int length = programDump ? ProgramImage::programDumpBytes : ProgramImage::editDumpBytes;
        const int start = packedStart (length);
        FUZZ_CHECK (dump.size() == length);
        FUZZ_CHECK (fuzz::referenceIsDump (dump.begin(), length,
                                           programDump ? fuzz::referenceProgramDump : fuzz::referenceEditDump));
        for (int i = start; i < start + ProgramImage::packedBytes; ++i)
            FUZZ_CHECK (dump[i] < 0x80);

        DSI_Program loaded;
        FUZZ_CHECK (loaded.DataFilter (dump));
        FUZZ_CHECK (loaded.programData.size() == ProgramImage::imageBytes);
        FUZZ_CHECK (std::memcmp (loaded.programData.begin(), image.begin(), ProgramImage::sentBytes) == 0);
        FUZZ_CHECK (loaded.programData[2046] == (image[2046] & 0x80));
        FUZZ_CHECK (loaded.programData[2047] == 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto message = fuzz::bytesOf (data, size);

    DSI_Program program;
    const auto before = program.programData;
    const bool taken = program.DataFilter (message);

    const int length = message.size();
    const bool wanted = length == ProgramImage::imageBytes
                        || fuzz::referenceIsDump (message.begin(), length, fuzz::referenceProgramDump)
                        || fuzz::referenceIsDump (message.begin(), length, fuzz::referenceEditDump);

    FUZZ_CHECK (taken == wanted);
    if (! taken)
    {
        FUZZ_CHECK (fuzz::sameBytes (program.programData, before));
        return 0;
    }

    FUZZ_CHECK (program.programData.size() == ProgramImage::imageBytes);

    if (length == ProgramImage::imageBytes)
    {
        FUZZ_CHECK (fuzz::sameBytes (program.programData, message));
    }
    else
    {
        DSI_Program unpacked;
        unpacked.UnPack_Data (fuzz::slice (message, packedStart (length), ProgramImage::packedBytes));
        FUZZ_CHECK (fuzz::sameBytes (program.programData, unpacked.programData));
    }

    const auto image = program.programData;
    const int bank = length > 4 ? message[4] : 0;
    const int slot = length > 5 ? message[5] : 0;
    checkDump (program.Pack_Data (image, true, bank, slot), true, image);
    checkDump (program.Pack_Data (image, false, bank, slot), false, image);
    return 0;
}
