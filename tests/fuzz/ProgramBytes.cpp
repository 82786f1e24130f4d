// The bytes of a file chosen as a single program (".zez2_p" or ".syx"), given
// in memory to the single-program loader of one file manager made once: what
// it loads is as ProgramFile checks it through the disk.

#include "fuzz/LibraryInput.h"

namespace
{
    FileMan* files = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    files = fuzz::keepForTheProcess (new FileMan());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;

    // As a new file manager has it.
    files->loadedProgram.reset();
    const bool taken = files->Load_Program_Single_Bytes (fuzz::bytesOf (data, size));
    checkSingleLoaded (*files, taken, data, size);
    return 0;
}
