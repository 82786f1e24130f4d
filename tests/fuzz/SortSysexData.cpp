// Any bytes of a program bank file: every whole program dump of this
// synthesizer is collected, the scan going on after each one, and nothing
// else; the collected dumps then load one by one as the bank import loads them.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceCodec.h"
#include "model/DSIProgram.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto bytes = fuzz::bytesOf (data, size);
    constexpr int dumpBytes = ProgramImage::programDumpBytes;

    DSI_Program program;
    const int count = program.SortSysexData (bytes);

    // The same scan, done plainly.
    juce::Array<juce::uint8> expected;
    int expectedCount = 0;
    for (int j = 0; j < bytes.size();)
    {
        if (j + dumpBytes <= bytes.size()
            && fuzz::referenceIsDump (bytes.begin() + j, dumpBytes, fuzz::referenceProgramDump))
        {
            expected.addArray (bytes.begin() + j, dumpBytes);
            ++expectedCount;
            j += dumpBytes;
        }
        else
        {
            ++j;
        }
    }

    FUZZ_CHECK (count == expectedCount);
    FUZZ_CHECK (program.messageCount == count);
    FUZZ_CHECK (program.programData.size() == count * dumpBytes);
    FUZZ_CHECK (fuzz::sameBytes (program.programData, expected));

    const auto dumps = program.programData;
    DSI_Program loaded;
    for (int j = 0; j < count; ++j)
    {
        FUZZ_CHECK (loaded.DataFilter (fuzz::slice (dumps, j * dumpBytes, dumpBytes)));
        FUZZ_CHECK (loaded.programData.size() == ProgramImage::imageBytes);
    }
    return 0;
}
