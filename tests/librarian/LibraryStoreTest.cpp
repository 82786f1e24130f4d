// The library's record store, its file format, the imports and the modified flag.
#include "librarian/KroFile.h"
#include "librarian/Lib_Prog_Obj.h"
#include "model/DSIProgBank.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

using namespace LibraryFixtures;

namespace
{
    // Gives every test a new library object and a settings folder of its own. KroFile holds two
    // stores that the tests keep apart: m_Lib receives an import, LIB is the library itself, and
    // from_m_Lib_to_LIB moves records from the first to the second.
    struct LibraryStore : ::testing::Test
    {
        // Members are built in this order and destroyed in reverse, so JUCE is running before the
        // library object exists and until after it is gone.
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder settings;
        KroFile list;

        juce::File at (const juce::String& name) const { return settings.folder().getChildFile (name); }

        void SetUp() override
        {
            // A fatal failure in SetUp skips the test body, so with a folder outside the test home
            // nothing is created, written or deleted.
            ASSERT_TRUE (settings.isUnderTestHome());
            settings.folder().createDirectory();
        }

        // Adds straight to the store, which drops a repeated seed and leaves both change flags as
        // they were. Tests that need a flag set it themselves or call markChanged().
        void fill (std::initializer_list<int> seeds)
        {
            for (int s : seeds)
                list.LIB.ADD_ARR (image (s));
        }

        // Hides the fixtures' function of the same name inside these tests. It takes the records
        // and the bytes after them as given, so a test can repeat a record, leave out the trailer
        // or put stray bytes in its place.
        static Bytes libraryFile (std::initializer_list<Bytes> records, const Bytes& tail = { '<', 'Z', 'o', 'r', 'v', 'i', 'k', '7', ' ', 'L', 'i', 'b', 'r' })
        {
            Bytes file { 'Z', 'o', 'r', 'v', 'i', 'k', '7', ' ', 'L', 'i', 'b', 'r', '>' };
            for (const auto& r : records)
                file.addArray (r);
            file.addArray (tail);
            return file;
        }
    };

    // Copies the records in index order, so one comparison covers their count, order and contents.
    std::vector<Bytes> recordsOf (const Lib_Prog_Obj& store)
    {
        std::vector<Bytes> out;
        for (int i = 0; i < store.size(); ++i)
            out.push_back (bytesOf (store.GET_MEM (i)));
        return out;
    }
}

TEST (LibraryRecords, AnEqualRecordOrOneOfAnotherSizeIsNotAdded)
{
    Lib_Prog_Obj store;
    EXPECT_FALSE (store.Check_Lib_InCat (block (image (1))));

    // Both ways of adding share the duplicate test: three adds of the same 2048 bytes leave one
    // record.
    store.ADD_MEM (block (image (1)));
    store.ADD_MEM (block (image (1)));
    store.ADD_ARR (image (1));
    EXPECT_EQ (store.size(), 1);
    EXPECT_TRUE (store.Check_Lib_InCat (block (image (1))));

    // Differing only outside the category and the name still makes a new record.
    auto tail = image (1);
    // image() changes no byte above 1949, so byte 2040 is the same for all seeds. Flipping its
    // lowest bit makes a difference whatever its value.
    tail.set (2040, (juce::uint8) (tail[2040] ^ 1));
    store.ADD_ARR (tail);
    EXPECT_EQ (store.size(), 2);

    // Lengths of 2047, 2049 and 0 bytes. Seed 3 is not stored yet, so it can only be the size that
    // keeps these out.
    store.ADD_ARR (Bytes (image (3).begin(), 2047));
    store.ADD_MEM (block (concat ({ image (3), { 0 } })));
    store.ADD_MEM ({});
    EXPECT_EQ (store.size(), 2);
    // These 2047 bytes equal the start of a stored record, yet a search matches whole records
    // only.
    EXPECT_FALSE (store.Check_Lib_InCat (block (Bytes (image (1).begin(), 2047))));
}

