// The bytes of a working library "Lib.dat" given in memory to the library
// page's reader, on one list made once: what the read makes of them is as
// WorkingLibrary checks it through the disk. The library the page would
// write afterwards, changed or not, reads back as the same library. The
// write itself, skipped when nothing changed, is WorkingLibrary's.
// Input: fuzz::library::WorkingInput.

#include "fuzz/LibraryInput.h"

namespace
{
    KroFile* list = nullptr;
    KroFile* again = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    list = fuzz::keepForTheProcess (new KroFile());
    again = fuzz::keepForTheProcess (new KroFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;
    if (size == 0)
        return 0;

    const auto input = WorkingInput::of (data, size);
    const auto before = input.prepare (*list);
    const auto read = list->readWorkingLibrary (juce::MemoryBlock (input.contents, input.length));
    input.checkRead (*list, read, before);

    again->LIB.clear();
    FUZZ_CHECK (again->readWorkingLibrary (list->workingLibraryImage()) == KroFile::Read::read);
    FUZZ_CHECK (recordsOf (again->LIB) == recordsOf (list->LIB));
    FUZZ_CHECK (! again->modified && ! again->workingChanged);
    return 0;
}
