// Any working library "Lib.dat" in the settings folder when the library page
// reads it: a file with the library header and whole records gives exactly
// those records (a program present twice kept twice) and clears both flags;
// the file of an emptied library (the header, or header and trailer) gives an
// empty library; any other file, and one too short to hold a record, leaves
// the library and its flags as they were. Afterwards the page writes the
// library only when it differs from the file: a refused file is never
// written back, and a written one reads back as the same library.
// Input: byte 0 bit 0 the library holds a record before, bit 1 it has changed
// since; the rest is the file.

#include "fuzz/LibraryInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::library::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace fuzz::library;
    if (size == 0)
        return 0;

    const bool heldRecord = (data[0] & 1) != 0, changed = (data[0] & 2) != 0;
    const auto* contents = data + 1;
    const size_t length = size - 1;

    auto& box = fuzz::sandbox();
    fuzz::Sandbox::clearFolder (box.settings);
    fuzz::writeFile (box.settings / SettingsFiles::libraryName, contents, length);
    const auto file = FileMan::DefaultObjectLib();

    KroFile list;
    if (heldRecord)
        list.LIB.ADD_ARR (seedRecord (3));
    if (changed)
        list.markChanged();
    const auto before = recordsOf (list.LIB);

    const auto read = list.readWorkingLibrary (file);

    const auto records = recordsOf (contents, length, false);
    const bool library = startsAsLibrary (contents, length);
    const bool emptied = library
                      && (length == (size_t) marker
                          || (length == 2 * (size_t) marker && std::memcmp (contents + marker, trailer(), (size_t) marker) == 0));

    if (library && (! records.empty() || emptied))
    {
        FUZZ_CHECK (read == KroFile::Read::read);
        FUZZ_CHECK (recordsOf (list.LIB) == records);
        FUZZ_CHECK (! list.modified && ! list.workingChanged);
        FUZZ_CHECK (list.rowCount == (int) records.size());
    }
    else
    {
        FUZZ_CHECK (read == (library ? KroFile::Read::missing : KroFile::Read::refused));
        FUZZ_CHECK (recordsOf (list.LIB) == before);
        FUZZ_CHECK (list.modified == changed && list.workingChanged == changed);
    }

    // The page's write: nothing unless the library differs from the file.
    const bool differs = list.workingChanged;
    FUZZ_CHECK (list.writeWorkingLibrary (file));
    if (! differs)
        checkUntouched (file, contents, length);

    // A library that was changed goes to the file whole and reads back.
    list.markChanged();
    FUZZ_CHECK (list.writeWorkingLibrary (file));
    KroFile again;
    FUZZ_CHECK (again.readWorkingLibrary (file) == KroFile::Read::read);
    FUZZ_CHECK (recordsOf (again.LIB) == recordsOf (list.LIB));

    box.checkWrites();
    return 0;
}