// Records that differ in one byte anywhere are all kept, each record once:
// whether stored already or earlier in the same import, in the import's order.
TEST (LibraryRecords, AnImportKeepsEveryDistinctRecordOnceInItsOrder)
{
    const auto differingAt = [] (int byte) {
        auto r = image (1);
        r.set (byte, (juce::uint8) (r[byte] ^ 0x01));
        return r;
    };
    // The changed bytes are the first of the record, the last of the name and the last of the
    // record. A comparison that stopped short at either end or passed over the name would merge
    // two of these.
    const Bytes first = image (1), atStart = differingAt (0), inName = differingAt (ProgramImage::nameByte + 15),
                atEnd = differingAt (2047), other = image (2);

    Lib_Prog_Obj store;
    store.ADD_ARR (other);

    // Seven whole records go in. The first, atEnd, atStart and inName are new; the second first
    // and the second atEnd repeat earlier ones of this import, and other is in the store already.
    Bytes incoming;
    for (const auto* r : { &first, &atEnd, &first, &other, &atStart, &inName, &atEnd })
        incoming.addArray (*r);
    incoming.addArray (Bytes (image (3).begin(), 100));   // a partial record at the end

    // The size is 7 * 2048 + 100 = 14436 bytes. The last 100 make no whole record and are dropped.
    store.addUniqueRecords (incoming.begin(), (size_t) incoming.size());
    EXPECT_EQ (recordsOf (store), (std::vector<Bytes> { other, first, atEnd, atStart, inName }));

    // Its own records, given again, add nothing; no bytes add nothing.
    store.addUniqueRecords (store.getBlock().getData(), store.getBlock().getSize());
    // The length would be enough for two records, so the null pointer has to be noticed before the
    // length is used.
    store.addUniqueRecords (nullptr, 4096);
    EXPECT_EQ (store.size(), 5);
}

TEST (LibraryRecords, RemovingMovesTheLaterRecordsUpAndOutsideIndexesDoNothing)
{
    Lib_Prog_Obj store;
    for (int s : { 1, 2, 3 })
        store.ADD_ARR (image (s));

    // One below the first index, the first one past the end of three records, and one far outside.
    for (int bad : { -1, 3, 1000 })
    {
        store.REMOVE (bad);
        store.RENAME (bad, "X");
        store.SETCAT (bad, 5);
        EXPECT_TRUE (store.GET_MEM (bad).isEmpty());
        EXPECT_EQ (store.CAT (bad), 0);
        EXPECT_TRUE (store.NAME (bad).isEmpty());
    }
    // Comparing all the bytes also shows that no rename or category change landed in a
    // neighbouring record.
    EXPECT_EQ (recordsOf (store), (std::vector<Bytes> { image (1), image (2), image (3) }));

    // Index 1 now means what was index 2, so indexes kept from before a removal are out of date
    // from that point on.
    store.REMOVE (1);
    EXPECT_EQ (recordsOf (store), (std::vector<Bytes> { image (1), image (3) }));
}

TEST (LibraryRecords, NamesReadPrintableBytesAndRenameKeepsSixteenStoredCharacters)
{
    Lib_Prog_Obj store;
    auto r = image (1);
    // The name takes bytes 235 to 250. The codes 0x80 and 0x1F lie outside 0x20 to 0x7F and are
    // shown as 'A', while 0x7F itself is shown as it is.
    const juce::uint8 name[16] = { 0x42, 0x80, 0x1F, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x7F };
    for (int j = 0; j < 16; ++j)
        r.set (235 + j, name[j]);
    store.ADD_ARR (r);
    EXPECT_EQ (store.NAME (0), "BAA" + juce::String::repeatedString (" ", 12) + juce::String::charToString (0x7F));

    // The third character is checked as stored as well as shown, because the two can differ: code
    // 20 stays 20 in the record but reads as 'A'.
    struct Case
    {
        juce::String given;
        juce::String shown;
        juce::uint8 third;
    };
    const Case cases[] = {
        // clang-format off
        { "Twenty characters!!!", "Twenty character", 'e' },
        { "Pad",                  "Pad             ", 'd' },
        { juce::String::fromUTF8 ("Ca\xc3\xa9"), "Ca              ", ' ' },   // code 233 is stored as a blank
        { juce::String ("ab") + juce::String::charToString (20), "abA             ", 20 },
        // clang-format on
    };
    for (const auto& c : cases)
    {
        // Each case renames the same record, so "Pad" has to blank the thirteen characters left
        // over from "Twenty character".
        store.RENAME (0, c.given);
        const auto stored = bytesOf (store.GET_MEM (0));
        EXPECT_EQ (stored[237], c.third) << c.given;
        EXPECT_EQ (store.NAME (0), c.shown);
        // The name ends at 235 + 16 = 251. From there to the end the record must still be what was
        // added.
        EXPECT_EQ (Bytes (stored.begin() + 251, 2048 - 251), Bytes (r.begin() + 251, 2048 - 251));
    }

    // 511 does not fit in a byte and reads back as 255.
    store.SETCAT (0, 0x1FF);
    EXPECT_EQ (store.CAT (0), 255);
}

