// Any file chosen as a program bank (".zez2_b" or ".syx"): every whole
// program dump of this synthesizer in it is collected, in file order, and a
// file without one loads nothing. A library import of the same file takes
// the dumps' programs, each once, and no record that no dump holds (a file of
// more dumps than a bank's 128 included). The file is never written.
// BankFileBytes gives the same bytes in memory to the loader and the import.
// Input: fuzz::library::bankFileCopies.

#include "fuzz/LibraryInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz;
    using namespace fuzz::library;
    if (size == 0)
        return 0;

    const auto bytes = bankFileOf (data, size, bankFileCopies (data));
    const auto file = inputFile ("bank.syx", bytes.begin(), (size_t) bytes.size());
    const auto expected = BankDumps::of (bytes);

    FileMan files;
    expected.checkLoaded (files, files.Load_Program_Bank_File (file));

    // The library's import of the same file, chosen through its dialog.
    FileDialog::ScopedChooser chooser { [&] (const FileDialog::Request&) { return file; } };
    KroFile list;
    list.m_Lib.ADD_ARR (seedRecord (4));
    list.Load_As_ProgramBank();
    expected.checkImported (list);

    checkUntouched (file, bytes.begin(), (size_t) bytes.size());
    return 0;
}
