// Any file chosen for a library import ("From Library File"): a file that
// starts with the library header gives its whole records after it, each
// program once, whatever follows (no trailer needed, a partial record
// dropped); any other file is refused, the import stays empty and the library
// is untouched. The file itself is never written. LibraryBytes reads the same
// bytes in memory.

#include "fuzz/LibraryInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;

    const auto file = inputFile ("import.zez2_l", data, size);

    KroFile list;
    prepareImport (list);
    const auto libraryBefore = recordsOf (list.LIB);
    checkImport (list, list.Load_Library_File (file), libraryBefore, data, size);

    checkUntouched (file, data, size);
    return 0;
}