TEST_F (LibraryStore, AWrittenLibraryReadsBackAsTheSameRecordsAndTheSameFile)
{
    fill ({ 1, 2, 3 });
    list.modified = true;

    ASSERT_TRUE (list.Save_Library_File (at ("three.zez2_l")));
    EXPECT_FALSE (list.modified);
    const auto written = readFile (at ("three.zez2_l"));
    // 13 header bytes, 3 * 2048 for the records and 13 trailer bytes.
    EXPECT_EQ (written.size(), 6170);
    EXPECT_EQ (written, libraryFile ({ image (1), image (2), image (3) }));
    EXPECT_EQ (bytesOf (list.Collect_Library_Data()), written);

    // Loading a library file only fills the import store. LIB stays empty until the import is
    // taken over.
    KroFile other;
    other.Load_Library_File (at ("three.zez2_l"));
    EXPECT_EQ (recordsOf (other.m_Lib), recordsOf (list.LIB));
    EXPECT_EQ (other.LIB.size(), 0);

    // The working library is read straight into LIB instead. Both flags are set first, so the test
    // sees that a successful read clears them.
    KroFile working;
    working.markChanged();
    ASSERT_EQ (working.readWorkingLibrary (at ("three.zez2_l")), KroFile::Read::read);
    EXPECT_FALSE (working.modified);
    EXPECT_FALSE (working.workingChanged);
    EXPECT_EQ (recordsOf (working.LIB), recordsOf (list.LIB));
    EXPECT_EQ (working.rowCount, 3);

    // Saving what was read gives the same bytes again, so the round trip neither reorders nor
    // alters records.
    ASSERT_TRUE (working.Save_Library_File (at ("again.zez2_l")));
    EXPECT_EQ (readFile (at ("again.zez2_l")), written);
}

