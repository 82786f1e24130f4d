// File types, the dialogs in front of them, whole-file reads and writes, and
// the program and bank loaders.
#include "librarian/FileMan.h"

#include "LibraryFixtures.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace LibraryFixtures;

namespace
{
    // googletest builds a fresh fixture for each test, so chosenFile, title, refusal and the rest
    // never carry over from one test to the next. The members are constructed in the order written
    // and destroyed in reverse, so JUCE is running before the folder and FileMan exist and until
    // both are gone.
    struct FileManFixture : ::testing::Test
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder settings;
        FileMan files;

        // Only builds a path and creates nothing, so a test can also use it to name a file that is
        // missing or still to be written.
        juce::File at (const juce::String& name) const
        {
            return settings.folder().getChildFile (name);
        }

        void SetUp() override
        {
            // A fatal failure here returns before the folder is created, and googletest then skips
            // the test body, so nothing is written outside the test home.
            ASSERT_TRUE (settings.isUnderTestHome());
            settings.folder().createDirectory();
        }
    };
}

// The cases share one FileMan and run in table order. The final check relies on that order,
// because it expects the title that the last row left behind.
TEST_F (FileManFixture, EachFileTypeHasItsTitleAndExtensionsInOrder)
{
    struct Case
    {
        int type;
        const char* title;
        // The order counts: a save appends the first pattern's extension to a name typed without
        // one, so type 103 must list *.zez2_b before *.syx.
        juce::StringArray patterns;
    };
    const Case cases[] = {
        // clang-format off
        { 1,   "Load Single ZEZ2 Program",  { "*.zez2_p", "*.syx" } },
        { 3,   "Load ZEZ2 Program Bank",    { "*.zez2_b", "*.syx" } },
        { 4,   "Load ZEZ2 Program Library", { "*.zez2_l" } },
        { 8,   "Save Sysex File",           { "*.syx" } },
        { 10,  "Load FX Preset Bank",       { "*.fxb" } },
        { 11,  "Load FX Preset",            { "*.fxp" } },
        { 101, "Save Prophet ZEZ2 Program", { "*.zez2_p", "*.syx" } },
        { 103, "Save ZEZ2 Program Bank",    { "*.zez2_b", "*.syx" } },
        { 104, "Save ZEZ2 Program Library", { "*.zez2_l" } },
        { 110, "Save FX Preset Bank",       { "*.fxb" } },
        { 111, "Save FX Preset",            { "*.fxp" } },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        files.Set_FileDial (c.type);
        EXPECT_EQ (files.title, c.title) << c.type;
        EXPECT_EQ (files.wildcards, c.patterns) << c.type;
    }

    // A type outside the table keeps the title and leaves no patterns.
    files.Set_FileDial (2);
    // This is the title of type 111, the last row of the table. A row added after it changes what
    // is expected here.
    EXPECT_EQ (files.title, "Save FX Preset");
    EXPECT_TRUE (files.wildcards.isEmpty());
}

TEST_F (FileManFixture, OpenDialogAsksWithTheTypesFilterAndCancelKeepsTheChosenFile)
{
    // Takes the place of the real dialog: answer is what the user picks, last keeps the latest
    // request and shown counts the requests.
    DialogAnswer dialog;
    dialog.answer = at ("first.syx");

    ASSERT_TRUE (files.ShowMeOpen (FileMan::openMode, 1, "ignored"));
    EXPECT_EQ (dialog.shown, 1);
    EXPECT_FALSE (dialog.last.save);
    EXPECT_EQ (dialog.last.title, "Load Single ZEZ2 Program");
    EXPECT_EQ (dialog.last.filter, "*.zez2_p;*.syx");
    // The suggested name "ignored" must not reach an open dialog, so the initial file stays empty.
    EXPECT_EQ (dialog.last.initialFile, juce::File());
    EXPECT_EQ (files.chosenFile, at ("first.syx"));

    // An empty File as the answer stands for a cancel. The request is still made with the new
    // type's filter, but the earlier choice survives.
    dialog.answer = juce::File();
    EXPECT_FALSE (files.ShowMeOpen (FileMan::openMode, 4, {}));
    EXPECT_EQ (dialog.last.filter, "*.zez2_l");
    EXPECT_EQ (files.chosenFile, at ("first.syx"));

    // Other modes show nothing.
    dialog.answer = at ("other.syx");
    // An answer is ready, so a mode wrongly taken for open or save would change chosenFile and
    // raise the count above the two dialogs already shown.
    for (int mode : { 0, 97, 100, -98 })
        EXPECT_FALSE (files.ShowMeOpen (mode, 1, {})) << mode;
    EXPECT_EQ (dialog.shown, 2);
    EXPECT_EQ (files.chosenFile, at ("first.syx"));
}

