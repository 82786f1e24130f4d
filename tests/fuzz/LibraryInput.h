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

    inline const juce::uint8* header()  { return reinterpret_cast<const juce::uint8*> ("Zorvik7 Libr>"); }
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

    // The single-program loader on the file, held against the reading above.
    inline void checkSingleLoad (const uint8_t* data, size_t size)
    {
        const auto file = inputFile ("program.syx", data, size);

        FileMan files;
        const bool taken = files.Load_Program_Single_File (file);

        Image expected;
        FUZZ_CHECK (taken == expectedSingleLoad (data, size, expected));
        FUZZ_CHECK (fuzz::sameBytes (files.fileBytes, data, (int) size));
        if (taken)
        {
            FUZZ_CHECK (files.loadedProgram != nullptr);
            FUZZ_CHECK (imageOf (files.loadedProgram->programData) == expected);
        }

        checkUntouched (file, data, size);
    }
}