TEST_F (LibraryStore, ReadersTakeWholeRecordsAfterTheHeaderAndRefuseAnyOtherFile)
{
    using Read = KroFile::Read;
    // For Load_Library_File, the result tells whether the header was accepted, not whether a
    // record was found: 2060 bytes are read but hold none.
    struct Case
    {
        const char* what;
        Bytes file;
        Read read;
        std::vector<Bytes> records;
    };
    // A header and one record need 13 + 2048 = 2061 bytes, and at 2060 the record is one byte
    // short. The file with another header is long enough for two records, so its size is no reason
    // to refuse it.
    const Case cases[] = {
        // clang-format off
        { "one record and 5 stray bytes", libraryFile ({ image (1) }, { 1, 2, 3, 4, 5 }), Read::read, { image (1) } },
        { "no trailer",                   Bytes (libraryFile ({ image (1) }).begin(), 2061), Read::read, { image (1) } },
        { "2060 bytes",                   Bytes (libraryFile ({ image (1) }).begin(), 2060), Read::read, {} },
        { "the same program twice",       libraryFile ({ image (1), image (1), image (2) }), Read::read, { image (1), image (2) } },
        { "another header",               concat ({ filled (13, 'x'), image (2), filled (2047, 'y') }), Read::refused, {} },
        { "the header one byte late",     concat ({ { 0 }, libraryFile ({ image (2) }) }), Read::refused, {} },
        { "empty",                        {}, Read::refused, {} },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        writeFile (at ("in.zez2_l"), c.file);
        // An earlier import is put in place before each load. It must be gone afterwards even when
        // the file is refused.
        list.m_Lib.ADD_ARR (image (9));
        EXPECT_EQ (list.Load_Library_File (at ("in.zez2_l")), c.read) << c.what;
        EXPECT_EQ (recordsOf (list.m_Lib), c.records) << c.what;
    }

    list.m_Lib.ADD_ARR (image (9));
    EXPECT_EQ (list.Load_Library_File (at ("missing.zez2_l")), Read::missing);
    EXPECT_EQ (list.m_Lib.size(), 0);

    // The working library's reader keeps duplicates; a file without a whole
    // record, a missing one and a foreign one leave the library and its flags.
    fill ({ 7 });
    // Sets both flags, so that a failed read which cleared either of them would show below.
    list.markChanged();
    // The same 2060 bytes that Load_Library_File reports as read count as missing here, since a
    // file without a whole record must not empty the working library.
    const std::pair<Bytes, Read> untouched[] = {
        { Bytes (libraryFile ({ image (1) }).begin(), 2060), Read::missing },
        { concat ({ filled (13, 'x'), image (1), image (2) }), Read::refused },
        { {}, Read::refused },
    };
    for (const auto& [file, read] : untouched)
    {
        writeFile (at ("Lib.dat"), file);
        EXPECT_EQ (list.readWorkingLibrary (at ("Lib.dat")), read);
    }
    EXPECT_EQ (list.readWorkingLibrary (at ("none.dat")), Read::missing);
    EXPECT_EQ (recordsOf (list.LIB), (std::vector<Bytes> { image (7) }));
    EXPECT_TRUE (list.modified);
    EXPECT_TRUE (list.workingChanged);

    // Two equal records replace seed 7 and both stay. An import of the same file would keep one.
    writeFile (at ("Lib.dat"), libraryFile ({ image (1), image (1) }, { 5 }));
    ASSERT_EQ (list.readWorkingLibrary (at ("Lib.dat")), Read::read);
    EXPECT_EQ (recordsOf (list.LIB), (std::vector<Bytes> { image (1), image (1) }));
}

TEST_F (LibraryStore, AnImportReplacesOrIsAppendedWithoutADuplicateTest)
{
    fill ({ 1 });
    list.modified = true;

    // An empty import changes nothing.
    list.from_m_Lib_to_LIB (false);
    // Replacing with an empty import would otherwise wipe the library.
    EXPECT_EQ (list.LIB.size(), 1);
    EXPECT_TRUE (list.modified);

    // The import itself drops the repeated record and holds seeds 1 and 2. Appending these to a
    // library with seed 1 then gives 1, 1, 2.
    writeFile (at ("in.zez2_l"), libraryFile ({ image (1), image (1), image (2) }));
    list.Load_Library_File (at ("in.zez2_l"));
    list.from_m_Lib_to_LIB (true);
    EXPECT_EQ (recordsOf (list.LIB), (std::vector<Bytes> { image (1), image (1), image (2) }));
    EXPECT_TRUE (list.modified);
    EXPECT_EQ (list.rowCount, 3);

    // false replaces and clears the modified flag, true appends and sets it. The import store
    // keeps its records either way, so the next call can append the same two again: 2 + 2 = 4.
    list.from_m_Lib_to_LIB (false);
    EXPECT_EQ (recordsOf (list.LIB), (std::vector<Bytes> { image (1), image (2) }));
    EXPECT_FALSE (list.modified);
    EXPECT_EQ (list.m_Lib.size(), 2);

    list.from_m_Lib_to_LIB (true);
    EXPECT_TRUE (list.modified);
    EXPECT_EQ (list.LIB.size(), 4);
}

TEST_F (LibraryStore, AnEmptyLibraryIsNeverWrittenToALibraryFileOfTheUsers)
{
    fill ({ 1, 2 });
    ASSERT_TRUE (list.Save_Library_File (at ("mine.zez2_l")));
    const auto before = readFile (at ("mine.zez2_l"));

    list.LIB.clear();
    list.markChanged();
    // The save reports failure and keeps the flag, because there is no data to write. The file
    // must still hold the two programs saved before.
    EXPECT_FALSE (list.Save_Library_File (at ("mine.zez2_l")));
    EXPECT_TRUE (list.modified);
    EXPECT_TRUE (list.Collect_Library_Data().isEmpty());
    EXPECT_EQ (readFile (at ("mine.zez2_l")), before);
}