// An extension of one letter counts as none and is kept in the name, so "bank.x" becomes
// "bank.x.zez2_b". From two letters on the name is left alone, even where the type doesn't list
// the extension, as with "bank.ab".
TEST_F (FileManFixture, SaveDialogStartsInDocumentsAndAddsTheFirstExtensionToShortOnes)
{
    DialogAnswer dialog;
    struct Case
    {
        const char* typed;
        const char* chosen;
    };
    const Case cases[] = {
        // clang-format off
        { "bank",        "bank.zez2_b" },
        { "bank.syx",    "bank.syx" },
        { "bank.ab",     "bank.ab" },
        { "bank.zez2_b", "bank.zez2_b" },
        { "bank.x",      "bank.x.zez2_b" },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        dialog.answer = at (c.typed);
        ASSERT_TRUE (files.ShowMeOpen (FileMan::saveMode, 103, "Untitled")) << c.typed;
        EXPECT_EQ (files.chosenFile, at (c.chosen)) << c.typed;
    }

    // The loop asked with the same type and suggestion each time, so its last request can speak
    // for all five.
    EXPECT_TRUE (dialog.last.save);
    EXPECT_EQ (dialog.last.title, "Save ZEZ2 Program Bank");
    EXPECT_EQ (dialog.last.filter, "*.zez2_b;*.syx");
    // The suggestion is placed in the documents folder, while the answers above lie in the
    // settings folder: where the dialog starts does not limit where the user saves.
    EXPECT_EQ (dialog.last.initialFile,
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Untitled"));
}

// A save dialog can only confirm the name that was typed. Once "Mine" has become "Mine.zez2_l" the
// target is another file, so FileMan has to ask about that one itself before it writes.
TEST_F (FileManFixture, AnExtensionAddedAfterTheDialogReplacesAnExistingFileOnlyWhenTheUserAgrees)
{
    DialogAnswer dialog;
    std::vector<juce::File> asked;
    bool agree = false;
    // The lambda holds asked and agree by reference, so the test can change the user's answer
    // between saves. Both are declared before the confirmer and so outlive it.
    FileDialog::ScopedConfirmer confirmer { [&] (const juce::File& f) { asked.push_back (f); return agree; } };

    struct Case
    {
        int type;
        const char* existing;
    };
    const Case cases[] = { { 104, "Mine.zez2_l" }, { 103, "Mine.zez2_b" }, { 110, "Mine.fxb" }, { 111, "Mine.fxp" } };
    for (const auto& c : cases)
    {
        // The old content differs from the new in length and in value, 20 bytes of 0x44 against 5
        // bytes of 1, so even a partial write would show.
        writeFile (at (c.existing), filled (20, 0x44));
        // The previous case left a chosen file. It is cleared so that the refused save can be seen
        // to set none.
        files.chosenFile = juce::File();
        asked.clear();

        dialog.answer = at ("Mine");
        agree = false;
        EXPECT_FALSE (files.Save_File_Data_As (filled (5, 1), c.type, "Mine")) << c.type;
        EXPECT_EQ (readFile (at (c.existing)), filled (20, 0x44)) << c.type;
        EXPECT_EQ (files.chosenFile, juce::File()) << c.type;
        // Exactly one question, and it names the file with its extension, not the "Mine" that was
        // typed.
        EXPECT_EQ (asked, (std::vector<juce::File> { at (c.existing) })) << c.type;

        agree = true;
        ASSERT_TRUE (files.Save_File_Data_As (filled (5, 1), c.type, "Mine")) << c.type;
        EXPECT_EQ (readFile (at (c.existing)), filled (5, 1)) << c.type;

        // The file the user confirmed in the dialog is not asked about again,
        // nor is a name that is still free.
        asked.clear();
        // This answer already carries its extension, so the path doesn't change after the dialog
        // and no second question is due.
        dialog.answer = at (c.existing);
        EXPECT_TRUE (files.ShowMeOpen (FileMan::saveMode, c.type, "Mine")) << c.type;
        dialog.answer = at ("Free");
        // ShowMeOpen only chooses a file and writes nothing, so "Free" plus the extension does not
        // exist and there is nothing to ask about.
        EXPECT_TRUE (files.ShowMeOpen (FileMan::saveMode, c.type, "Mine")) << c.type;
        EXPECT_TRUE (asked.empty()) << c.type;
    }
}

// No ScopedConfirmer is installed here. A missing answer has to count as a no, since a yes would
// silently replace the 20 bytes already there.
TEST_F (FileManFixture, WithNoOneToAskAnExistingFileIsNotReplaced)
{
    DialogAnswer dialog;
    writeFile (at ("Mine.zez2_l"), filled (20, 0x44));
    dialog.answer = at ("Mine");
    EXPECT_FALSE (files.Save_File_Data_As (filled (5, 1), 104, "Mine"));
    EXPECT_EQ (readFile (at ("Mine.zez2_l")), filled (20, 0x44));
}

// Characters that are not legal in a file name are dropped, not replaced, and so are leading dots
// and outer spaces. "../../.config/evil" loses its slashes, which leaves ".....configevil", and
// then its leading dots, which gives "configevil". If nothing remains, as with "..", the name is
// "Untitled".
TEST_F (FileManFixture, TheSuggestedNameIsALegalFileNameInTheFolderItIsSuggestedIn)
{
    DialogAnswer dialog;
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    struct Case
    {
        // A juce::String rather than a plain literal, because one case is assembled from control
        // characters, including 0x85 from above the ASCII range.
        juce::String name;
        const char* suggested;
    };
    const Case cases[] = {
        // clang-format off
        { "  Warm Pad      ",              "Warm Pad" },
        { "../../.config/evil",           "configevil" },
        { "..",                            "Untitled" },
        { ".hidden",                       "hidden" },
        { "",                              "Untitled" },
        { "                ",              "Untitled" },
        { "A/B\\C:D*E?",                   "ABCDE" },
        { juce::String::charToString (0x14) + "Lead" + juce::String::charToString (0x1F) + juce::String::charToString (0x85), "Lead" },
        { "/etc/passwd",                   "etcpasswd" },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (FileMan::suggestedFileName (c.name), c.suggested) << c.name;
        // The result is ignored because only the request matters here, and that is recorded
        // whatever the dialog answers.
        files.ShowMeOpen (FileMan::saveMode, 101, c.name);
        // A separator or ".." surviving in the name would move the suggestion to another folder,
        // so the parent is checked apart from the name.
        EXPECT_EQ (dialog.last.initialFile.getParentDirectory(), documents) << c.name;
        EXPECT_EQ (dialog.last.initialFile.getFileName(), c.suggested) << c.name;
    }
}

// The limit is inclusive: 67108864 bytes are read and 67108865 are refused. The loaders and both
// library readers are held to it as well as OpenFileI.
TEST_F (FileManFixture, WholeFileReadsRefuseAFileLargerThanSixtyFourMegabytes)
{
    constexpr juce::int64 cap = 64 * 1024 * 1024;
    const auto big = at ("big.syx");
    // The file starts with a complete program dump that the loaders would otherwise accept, so
    // their refusal below can only come from the size.
    writeFile (big, dump (image (1)));

    // Sparse files: no disk is filled for them.
    std::filesystem::resize_file (big.getFullPathName().toStdString(), (std::uintmax_t) cap);
    // Growing the file fills it with zeros, and the read has to return those too, not just the
    // dump at the front.
    EXPECT_EQ (files.OpenFileI (big).size(), (int) cap);

    std::filesystem::resize_file (big.getFullPathName().toStdString(), (std::uintmax_t) cap + 1);
    EXPECT_TRUE (files.OpenFileI (big).isEmpty());
    EXPECT_FALSE (files.Load_Program_Single_File (big));
    EXPECT_FALSE (files.Load_Program_Bank_File (big));

    const auto library = at ("big.zez2_l");
    writeFile (library, libraryFile ({ 1 }));
    std::filesystem::resize_file (library.getFullPathName().toStdString(), (std::uintmax_t) cap + 1);
    KroFile list;
    EXPECT_EQ (list.Load_Library_File (library), KroFile::Read::refused);
    EXPECT_EQ (list.readWorkingLibrary (library), KroFile::Read::refused);
    // Sizes are not negative, so a sum of zero means that both lists stayed empty.
    EXPECT_EQ (list.m_Lib.size() + list.LIB.size(), 0);
}

TEST_F (FileManFixture, SaveAsWritesTheBytesOnlyWhenConfirmed)
{
    DialogAnswer dialog;
    const auto bytes = dump (image (1));

    dialog.answer = juce::File();
    EXPECT_FALSE (files.Save_File_Data_As (bytes, 101, "Mine"));
    // A cancelled save must not leave even an empty file in the folder.
    EXPECT_TRUE (settings.fileNames().isEmpty());

    dialog.answer = at ("Mine");
    ASSERT_TRUE (files.Save_File_Data_As (bytes, 101, "Mine"));
    EXPECT_EQ (readFile (at ("Mine.zez2_p")), bytes);

    dialog.answer = at ("notes.txt");
    // The text goes out as UTF-8 with no byte order mark and no terminating zero, so four
    // characters become five bytes. The name keeps its .txt although type 8 lists only *.syx.
    ASSERT_TRUE (files.Save_File_Text_As (juce::String::fromUTF8 ("Caf\xc3\xa9"), 8, "notes"));
    EXPECT_EQ (readFile (at ("notes.txt")), (Bytes { 'C', 'a', 'f', 0xC3, 0xA9 }));
}

// Three outcomes have to be told apart: a failed write returns false with writeFailed set, a
// cancel returns false with it clear, and a success returns true with it clear.
TEST_F (FileManFixture, ASaveThatCannotBeWrittenReportsTheFailureAndTheFileItMeant)
{
    DialogAnswer dialog;
    at ("Mine.zez2_p").createDirectory();   // a folder where the file would go
    const ReadOnlyFolder readOnly { at ("locked") };
    // The first two cases prove nothing unless the folder really refuses writes, so the test stops
    // here if it does not.
    ASSERT_TRUE (readOnly.holds());

    struct Case
    {
        const char* what;
        juce::File answer;
        // The path after the extension was added. A typed "Mine" must be reported as
        // "Mine.zez2_p", the file the save was aiming at.
        juce::File meant;
    };
    const Case cases[] = {
        { "into a read-only folder", readOnly.folder.getChildFile ("Mine.zez2_p"), readOnly.folder.getChildFile ("Mine.zez2_p") },
        { "typed without its extension", readOnly.folder.getChildFile ("Mine"), readOnly.folder.getChildFile ("Mine.zez2_p") },
        { "over a folder of the file's name", at ("Mine.zez2_p"), at ("Mine.zez2_p") },
    };

    for (const auto& c : cases)
    {
        dialog.answer = c.answer;
        EXPECT_FALSE (files.Save_File_Data_As (dump (image (1)), 101, "Mine")) << c.what;
        EXPECT_TRUE (files.writeFailed) << c.what;
        EXPECT_EQ (files.chosenFile, c.meant) << c.what;
        // The message gives the file name without its folder, which is why one text fits all three
        // cases.
        EXPECT_EQ (FileMan::unwrittenMessage (files.chosenFile), "The file could not be written: \"Mine.zez2_p\"") << c.what;

        // Cleared so that the text save has to raise the flag itself and can't pass on what the
        // data save left.
        files.writeFailed = false;
        EXPECT_FALSE (files.Save_File_Text_As ("text", 101, "Mine")) << c.what;
        EXPECT_TRUE (files.writeFailed) << c.what;
    }
    EXPECT_TRUE (at ("Mine.zez2_p").isDirectory());
    // Directories and files are both counted, so a leftover temporary file would show here as
    // well.
    EXPECT_EQ (readOnly.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A cancel is no failure, and a save that goes through clears one.
    dialog.answer = juce::File();
    // The last save of the loop left writeFailed set, so this also shows that a cancel clears an
    // old failure.
    EXPECT_FALSE (files.Save_File_Data_As (dump (image (1)), 101, "Mine"));
    EXPECT_FALSE (files.writeFailed);
    files.writeFailed = true;
    dialog.answer = at ("Free.zez2_p");
    EXPECT_TRUE (files.Save_File_Data_As (dump (image (1)), 101, "Mine"));
    EXPECT_FALSE (files.writeFailed);
}

TEST_F (FileManFixture, WholeFileWritesReplaceTheFileAndLeaveNothingBeside)
{
    const auto target = at ("user.syx");
    // Much longer than what replaces it: if the file were overwritten in place without being cut,
    // the old bytes would remain after the tenth.
    writeFile (target, filled (5000, 0x11));

    ASSERT_TRUE (files.SaveFileI (target, filled (10, 0x22)));
    EXPECT_EQ (readFile (target), filled (10, 0x22));
    ASSERT_TRUE (files.SaveFileS (target, "abc"));
    EXPECT_EQ (readFile (target), (Bytes { 'a', 'b', 'c' }));
    // The listing must hold the target alone, so any helper file used during the two writes has to
    // be gone by now.
    EXPECT_EQ (settings.fileNames(), juce::StringArray ("user.syx"));

    // A target that cannot be written is refused as a whole.
    writeFile (at ("plain"), filled (3, 1));
    // "plain" is an ordinary file, so nothing can be created inside it. The write must return
    // false and leave that file as it was.
    EXPECT_FALSE (files.SaveFileI (at ("plain").getChildFile ("inside.syx"), filled (10, 0x22)));
    EXPECT_EQ (readFile (at ("plain")), filled (3, 1));
}

TEST_F (FileManFixture, ReadingAMissingFileGivesNothing)
{
    // Filled beforehand so that the failed read has something to clear. Otherwise a caller could
    // take an earlier file's bytes for this one's.
    files.fileBytes = filled (4, 9);
    EXPECT_TRUE (files.OpenFileI (at ("missing.syx")).isEmpty());
    EXPECT_TRUE (files.fileBytes.isEmpty());

    writeFile (at ("four"), filled (4, 9));
    EXPECT_EQ (files.OpenFileI (at ("four")), filled (4, 9));
}

// An end byte before the first start is skipped, and a second start inside the message is ordinary
// content. In { 0xF0, 1, 0xF0, 2, 0xF7, 0xF7 } the cut runs from index 0 to index 4. Without a
// start, or without an end after it, the result is empty.
TEST_F (FileManFixture, SysexIsCutFromTheFirstStartToTheFirstEndAfterIt)
{
    struct Case
    {
        Bytes in, out;
    };
    const Case cases[] = {
        // clang-format off
        { { 1, 0xF0, 5, 0xF7, 2 },          { 0xF0, 5, 0xF7 } },
        { { 0xF7, 0xF0, 0xF7, 0xF0, 0xF7 }, { 0xF0, 0xF7 } },
        { { 0xF0, 1, 0xF0, 2, 0xF7, 0xF7 }, { 0xF0, 1, 0xF0, 2, 0xF7 } },
        { { 1, 2, 0xF7 },                   {} },
        { { 0xF7, 0xF0, 1, 2 },             {} },
        { {},                               {} },
        // clang-format on
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileMan::GET_SYSEX_FROM_FILE (c.in), c.out);
}

// A raw image is 2048 bytes and is recognised by the length of the whole file. The case with a
// short message inside still loads, since 100 + 3 + 1945 = 2048. A file of that length which
// itself runs from 0xF0 to 0xF7 counts as a message and is refused, and 2049 raw bytes are refused
// too.
TEST_F (FileManFixture, SingleProgramLoadTakesTheFirstMessageOfTheFile)
{
    const auto first = image (1), second = image (2);
    struct Case
    {
        const char* what;
        Bytes file;
        bool loads;
    };
    const Case cases[] = {
        // clang-format off
        { "program dump with noise around", concat ({ { 0, 1, 2 }, dump (first, true, 3, 7), { 9, 9 } }), true },
        { "edit-buffer dump",               dump (first, false), true },
        { "first of two messages",          concat ({ dump (first), dump (second) }), true },
        { "raw image, the whole file",      first, true },
        { "raw image holding a short message", concat ({ Bytes (first.begin(), 100), { 0xF0, 1, 0xF7 }, Bytes (first.begin() + 103, 1945) }), true },
        { "image-long message in the file", concat ({ { 0xF0 }, Bytes (first.begin() + 1, 2046), { 0xF7 }, { 1, 2 } }), false },
        { "image-long message, the whole file", concat ({ { 0xF0 }, Bytes (first.begin() + 1, 2046), { 0xF7 } }), false },
        { "raw image and one more byte",    concat ({ first, { 0 } }), false },
        { "message of another length",      concat ({ { 0xF0 }, filled (100, 1), { 0xF7 } }), false },
        { "start without an end",           concat ({ { 0xF0 }, filled (3000, 1) }), false },
        { "ten bytes, one short message",   { 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7 }, false },
        { "nine bytes",                     { 0xF0, 1, 2, 3, 4, 5, 6, 7, 0xF7 }, false },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        writeFile (at ("p.syx"), c.file);
        EXPECT_EQ (files.Load_Program_Single_File (at ("p.syx")), c.loads) << c.what;
        // fileBytes keeps the whole file, noise included, whether or not a program was found in
        // it.
        EXPECT_EQ (files.fileBytes, c.file) << c.what;
    }

    writeFile (at ("p.syx"), concat ({ { 7 }, dump (first), dump (second) }));
    ASSERT_TRUE (files.Load_Program_Single_File (at ("p.syx")));
    ASSERT_NE (files.loadedProgram, nullptr);
    // The loaded data is the bare image, without the message around it. The two images differ, so
    // this also shows which message was taken.
    EXPECT_EQ (files.loadedProgram->programData, first);

    EXPECT_FALSE (files.Load_Program_Single_File (at ("missing.syx")));
    EXPECT_TRUE (files.fileBytes.isEmpty());
}

// Unlike the single loader, which stops at the first message, this one goes through the whole file
// and drops what lies between the dumps. The stray { 0xF0, 3 } before b is a start with no end of
// its own, and it must not swallow b.
TEST_F (FileManFixture, BankLoadCollectsEveryProgramDump)
{
    const auto a = dump (image (1), true, 0, 0), b = dump (image (2), true, 0, 1), c = dump (image (3), true, 0, 2);

    writeFile (at ("b.syx"), concat ({ { 1, 2 }, a, { 0xF0, 3 }, b, { 0xF7 }, c, { 4 } }));
    ASSERT_TRUE (files.Load_Program_Bank_File (at ("b.syx")));
    ASSERT_NE (files.loadedProgram, nullptr);
    EXPECT_EQ (files.loadedProgram->messageCount, 3);
    // fileBytes is cut down to the joined dumps here, whereas a single load leaves it as read.
    EXPECT_EQ (files.fileBytes, concat ({ a, b, c }));
    // A bank keeps its programs as complete messages, not as bare images like a single load.
    EXPECT_EQ (files.loadedProgram->programData, concat ({ a, b, c }));

    // An edit-buffer dump is good enough for the single loader but not for a bank.
    for (const auto& refused : { dump (image (1), false), filled (9, 0xF0), Bytes() })
    {
        writeFile (at ("b.syx"), refused);
        EXPECT_FALSE (files.Load_Program_Bank_File (at ("b.syx")));
        // After a refusal loadedProgram still points to an object, now with no messages, so the
        // count from the earlier load of three is gone.
        EXPECT_EQ (files.loadedProgram->messageCount, 0);
    }
}

// Truncated means that the file is empty or that a dump of the expected kind begins but is too
// short; foreign means that no such dump begins. A header followed by an early 0xF7 is still
// truncated, because the end byte does not make up for the missing data.
TEST_F (FileManFixture, ARefusedProgramOrBankFileTellsWhyItGaveNothing)
{
    const auto programDump = dump (image (1)), editDump = dump (image (1), false);
    auto otherDevice = programDump;
    // Changes the byte after the start and nothing else, so the length and the end are still right
    // and only the header can give it away.
    otherDevice.set (1, 0x42);

    struct Case
    {
        const char* what;
        Bytes file;
        // The two differ in one row: a cut edit-buffer dump is a broken file to the single loader,
        // but to the bank loader it is a kind it does not take at all.
        LoadRefusal single, bank;
    };
    const Case cases[] = {
        // clang-format off
        { "an empty file",                 {},                                    LoadRefusal::truncated, LoadRefusal::truncated },
        { "cut inside the header",         { 0xF0, 0x01, 0x2F },                  LoadRefusal::truncated, LoadRefusal::truncated },
        { "a program dump cut short",      Bytes (programDump.begin(), 1200),     LoadRefusal::truncated, LoadRefusal::truncated },
        { "noise, then a dump cut short",  concat ({ filled (20, 7), Bytes (programDump.begin(), 2345) }), LoadRefusal::truncated, LoadRefusal::truncated },
        { "an edit-buffer dump cut short", Bytes (editDump.begin(), 1200),        LoadRefusal::truncated, LoadRefusal::foreign },
        { "another device's dump",         otherDevice,                           LoadRefusal::foreign,   LoadRefusal::foreign },
        { "a short message of its own",    { 0xF0, 0x01, 0x2F, 0x02, 0, 0, 0, 0, 0, 0xF7, 0, 0 }, LoadRefusal::truncated, LoadRefusal::truncated },
        { "text",                          filled (3000, 'a'),                    LoadRefusal::foreign,   LoadRefusal::foreign },
        { "a message of another length",   concat ({ { 0xF0 }, filled (100, 1), { 0xF7 } }), LoadRefusal::foreign, LoadRefusal::foreign },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        writeFile (at ("f.syx"), c.file);
        EXPECT_FALSE (files.Load_Program_Single_File (at ("f.syx"))) << c.what;
        EXPECT_EQ (files.refusal, c.single) << c.what;
        EXPECT_FALSE (files.Load_Program_Bank_File (at ("f.syx"))) << c.what;
        EXPECT_EQ (files.refusal, c.bank) << c.what;
    }

    // A file that is not there, or too large to read, could not be read.
    const auto big = at ("big.syx");
    writeFile (big, programDump);
    // The cast applies to the 64, so the product and the added byte are computed in the wide type.
    std::filesystem::resize_file (big.getFullPathName().toStdString(), (std::uintmax_t) 64 * 1024 * 1024 + 1);
    for (const auto& file : { at ("missing.syx"), big })
    {
        EXPECT_FALSE (files.Load_Program_Single_File (file));
        EXPECT_EQ (files.refusal, LoadRefusal::unreadable);
        EXPECT_FALSE (files.Load_Program_Bank_File (file));
        EXPECT_EQ (files.refusal, LoadRefusal::unreadable);
    }

    // A load that takes its file, and a cancelled dialog, leave no refusal.
    writeFile (at ("f.syx"), programDump);
    EXPECT_TRUE (files.Load_Program_Single_File (at ("f.syx")));
    EXPECT_EQ (files.refusal, LoadRefusal::none);
    // A stale refusal is planted before each of the next loads, so finding none afterwards proves
    // that the load reset it.
    files.refusal = LoadRefusal::foreign;
    EXPECT_TRUE (files.Load_Program_Bank_File (at ("f.syx")));
    EXPECT_EQ (files.refusal, LoadRefusal::none);

    // No answer is set, and that acts as a cancel. The loaders without a file argument go through
    // the dialog, so they return false with no reason to report.
    DialogAnswer cancel;
    files.refusal = LoadRefusal::foreign;
    EXPECT_FALSE (files.Load_Program_Single());
    EXPECT_EQ (files.refusal, LoadRefusal::none);
    files.refusal = LoadRefusal::foreign;
    EXPECT_FALSE (files.Load_Program_Bank());
    EXPECT_EQ (files.refusal, LoadRefusal::none);
}

// The same one-dump file goes through both loaders: the single load yields its image, the bank
// load a bank of one message.
TEST_F (FileManFixture, LoadersAskFirstAndACancelLoadsNothing)
{
    DialogAnswer dialog;
    writeFile (at ("one.syx"), dump (image (4)));

    dialog.answer = juce::File();
    EXPECT_FALSE (files.Load_Program_Single());
    EXPECT_FALSE (files.Load_Program_Bank());
    // The pointer starts out null, and a cancel must not create an empty program that a caller
    // could mistake for a loaded one.
    EXPECT_EQ (files.loadedProgram, nullptr);
    EXPECT_EQ (dialog.last.title, "Load ZEZ2 Program Bank");

    dialog.answer = at ("one.syx");
    ASSERT_TRUE (files.Load_Program_Single());
    EXPECT_EQ (dialog.last.title, "Load Single ZEZ2 Program");
    EXPECT_EQ (files.loadedProgram->programData, image (4));
    ASSERT_TRUE (files.Load_Program_Bank());
    EXPECT_EQ (files.loadedProgram->messageCount, 1);
}

TEST_F (FileManFixture, TheWorkingLibraryLivesInTheSettingsFolder)
{
    // The path is worked out inside the temporary settings folder, so tests that use the default
    // library stay within that folder.
    EXPECT_EQ (FileMan::DefaultObjectLib(), settings.folder().getChildFile ("Lib.dat"));
}
