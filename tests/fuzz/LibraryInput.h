#pragma once

// Shared by the librarian's file targets: the framework for the process, the
// input written out as a file of the sandbox, and plain readings of the
// library and dump formats to hold the readers against.

#include "fuzz/PluginFixture.h"
#include "fuzz/ReferenceCodec.h"

#include "librarian/FileMan.h"
#include "librarian/KroFile.h"

#include <set>
#include <string>
#include <vector>

namespace fuzz::library
{
    using Bytes = juce::Array<juce::uint8>;
    using Image = std::vector<juce::uint8>;

    constexpr int image = 2048;
    constexpr int marker = 13;

    inline const juce::uint8* header() { return reinterpret_cast<const juce::uint8*> ("Zorvik7 Libr>"); }
    inline const juce::uint8* trailer() { return reinterpret_cast<const juce::uint8*> ("<Zorvik7 Libr"); }

    // The framework and the sandbox, made once: the library's views are
    // components that load their images through the image cache.
    inline void prepare()
    {
        hostSetting();
    }

    // The input as a file of the given name in files/; the file's bytes are
    // checked afterwards to be untouched, since no reader writes.
    inline juce::File inputFile (const char* name, const void* data, size_t size)
    {
        const auto& files = sandbox().files;
        Sandbox::clearFolder (files);
        writeFile (files / name, data, size);
        return juce::File ((files / name).string());
    }

    inline void checkUntouched (const juce::File& file, const void* data, size_t size)
    {
        juce::MemoryBlock now;
        file.loadFileAsData (now);
        FUZZ_CHECK (sameBytes (now, data, size));
    }

    inline bool startsAsLibrary (const uint8_t* data, size_t size)
    {
        return size >= (size_t) marker && std::memcmp (data, header(), (size_t) marker) == 0;
    }

    // The whole records after the header, in file order; with `once` a record
    // equal to one before it is left out.
    inline std::vector<Image> recordsOf (const uint8_t* data, size_t size, bool once)
    {
        std::vector<Image> records;
        std::set<Image> seen;
        for (size_t at = (size_t) marker; at + (size_t) image <= size; at += (size_t) image)
        {
            Image r (data + at, data + at + image);
            if (! once || seen.insert (r).second)
                records.push_back (r);
        }
        return records;
    }

    inline std::vector<Image> recordsOf (const Lib_Prog_Obj& store)
    {
        std::vector<Image> records;
        for (int i = 0; i < store.size(); ++i)
        {
            const auto block = store.GET_MEM (i);
            const auto* b = static_cast<const juce::uint8*> (block.getData());
            records.emplace_back (b, b + block.getSize());
        }
        return records;
    }

    inline Image imageOf (const Bytes& bytes)
    {
        return Image (bytes.begin(), bytes.end());
    }

    // A record of the seeds the targets put in a library before a read.
    inline Bytes seedRecord (int k)
    {
        Bytes r;
        for (int i = 0; i < image; ++i)
            r.add ((juce::uint8) ((i * 5 + k * 71) & 0x7F));
        return r;
    }
}

namespace fuzz::library
{
    // What the single-program loader must make of a file: the first message
    // (from the first F0 to the first F7 after it) when it is a whole program
    // or edit-buffer dump, unpacked; the file itself when it is exactly one
    // image long and not one message of that length; nothing otherwise.
    inline bool expectedSingleLoad (const uint8_t* data, size_t size, Image& expected)
    {
        if (size < 10)
            return false;

        const auto* start = static_cast<const uint8_t*> (std::memchr (data, 0xF0, size));
        const uint8_t* end = start != nullptr ? static_cast<const uint8_t*> (std::memchr (start + 1, 0xF7, (size_t) (data + size - start - 1)))
                                              : nullptr;
        const int length = end != nullptr ? (int) (end - start + 1) : 0;

        if (size == (size_t) image && length != image)
        {
            expected.assign (data, data + size);
            return true;
        }

        for (auto type : { referenceProgramDump, referenceEditDump })
        {
            if (length > 0 && referenceIsDump (start, length, type))
            {
                const int packedAt = type == referenceProgramDump ? 6 : 4;
                const auto unpacked = referenceUnpack (start + packedAt, length - packedAt - 1);
                expected.assign (unpacked.begin(), unpacked.end());
                return true;
            }
        }
        return false;
    }

    // What the single-program loader made of the bytes, held against the
    // reading above.
    inline void checkSingleLoaded (const FileMan& files, bool taken, const uint8_t* data, size_t size)
    {
        Image expected;
        FUZZ_CHECK (taken == expectedSingleLoad (data, size, expected));
        FUZZ_CHECK (fuzz::sameBytes (files.fileBytes, data, (int) size));
        if (taken)
        {
            FUZZ_CHECK (files.loadedProgram != nullptr);
            FUZZ_CHECK (imageOf (files.loadedProgram->programData) == expected);
        }
    }