TEST_F (LibraryStore, TheWorkingLibraryIsWrittenOnlyWhenItDiffersAndAnEmptiedOneAsHeaderAndTrailer)
{
    const auto working = FileMan::DefaultObjectLib();
    const Bytes emptied { 'Z', 'o', 'r', 'v', 'i', 'k', '7', ' ', 'L', 'i', 'b', 'r', '>',
                          '<', 'Z', 'o', 'r', 'v', 'i', 'k', '7', ' ', 'L', 'i', 'b', 'r' };

    // Nothing read and nothing changed: another instance's newer file stays.
    writeFile (working, libraryFile ({ image (1), image (2) }));
    // fill() sets no flag. The library now differs from the file, but it does not count as
    // changed, and the write returns true without touching the file.
    fill ({ 5 });
    EXPECT_TRUE (list.writeWorkingLibrary (working));
    EXPECT_EQ (readFile (working), libraryFile ({ image (1), image (2) }));

    ASSERT_EQ (list.readWorkingLibrary (working), KroFile::Read::read);
    EXPECT_TRUE (list.writeWorkingLibrary (working));
    EXPECT_EQ (readFile (working), libraryFile ({ image (1), image (2) }));

    // A replacing import clears the modified flag but still differs from the file.
    list.m_Lib.ADD_ARR (image (3));
    list.from_m_Lib_to_LIB (false);
    EXPECT_FALSE (list.modified);
    // The two flags answer different questions: modified is about saving to a file of the user's,
    // workingChanged about the working library's file.
    EXPECT_TRUE (list.workingChanged);
    ASSERT_TRUE (list.writeWorkingLibrary (working));
    EXPECT_EQ (readFile (working), libraryFile ({ image (3) }));
    EXPECT_FALSE (list.workingChanged);

    // Emptied on purpose: 26 bytes, which read back as an empty library.
    list.setListIndex (0, false);
    // Removes the last record through the list, which marks the library as changed. Clearing LIB
    // directly would not.
    list.removeItem();
    ASSERT_TRUE (list.writeWorkingLibrary (working));
    EXPECT_EQ (readFile (working), emptied);

    KroFile other;
    // Starts with a record, so the read has to empty the library. Header and trailer alone mean an
    // emptied library, whereas a header with a cut record counts as missing.
    other.LIB.ADD_ARR (image (4));
    ASSERT_EQ (other.readWorkingLibrary (working), KroFile::Read::read);
    EXPECT_EQ (other.LIB.size(), 0);
    EXPECT_FALSE (other.workingChanged);

    // A library empty because nothing was there to read writes nothing.
    working.deleteFile();
    KroFile fresh;
    EXPECT_EQ (fresh.readWorkingLibrary (working), KroFile::Read::missing);
    // Having nothing to write is a success, and no file is created for it.
    EXPECT_TRUE (fresh.writeWorkingLibrary (working));
    EXPECT_FALSE (working.exists());
}

TEST_F (LibraryStore, AFailedWriteKeepsTheFlagSoTheChangesAreStillOfferedForSaving)
{
    fill ({ 1 });
    list.modified = true;

    // A plain file stands where the path needs a folder, so the write cannot succeed.
    writeFile (at ("plain"), filled (3, 1));
    EXPECT_FALSE (list.Save_Library_File (at ("plain").getChildFile ("lib.zez2_l")));
    EXPECT_TRUE (list.modified);

    // Over an existing file the new library arrives whole, nothing left beside it.
    writeFile (at ("lib.zez2_l"), filled (9000, 0x33));
    // The new file has 13 + 2048 + 13 = 2074 bytes. Writing over the old 9000 without shortening
    // it would leave the old tail behind.
    ASSERT_TRUE (list.Save_Library_File (at ("lib.zez2_l")));
    EXPECT_EQ (readFile (at ("lib.zez2_l")), libraryFile ({ image (1) }));
    // Just "plain" and "lib.zez2_l", so no temporary file is left.
    EXPECT_EQ (settings.fileNames().size(), 2);
}

