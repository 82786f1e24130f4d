// The bytes of a file chosen for a library import ("From Library File"),
// given in memory to the import's reader on one list made once: what the
// import makes of them is as LibraryFile checks it through the disk.

#include "fuzz/LibraryInput.h"

namespace
{
    KroFile* list = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    list = fuzz::keepForTheProcess (new KroFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;

    prepareImport (*list);
    const auto libraryBefore = recordsOf (list->LIB);
    checkImport (*list, list->Load_Library_Bytes (juce::MemoryBlock (data, size)), libraryBefore, data, size);
    return 0;
}
