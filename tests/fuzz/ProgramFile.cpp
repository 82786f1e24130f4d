// Any file chosen as a single program (".zez2_p" or ".syx"): its first
// message is taken when it is a whole program or edit-buffer dump of this
// synthesizer, a file of exactly one image's length that is not one message
// is taken as the raw image, and anything else loads nothing. The file is
// never written.

#include "fuzz/LibraryInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::library::checkSingleLoad (data, size);
    return 0;
}