TEST_F (LibraryStore, SaveAsAsksForALibraryFileCalledUntitled)
{
    fill ({ 4 });
    list.modified = true;
    // Answers with no file at first, which stands for a cancel.
    DialogAnswer dialog;

    EXPECT_FALSE (list.Save_As_Library_File());
    EXPECT_TRUE (list.modified);
    EXPECT_EQ (dialog.last.title, "Save ZEZ2 Program Library");
    EXPECT_EQ (dialog.last.initialFile.getFileName(), "Untitled");

    // The name has no extension, and the save adds ".zez2_l".
    dialog.answer = at ("Mine");
    ASSERT_TRUE (list.Save_As_Library_File());
    EXPECT_FALSE (list.modified);
    EXPECT_EQ (readFile (at ("Mine.zez2_l")), libraryFile ({ image (4) }));
}

TEST_F (LibraryStore, ABankImportKeepsEachProgramOnce)
{
    Bank_Program bank ("U1");
    // Seed 1 in slots 5 and 9 makes sure that the bank has at least one duplicate, whatever the
    // factory programs are.
    bank.PreloadFactoryData (0);
    bank.SetData (5, image (1));
    bank.SetData (9, image (1));

    list.m_Lib.ADD_ARR (image (8));
    list.Add_From_Bank (&bank, 128);
    // Builds the expected list from the bank itself: the first of each set of equal programs, in
    // slot order.
    std::vector<Bytes> expected;
    for (int slot = 0; slot < 128; ++slot)
    {
        const auto program = bank.GetData (slot);
        if (std::find (expected.begin(), expected.end(), program) == expected.end())
            expected.push_back (program);
    }
    EXPECT_EQ (recordsOf (list.m_Lib), expected);
    EXPECT_LT (list.m_Lib.size(), 128);

    // The count limits the import to slot 0, and the earlier import is replaced, not added to. A
    // null bank leaves the import empty.
    list.Add_From_Bank (&bank, 1);
    EXPECT_EQ (list.m_Lib.size(), 1);
    list.Add_From_Bank (nullptr, 128);
    EXPECT_EQ (list.m_Lib.size(), 0);
}

TEST_F (LibraryStore, ABankFileImportTakesTheProgramsOfItsDumpsInFileOrder)
{
    DialogAnswer dialog;
    // The stray bytes 1 and 0xF7 before and between the dumps must be passed over. The third dump
    // repeats seed 2 and adds nothing.
    writeFile (at ("bank.syx"), concat ({ { 1 }, dump (image (2), true, 0, 0), dump (image (1), true, 0, 1), { 0xF7 }, dump (image (2), true, 0, 2) }));

    list.m_Lib.ADD_ARR (image (8));
    list.Load_As_ProgramBank();
    // A cancelled dialog also empties the import, so seed 8 from before cannot be taken over by
    // mistake.
    EXPECT_EQ (list.m_Lib.size(), 0);
    EXPECT_EQ (dialog.last.title, "Load ZEZ2 Program Bank");

    dialog.answer = at ("bank.syx");
    list.Load_As_ProgramBank();
    EXPECT_EQ (recordsOf (list.m_Lib), (std::vector<Bytes> { image (2), image (1) }));
    EXPECT_EQ (list.LIB.size(), 0);

    // An edit-buffer dump belongs to no bank slot and is not imported, but the earlier import
    // still goes.
    writeFile (at ("bank.syx"), dump (image (2), false));
    list.Load_As_ProgramBank();
    EXPECT_EQ (list.m_Lib.size(), 0);
}

TEST_F (LibraryStore, ABankFileOfMoreThanABanksDumpsImportsEachProgramAndNoEmptyRecord)
{
    DialogAnswer dialog;
    Bytes dumps;
    // The program numbers wrap, so the dumps of seeds 128 and 129 say slots 0 and 1 again. Were
    // records placed by number, they would overwrite seeds 0 and 1.
    for (int i = 0; i < 130; ++i)
        dumps.addArray (dump (image (i), true, 0, i % 128));
    writeFile (at ("big.syx"), dumps);

    dialog.answer = at ("big.syx");
    list.Load_As_ProgramBank();
    ASSERT_EQ (list.m_Lib.size(), 130);
    EXPECT_EQ (bytesOf (list.m_Lib.GET_MEM (129)), image (129));
    // A record of zeros would mean that an unfilled slot had been imported as a program.
    EXPECT_FALSE (list.m_Lib.Check_Lib_InCat (block (filled (2048, 0))));
}
