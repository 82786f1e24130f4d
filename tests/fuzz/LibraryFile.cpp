// Any file chosen for a library import ("From Library File"): a file that
// starts with the library header gives its whole records after it, each
// program once, whatever follows (no trailer needed, a partial record
// dropped); any other file is refused, the import stays empty and the library
// is untouched. The file itself is never written.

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
    list.LIB.ADD_ARR (seedRecord (1));
    list.m_Lib.ADD_ARR (seedRecord (2));
    const auto libraryBefore = recordsOf (list.LIB);

    const auto read = list.Load_Library_File (file);

    FUZZ_CHECK (recordsOf (list.LIB) == libraryBefore);
    FUZZ_CHECK (! list.modified && ! list.workingChanged);
    if (startsAsLibrary (data, size))
    {
        FUZZ_CHECK (read == KroFile::Read::read);
        FUZZ_CHECK (recordsOf (list.m_Lib) == recordsOf (data, size, true));
    }
    else
    {
        FUZZ_CHECK (read == KroFile::Read::refused);
        FUZZ_CHECK (list.m_Lib.size() == 0);
    }

    // Appended, the import follows the library's own records.
    list.from_m_Lib_to_LIB (true);
    FUZZ_CHECK (list.LIB.size() == 1 + (int) recordsOf (list.m_Lib).size());
    FUZZ_CHECK (list.modified == (list.m_Lib.size() > 0));

    checkUntouched (file, data, size);
    return 0;
}
