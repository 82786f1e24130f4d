// Any file chosen as a program bank (".zez2_b" or ".syx"): every whole
// program dump of this synthesizer in it is collected, in file order, and a
// file without one loads nothing. A library import of the same file takes
// the dumps' programs, each once, and no record that no dump holds (a file of
// more dumps than a bank's 128 included). The file is never written.
// Input: byte 0 how many times more the rest is repeated into the file (so
// that a file of more than 128 dumps is within reach); the rest.

#include "fuzz/LibraryInput.h"

#include <set>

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

    std::vector<uint8_t> bytes;
    for (int r = 0; r <= data[0]; ++r)
        bytes.insert (bytes.end(), data + 1, data + size);

    const auto file = inputFile ("bank.syx", bytes.data(), bytes.size());

    // The dumps, found plainly, and their programs.
    std::vector<Image> programs;
    std::set<Image> seen;
    std::vector<Image> once;
    int dumps = 0;
    for (size_t j = 0; bytes.size() >= 10 && j < bytes.size();)
    {
        if (j + 2346 <= bytes.size() && referenceIsDump (bytes.data() + j, 2346, referenceProgramDump))
        {
            const auto unpacked = referenceUnpack (bytes.data() + j + 6, 2339);
            Image program (unpacked.begin(), unpacked.end());
            if (seen.insert (program).second)
                once.push_back (program);
            ++dumps;
            j += 2346;
        }
        else
        {
            ++j;
        }
    }

    FileMan files;
    const bool taken = files.Load_Program_Bank_File (file);
    FUZZ_CHECK (taken == (dumps > 0));
    FUZZ_CHECK (files.loadedProgram != nullptr && files.loadedProgram->messageCount == (taken ? dumps : 0));
    if (taken)
        FUZZ_CHECK (files.fileBytes.size() == dumps * 2346);

    // The library's import of the same file, chosen through its dialog.
    FileDialog::ScopedChooser chooser { [&] (const FileDialog::Request&) { return file; } };
    KroFile list;
    list.m_Lib.ADD_ARR (seedRecord (4));
    list.Load_As_ProgramBank();
    FUZZ_CHECK (recordsOf (list.m_Lib) == once);
    FUZZ_CHECK (list.LIB.size() == 0);

    checkUntouched (file, bytes.data(), bytes.size());
    return 0;
}
