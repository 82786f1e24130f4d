// Any file of exactly one program image's length chosen as a single program:
// it is the raw image unless it is one message from its first byte to its
// last, which is never an image; the mutations are kept to that length so
// that every run reaches the choice.

#include "fuzz/LibraryInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;

    // The input from its start, repeated or cut to 2048 bytes.
    uint8_t file[image] = {};
    for (size_t i = 0; size > 0 && i < (size_t) image; ++i)
        file[i] = data[i % size];

    checkSingleLoad (file, sizeof file);

    Image expected;
    const bool oneMessage = file[0] == 0xF0 && std::memchr (file + 1, 0xF7, (size_t) image - 1) == file + image - 1;
    FUZZ_CHECK (expectedSingleLoad (file, sizeof file, expected) != oneMessage);
    return 0;
}
