// Writes the seed corpus of the model's fuzz targets: valid dumps made by the
// model's own packer, a bank of them, truncated and foreign ones.
//   make_corpus <folder>   writes <folder>/<target>/<seed> for each target
// scripts/fuzz.sh --make-corpus runs it over tests/fuzz/corpus.

#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace
{
    using Bytes = juce::Array<juce::uint8>;

    std::filesystem::path root;

    void write (const std::string& target, const std::string& name, const Bytes& bytes)
    {
        const auto folder = root / target;
        std::filesystem::create_directories (folder);
        std::ofstream out (folder / name, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (bytes.begin()), bytes.size());
        std::printf ("%s/%s: %d bytes\n", target.c_str(), name.c_str(), bytes.size());
    }

    Bytes join (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const auto& part : parts)
            all.addArray (part);
        return all;
    }

    Bytes filled (int count, juce::uint8 value)
    {
        Bytes bytes;
        bytes.insertMultiple (0, value, count);
        return bytes;
    }

    Bytes cut (const Bytes& bytes, int start, int count)
    {
        return Bytes (bytes.begin() + start, count);
    }

    // An image whose bytes use all eight bits, unlike most of a factory program.
    Bytes patternImage (int seed)
    {
        Bytes image;
        for (int i = 0; i < ProgramImage::imageBytes; ++i)
            image.add ((juce::uint8) ((i * 37 + seed * 101 + (i >> 3)) & 0xFF));
        return image;
    }

    // The six-byte head of the bank targets (tests/fuzz/BankInput.h).
    Bytes bankHead (int role, int copies, int tail, int amount, bool shortFile = false)
    {
        const int times = copies <= 4 ? copies - 1 : copies + 126;
        const int eighths = amount / 8;
        return { (juce::uint8) role, (juce::uint8) times,
                 (juce::uint8) (tail >> 8), (juce::uint8) (tail & 0xFF),
                 (juce::uint8) ((eighths >> 8) | (shortFile ? 0x80 : 0)), (juce::uint8) (eighths & 0xFF) };
    }

    constexpr int emptyScratch = 0, synthesizerBank = 1, heldScratch = 2;
    constexpr int synthesizerBank7 = synthesizerBank + 3 * 7;   // (22 / 3) % 8 == 7
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];

    DSI_Program program;
    const Bytes factory = program.programData;
    const Bytes pattern = patternImage (1);

    const Bytes dump = program.Pack_Data (factory, true, 1, 5);
    const Bytes patternDump = program.Pack_Data (pattern, true, 7, 127);
    const Bytes editDump = program.Pack_Data (factory, false, 0, 0);

    Bytes foreignDump = patternDump;     // another maker's device, still F0 ... F7
    foreignDump.set (1, 0x02);
    foreignDump.set (2, 0x30);
    foreignDump.set (3, 0x05);

    Bytes noStartDump = dump;            // the right length but no F0
    noStartDump.set (0, 0x41);

    Bytes highHeaders = patternDump;     // header and data bytes with their top bits set
    for (int i = 6; i < 6 + ProgramImage::packedBytes; i += 5)
        highHeaders.set (i, (juce::uint8) (0x80 | i));

    const Bytes junk = { 0x00, 0xF7, 0xF0, 0x01, 0x2F, 0x7F, 0xB0, 0x63, 0x12 };

    write ("DataFilter", "program_dump", dump);
    write ("DataFilter", "edit_dump", editDump);
    write ("DataFilter", "raw_image", pattern);
    write ("DataFilter", "truncated_dump", cut (dump, 0, ProgramImage::programDumpBytes - 1));
    write ("DataFilter", "foreign_dump", foreignDump);
    write ("DataFilter", "no_start_dump", noStartDump);
    write ("DataFilter", "high_headers", highHeaders);

    Bytes bankFile;                      // a user bank saved as a file, cut to eight programs
    for (int p = 0; p < 8; ++p)
        bankFile.addArray (program.Pack_Data (p % 2 == 0 ? factory : patternImage (p), true, 2, p));

    write ("SortSysexData", "bank_of_eight", bankFile);
    write ("SortSysexData", "two_dumps_with_junk", join ({ junk, dump, junk, patternDump, junk }));
    write ("SortSysexData", "edit_dump_alone", editDump);
    write ("SortSysexData", "f0_run", join ({ filled (ProgramImage::programDumpBytes - 1, 0xF0), { 0xF7 } }));
    write ("SortSysexData", "mixed", join ({ dump, cut (dump, 0, 1000), editDump, foreignDump, noStartDump, dump }));

    write ("UnPack_Data", "packed_part", cut (dump, 6, ProgramImage::packedBytes));
    write ("UnPack_Data", "pattern_packed_part", cut (patternDump, 6, ProgramImage::packedBytes));
    write ("UnPack_Data", "high_headers", cut (highHeaders, 6, ProgramImage::packedBytes));
    write ("UnPack_Data", "two_bytes", cut (dump, 6, 2));
    write ("UnPack_Data", "eleven_bytes", cut (patternDump, 6, 11));
    write ("UnPack_Data", "longer_than_a_dump", join ({ cut (patternDump, 6, ProgramImage::packedBytes), filled (700, 0xFF) }));

    write ("AddPBankPackedData", "three_dumps_and_more", join ({ bankHead (synthesizerBank, 1, 100, 0), dump, patternDump, foreignDump }));
    write ("AddPBankPackedData", "more_than_a_bank", join ({ bankHead (synthesizerBank, 65, 0, 0), patternDump, dump }));
    write ("AddPBankPackedData", "ninety_nine_and_a_piece", join ({ bankHead (synthesizerBank, 99, 1000, 0), dump }));
    write ("AddPBankPackedData", "scratch_of_200", join ({ bankHead (emptyScratch, 100, 0, 0), dump, patternDump }));
    write ("AddPBankPackedData", "held_scratch", join ({ bankHead (heldScratch, 1, 0, 3000), noStartDump, highHeaders }));
    write ("AddPBankPackedData", "short_bank_file", join ({ bankHead (synthesizerBank7, 1, 0, 8000, true), dump }));
    write ("AddPBankPackedData", "less_than_a_dump", join ({ bankHead (synthesizerBank, 1, 0, 0), cut (dump, 0, ProgramImage::programDumpBytes - 1) }));

    write ("SetBulkData", "three_images_and_more", join ({ bankHead (synthesizerBank, 1, 100, 0), factory, pattern, patternImage (2) }));
    write ("SetBulkData", "more_than_a_bank", join ({ bankHead (synthesizerBank, 65, 0, 0), pattern, factory }));
    write ("SetBulkData", "scratch_of_200", join ({ bankHead (emptyScratch, 100, 0, 0), factory, pattern }));
    write ("SetBulkData", "held_scratch", join ({ bankHead (heldScratch, 1, 0, 3000), pattern, factory }));
    write ("SetBulkData", "short_bank_file", join ({ bankHead (synthesizerBank7, 1, 0, 8000, true), pattern }));
    write ("SetBulkData", "less_than_an_image", join ({ bankHead (synthesizerBank, 1, 0, 0), cut (pattern, 0, ProgramImage::imageBytes - 1) }));
    return 0;
}
