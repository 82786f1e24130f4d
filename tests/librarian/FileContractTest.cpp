// The files the plug-in reads, written out byte by byte here rather than by
// the plug-in's own writers, each run through every reader that could be
// handed it: a library import, the working library, the program and bank
// loaders, the ".fxp" and ".fxb" loaders and the bank data file's reader.
// What each reader must make of each file is one row of the table.
#include "controller/MidiCntrState.h"
#include "controller/PluginProcessor.h"
#include "controller/SettingsFiles.h"
#include "librarian/FileMan.h"
#include "librarian/KroFile.h"

#include "support/HostHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using Bytes = juce::Array<juce::uint8>;

    Bytes text (const char* s)
    {
        return Bytes (reinterpret_cast<const juce::uint8*> (s), (int) std::strlen (s));
    }

    Bytes join (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const auto& p : parts)
            all.addArray (p);
        return all;
    }

    Bytes cut (const Bytes& bytes, int count)
    {
        return Bytes (bytes.begin(), count);
    }

    // A program image of 2048 bytes whose bytes are all below 0x80, so that
    // its dump is the image in groups of seven after a zero byte: the name
    // "Contract <k>" at 235 to 250, the category k at 234, the last two bytes 0.
    Bytes record (int k)
    {
        Bytes r;
        for (int i = 0; i < 2048; ++i)
            r.add ((juce::uint8) ((i * 7 + k * 13) % 128));

        const auto name = ("Contract " + juce::String (k)).paddedRight (' ', 16);
        for (int j = 0; j < 16; ++j)
            r.set (235 + j, (juce::uint8) name[j]);
        r.set (234, (juce::uint8) (k % 26));
        r.set (2046, 0);
        r.set (2047, 0);
        return r;
    }

    // 2046 bytes of the image in 292 groups of seven and one of two, each
    // after its byte of top bits (0 here): 2339 bytes.
    Bytes packed (const Bytes& image)
    {
        Bytes out;
        for (int at = 0; at < 2046; at += 7)
        {
            out.add (0);
            for (int i = at; i < juce::jmin (at + 7, 2046); ++i)
                out.add (image[i]);
        }
        return out;
    }

    Bytes programDump (const Bytes& image, int bank, int program)
    {
        return join ({ { 0xF0, 0x01, 0x2F, 0x02, (juce::uint8) bank, (juce::uint8) program }, packed (image), { 0xF7 } });
    }

    Bytes editDump (const Bytes& image)
    {
        return join ({ { 0xF0, 0x01, 0x2F, 0x03 }, packed (image), { 0xF7 } });
    }

    Bytes libraryOf (std::initializer_list<int> records)
    {
        Bytes all = text ("Zorvik7 Libr>");
        for (int k : records)
            all.addArray (record (k));
        all.addArray (text ("<Zorvik7 Libr"));
        return all;
    }

    Bytes bankData()
    {
        Bytes all = text ("Zorvik7 Data>");
        for (int b = 0; b < 8; ++b)
            for (int p = 0; p < 128; ++p)
                all.addArray (record (b * 128 + p));
        all.addArray (text ("<Zorvik7 Data"));
        return all;
    }

    Bytes fxp()
    {
        return join ({ text ("ZEZ2VelridSettings"), text ("Version100"), record (40) });
    }

    Bytes fxb()
    {
        Bytes all = join ({ text ("ZEZ2VelridBank"), text ("Version100") });
        for (int p = 0; p < 128; ++p)
            all.addArray (record (500 + p));
        return all;
    }

    // Another plug-in's preset file: the host format's own header, then its data.
    Bytes otherPluginPreset()
    {
        return join ({ text ("CcnK"), { 0, 0, 0x08, 0x2C }, text ("FxCk"), { 0, 0, 0, 1 }, text ("Othr"), { 0, 0, 0, 1, 0, 0, 0, 0 }, Bytes (record (1).begin(), 2048) });
    }

    struct Row
    {
        const char* what;
        Bytes file;
        int library;    // records a library import takes; -1: refused, nothing changes
        int working;    // records "Lib.dat" holds after the read; -1: refused, the library stays
        bool program;   // a single-program load takes the image
        int bank;       // program dumps a bank load collects (0: refused)
        bool fxp, fxb;  // the preset loaders take the chunk
        bool bankData;  // the bank data file's reader takes the eight banks
    };
}