    // The single-program loader on the file.
    inline void checkSingleLoad (const uint8_t* data, size_t size)
    {
        const auto file = inputFile ("program.syx", data, size);

        FileMan files;
        checkSingleLoaded (files, files.Load_Program_Single_File (file), data, size);
        checkUntouched (file, data, size);
    }
}

namespace fuzz::library
{
    // A library import's input: the library and the import hold a record of
    // their own before the read.
    inline void prepareImport (KroFile& list)
    {
        list.LIB.clear();
        list.m_Lib.clear();
        list.modified = list.workingChanged = false;
        list.LIB.ADD_ARR (seedRecord (1));
        list.m_Lib.ADD_ARR (seedRecord (2));
    }

    // After the import's read of the bytes: a file that starts with the
    // library header gives its whole records, each once; any other file is
    // refused and the import stays empty; the library is untouched either
    // way. Appended, the import then follows the library's own records.
    inline void checkImport (KroFile& list, KroFile::Read read, const std::vector<Image>& libraryBefore,
                             const uint8_t* data, size_t size)
    {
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

        list.from_m_Lib_to_LIB (true);
        FUZZ_CHECK (list.LIB.size() == 1 + (int) recordsOf (list.m_Lib).size());
        FUZZ_CHECK (list.modified == (list.m_Lib.size() > 0));
    }
}

namespace fuzz::library
{
    // The working library's input: byte 0 bit 0 the library holds a record
    // before, bit 1 it has changed since; the rest is the file.
    struct WorkingInput
    {
        bool heldRecord = false, changed = false;
        const uint8_t* contents = nullptr;
        size_t length = 0;

        static WorkingInput of (const uint8_t* data, size_t size)
        {
            return { (data[0] & 1) != 0, (data[0] & 2) != 0, data + 1, size - 1 };
        }

        // The library as the input has it before the read; returns its records.
        std::vector<Image> prepare (KroFile& list) const
        {
            list.LIB.clear();
            list.modified = list.workingChanged = false;
            if (heldRecord)
                list.LIB.ADD_ARR (seedRecord (3));
            if (changed)
                list.markChanged();
            return recordsOf (list.LIB);
        }

        // After the read of the file: a file with the library header and
        // whole records gives exactly those records (a program present twice
        // kept twice) and clears both flags; the file of an emptied library
        // (the header, or header and trailer) gives an empty library; any
        // other file, and one too short to hold a record, leaves the library
        // and its flags as they were.
        void checkRead (const KroFile& list, KroFile::Read read, const std::vector<Image>& before) const
        {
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
        }
    };
}

namespace fuzz::library
{
    // The input of the bank-file targets: byte 0 how many times more the rest
    // is repeated into the file (so that a file of more than 128 dumps is
    // within reach); the rest.
    inline size_t bankFileCopies (const uint8_t* data) { return (size_t) data[0] + 1; }

    inline juce::Array<juce::uint8> bankFileOf (const uint8_t* data, size_t size, size_t copies)
    {
        juce::Array<juce::uint8> bytes;
        bytes.ensureStorageAllocated ((int) ((size - 1) * copies));
        for (size_t r = 0; r < copies; ++r)
            bytes.addArray (data + 1, (int) size - 1);
        return bytes;
    }

    // The whole program dumps of a bank file, found plainly, and their
    // programs, each once in file order.
    struct BankDumps
    {
        int dumps = 0;
        std::vector<Image> once;

        static BankDumps of (const juce::Array<juce::uint8>& bytes)
        {
            BankDumps found;
            std::set<Image> seen;
            const auto size = (size_t) bytes.size();
            for (size_t j = 0; size >= 10 && j + 2346 <= size;)
            {
                // A dump starts at an F0; the bytes before the next one start none.
                const auto* next = static_cast<const juce::uint8*> (std::memchr (bytes.begin() + j, 0xF0, size - 2346 - j + 1));
                if (next == nullptr)
                    break;

                j = (size_t) (next - bytes.begin());
                if (referenceIsDump (bytes.begin() + j, 2346, referenceProgramDump))
                {
                    const auto unpacked = referenceUnpack (bytes.begin() + j + 6, 2339);
                    Image program (unpacked.begin(), unpacked.end());
                    if (seen.insert (program).second)
                        found.once.push_back (program);
                    ++found.dumps;
                    j += 2346;
                }
                else
                {
                    ++j;
                }
            }
            return found;
        }

        // The bank loader collects every dump, in file order; a file without
        // one loads nothing.
        void checkLoaded (const FileMan& files, bool taken) const
        {
            FUZZ_CHECK (taken == (dumps > 0));
            FUZZ_CHECK (files.loadedProgram != nullptr && files.loadedProgram->messageCount == (taken ? dumps : 0));
            if (taken)
                FUZZ_CHECK (files.fileBytes.size() == dumps * 2346);
        }

        // The library's import of the same file takes the dumps' programs,
        // each once, and no record that no dump holds (a file of more dumps
        // than a bank's 128 included); the library stays empty.
        void checkImported (const KroFile& list) const
        {
            FUZZ_CHECK (recordsOf (list.m_Lib) == once);
            FUZZ_CHECK (list.LIB.size() == 0);
        }
    };
}
