// Any bytes handed to the unpacker as the packed part of a dump: the result is
// always a whole 2048-byte image, it is the image the format's rules give, and
// packing that image and unpacking it again gives it back.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceCodec.h"
#include "model/DSIProgram.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto packed = fuzz::bytesOf (data, size);

    DSI_Program program;
    program.UnPack_Data (packed);

    FUZZ_CHECK (program.programData.size() == ProgramImage::imageBytes);
    const auto expected = fuzz::referenceUnpack (packed.begin(), packed.size());
    FUZZ_CHECK (fuzz::sameBytes (program.programData, expected.data(), ProgramImage::imageBytes));

    // Bytes 0 to 2045 travel in a dump; of 2046 only the top bit does, 2047 never.
    const auto image = program.programData;
    const auto dump = program.Pack_Data (image, false, 0, 0);
    FUZZ_CHECK (dump.size() == ProgramImage::editDumpBytes);

    DSI_Program again;
    again.UnPack_Data (fuzz::slice (dump, 4, ProgramImage::packedBytes));
    FUZZ_CHECK (again.programData.size() == ProgramImage::imageBytes);
    FUZZ_CHECK (std::memcmp (again.programData.begin(), image.begin(), ProgramImage::sentBytes) == 0);
    FUZZ_CHECK (again.programData[2046] == (image[2046] & 0x80));
    FUZZ_CHECK (again.programData[2047] == 0);
    return 0;
}
