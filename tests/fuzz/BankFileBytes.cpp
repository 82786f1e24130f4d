// The bytes of a file chosen as a program bank (".zez2_b" or ".syx"), given in
// memory to the bank loader of one file manager made once, and the dumps it
// collected to the library import of one list made once: what they make of
// them is as BankFile checks it through the disk and the import's dialog.
// Input: as BankFile's (fuzz::library::bankFileCopies), but the repeats stop
// before the file passes 136 dumps' length: more than a bank's 128 dumps,
// where longer files only cost time.

#include "fuzz/LibraryInput.h"

namespace
{
    FileMan* files = nullptr;
    KroFile* list = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    files = fuzz::keepForTheProcess (new FileMan());
    list = fuzz::keepForTheProcess (new KroFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;
    if (size == 0)
        return 0;

    constexpr size_t longest = 136 * 2346;
    const size_t copies = juce::jmin (bankFileCopies (data), juce::jmax ((size_t) 1, longest / size));
    auto bytes = bankFileOf (data, size, copies);
    const auto expected = BankDumps::of (bytes);

    expected.checkLoaded (*files, files->Load_Program_Bank_Bytes (std::move (bytes)));

    list->LIB.clear();
    list->m_Lib.clear();
    list->m_Lib.ADD_ARR (seedRecord (4));
    list->Load_From_Bank_Dumps (*files->loadedProgram);
    expected.checkImported (*list);
    return 0;
}