TEST (FileContract, EachReaderTakesItsOwnFilesAndRefusesEveryOther)
{
    HostHarness host;
    auto& processor = host.processor();
    auto& state = host.state();
    const auto file = SettingsFiles::folder().getChildFile ("contract.bin");

    const auto library = libraryOf ({ 1, 2, 3 });
    ASSERT_EQ (library.size(), 6170);
    const auto data = bankData();
    ASSERT_EQ (data.size(), 2097178);
    const auto dump = programDump (record (7), 1, 5);
    ASSERT_EQ (dump.size(), 2346);
    const auto edit = editDump (record (8));
    ASSERT_EQ (edit.size(), 2344);
    auto foreign = programDump (record (9), 0, 0);
    foreign.set (1, 0x7E);
    const Bytes empty;

    const Row rows[] = {
        // clang-format off
        //  what                        file                     lib  Lib.dat prog  bank fxp    fxb    data
        { "library of 3 records",       library,                  3,   3,    false, 0,   false, false, false },
        { "library cut in its 2nd record", cut (library, 13 + 2048 + 900), 1, 1, false, 0, false, false, false },
        { "library without its trailer", cut (library, 6157),     3,   3,    false, 0,   false, false, false },
        { "bank data file",             data,                     -1,  -1,   false, 0,   false, false, true },
        { "bank data file one short",   cut (data, 2097177),      -1,  -1,   false, 0,   false, false, true },
        { "bank data without end marker", cut (data, 2097165),    -1,  -1,   false, 0,   false, false, true },
        { "bank data short of bank 8",  cut (data, 2097164),      -1,  -1,   false, 0,   false, false, false },
        { "program dump",               dump,                     -1,  -1,   true,  1,   false, false, false },
        { "edit-buffer dump",           edit,                     -1,  -1,   true,  0,   false, false, false },
        { "foreign SysEx, a dump long", foreign,                  -1,  -1,   false, 0,   false, false, false },
        { "raw program image",          record (10),              -1,  -1,   true,  0,   false, false, false },
        { "raw image and one byte more", join ({ record (10), { 0 } }), -1, -1, false, 0, false, false, false },
        { "image-long message",         join ({ { 0xF0 }, Bytes (record (10).begin() + 1, 2046), { 0xF7 } }),
                                                                  -1,  -1,   false, 0,   false, false, false },
        { "program dump cut short",     cut (dump, 2000),         -1,  -1,   false, 0,   false, false, false },
        { ".fxp program chunk",         fxp(),                    -1,  -1,   false, 0,   true,  false, false },
        { ".fxb bank chunk",            fxb(),                    -1,  -1,   false, 0,   false, true,  false },
        { "another plug-in's preset",   otherPluginPreset(),      -1,  -1,   false, 0,   false, false, false },
        { "9 bytes",                    join ({ cut (dump, 8), { 0xF7 } }), -1, -1, false, 0, false, false, false },
        { "empty",                      empty,                    -1,  -1,   false, 0,   false, false, false },
        // clang-format on
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (row.file.begin(), (size_t) row.file.size()) || row.file.isEmpty());
        if (row.file.isEmpty())
        {
            ASSERT_TRUE (file.deleteFile() && file.create().wasOk());
        }

        // A library import.
        KroFile importer;
        importer.m_Lib.ADD_ARR (record (99));
        const auto imported = importer.Load_Library_File (file);
        EXPECT_EQ (imported == KroFile::Read::refused ? -1 : importer.m_Lib.size(), row.library);
        if (row.library > 0)
        {
            EXPECT_EQ (importer.m_Lib.GET_MEM (0), juce::MemoryBlock (record (1).begin(), 2048));
        }

        // The working library, read over a library that holds one record.
        KroFile working;
        working.LIB.ADD_ARR (record (99));
        const auto read = working.readWorkingLibrary (file);
        EXPECT_EQ (read == KroFile::Read::read ? working.LIB.size() : -1, row.working);
        if (row.working < 0)
        {
            EXPECT_EQ (working.LIB.GET_MEM (0), juce::MemoryBlock (record (99).begin(), 2048));
        }

        // Program and bank files.
        FileMan files;
        EXPECT_EQ (files.Load_Program_Single_File (file), row.program);
        if (row.program && files.loadedProgram != nullptr)
        {
            const int k = row.file[0] != 0xF0 ? 10 : row.file[3] == 0x02 ? 7
                                                                         : 8;
            EXPECT_EQ (files.loadedProgram->programData, record (k));
        }

        FileMan banks;
        const bool bankTaken = banks.Load_Program_Bank_File (file);
        EXPECT_EQ (bankTaken ? banks.loadedProgram->messageCount : 0, row.bank);

        // The preset loaders change nothing unless they take the chunk.
        const auto programsBefore = state.workingBank.bankData;
        const auto editBefore = state.workingBank.editBuffer;
        EXPECT_EQ (processor.load_ProgramStateInformation (file), row.fxp);
        EXPECT_EQ (state.workingBank.editBuffer == editBefore, ! row.fxp);
        if (row.fxp)
        {
            EXPECT_EQ (state.workingBank.editBuffer, record (40));
        }

        EXPECT_EQ (processor.load_BankStateInformation (file), row.fxb);
        if (row.fxb)
        {
            EXPECT_EQ (state.workingBank.GetData (127), record (627));
        }
        else if (! row.fxp)
        {
            EXPECT_TRUE (state.workingBank.bankData == programsBefore);
        }

        // The bank data file's reader.
        juce::OwnedArray<Bank_Program> store;
        for (int b = 0; b < 8; ++b)
            store.add (new Bank_Program ("bank " + juce::String (b)));
        EXPECT_EQ (SettingsFiles::readBankData (file, store), row.bankData);
        if (row.bankData)
        {
            EXPECT_EQ (store[7]->GetData (127), record (1023));
        }
    }
}
