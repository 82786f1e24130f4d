// Any working library "Lib.dat" in the settings folder when the library page
// reads it: a file with the library header and whole records gives exactly
// those records (a program present twice kept twice) and clears both flags;
// the file of an emptied library (the header, or header and trailer) gives an
// empty library; any other file, and one too short to hold a record, leaves
// the library and its flags as they were. Afterwards the page writes the
// library only when it changed since the read: a refused file is never
// written over. A change is written whole, after a file that held no library
// has been moved aside to "Lib.dat.unreadable" as it was, and reads back as
// the same library.
// WorkingLibraryBytes reads the same bytes in memory.
// Input: fuzz::library::WorkingInput.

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

    const auto input = WorkingInput::of (data, size);
    const auto* contents = input.contents;
    const size_t length = input.length;

    auto& box = fuzz::sandbox();
    fuzz::Sandbox::clearFolder (box.settings);
    fuzz::writeFile (box.settings / SettingsFiles::libraryName, contents, length);
    const auto file = FileMan::DefaultObjectLib();

    KroFile list;
    const auto before = input.prepare (list);
    input.checkRead (list, list.readWorkingLibrary (file), before);

    // The page's write: nothing unless the library changed since the read.
    const bool differs = list.workingChanged;
    FUZZ_CHECK (list.writeWorkingLibrary (file));
    if (! differs)
        checkUntouched (file, contents, length);

    // A program added goes to the file whole and reads back; a file that
    // held no library went aside first, by the first write that had a change.
    Lib_Prog_Obj added;
    added.ADD_ARR (seedRecord (4));
    list.LIB.appendRecords (added);
    list.markChanged();
    FUZZ_CHECK (list.writeWorkingLibrary (file));
    KroFile again;
    FUZZ_CHECK (again.readWorkingLibrary (file) == KroFile::Read::read);
    FUZZ_CHECK (recordsOf (again.LIB) == recordsOf (list.LIB));

    Lib_Prog_Obj taken;
    const auto refused = SettingsFiles::refusedCopyOf (file);
    if (KroFile::takeWorkingRecords (juce::MemoryBlock (contents, length), taken))
        FUZZ_CHECK (! refused.exists());
    else
        checkUntouched (refused, contents, length);

    box.checkWrites();
    return 0;
}
