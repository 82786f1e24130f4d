/*
 * Checks Bank_Program, a bank of 2048-byte program images with a separate edit buffer, together
 * with the DSI_Program packing it relies on. Helpers turn JUCE arrays and memory blocks into byte
 * vectors, so that a test can compare whole images with slices of the built-in resource or with
 * images drawn from a seeded generator. The tests go from names and single bytes to filling a
 * bank, writing slots, copying to and from the edit buffer, and packing to SysEx and back. Filled
 * synthesizer banks must stay at 128 slots, while scratch banks take the length of what is put in
 * them. Every test builds its own banks, so none depends on another's order.
 */
#include "model/BankFolder.h"
#include "model/DSIProgBank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    // 128 slots of 2048 bytes each.
    constexpr int bankBytes = 262144;
    // Length of one program dump that names its bank and program. A whole packed bank is 128 of
    // these, 300288 bytes.
    constexpr int dumpBytes = 2346;

    juce::Array<juce::uint8> toArray (const Bytes& b) { return juce::Array<juce::uint8> (b.data(), (int) b.size()); }
    Bytes toBytes (const juce::Array<juce::uint8>& a) { return Bytes (a.begin(), a.end()); }
    Bytes toBytes (const juce::MemoryBlock& m)
    {
        const auto* p = static_cast<const std::uint8_t*> (m.getData());
        return Bytes (p, p + m.getSize());
    }

    // Offsets count from the start of the resource, where the first bank begins at byte 13. The
    // range is not checked, so from + count must stay inside the resource.
    Bytes resourceBytes (size_t from, size_t count)
    {
        return Bytes (BankFolder::zez2_user_dat + from, BankFolder::zez2_user_dat + from + count);
    }

    // A program image that survives a dump: byte 2046 holds only a top bit, 2047 is 0.
    Bytes sendableImage (std::mt19937& rng)
    {
        Bytes image (2048);
        for (auto& b : image)
            b = (std::uint8_t) (rng() & 0xFF);
        // A dump brings back the first 2046 bytes whole but not every bit of the last two. Without
        // these two lines the tests that compare all 2048 bytes after unpacking would fail on
        // random data.
        image[2046] &= 0x80;
        image[2047] = 0;
        return image;
    }

    Bytes dumpOf (const Bytes& image, int bank, int program)
    {
        // The packed bytes come from the image passed in, not from this object's own programData.
        DSI_Program p;
        return toBytes (p.Pack_Data (toArray (image), true, bank, program));
    }

    // n program dumps of distinct images, back to back; the images are returned too.
    Bytes dumps (int n, std::vector<Bytes>& images, unsigned seed = 1)
    {
        // The fixed seed makes each run repeat the same bytes. Two calls in one test need
        // different seeds if their images must differ.
        std::mt19937 rng (seed);
        Bytes all;
        for (int j = 0; j < n; ++j)
        {
            // Images are appended, so the caller passes an empty vector if images[j] is to match
            // dump j. The dump is also given j as its program number, so position and number
            // agree.
            images.push_back (sendableImage (rng));
            const auto d = dumpOf (images.back(), 0, j);
            all.insert (all.end(), d.begin(), d.end());
        }
        return all;
    }

    // Array::set replaces a byte that exists but appends when the index is past the end, so the
    // bank or buffer must already be filled for the name to land at start.
    void setNameBytes (juce::Array<juce::uint8>& bytes, int start, const Bytes& name)
    {
        for (size_t j = 0; j < name.size(); ++j)
            bytes.set (start + (int) j, name[j]);
    }

    // Pads with spaces to the 16 characters of a name field; a longer head would be cut to 16.
    Bytes nameBytes (std::initializer_list<std::uint8_t> head)
    {
        Bytes b (head);
        b.resize (16, ' ');
        return b;
    }
}

//==============================================================================
TEST (BankProgramNames, SlotNamesAreTrimmedAndZeroBytesDropped)
{
    Bank_Program bank ("test");
    bank.PreloadFactoryData (0);
    bank.initializeBank();

    // The name of layer A starts at byte 235 of an image, so slot 2 has it at 2 * 2048 + 235 =
    // 4331. The bank's getter trims the padding, while the edit buffer's getters return all 16
    // characters.
    setNameBytes (bank.bankData, 2 * 2048 + 235, nameBytes ({ 'P', 'a', 'd' }));
    setNameBytes (bank.editBuffer, 235, nameBytes ({ 'P', 'a', 'd' }));
    EXPECT_EQ (bank.get_ProgramName (2), "Pad");
    EXPECT_EQ (bank.PatchGetName(), juce::String ("Pad").paddedRight (' ', 16));
    EXPECT_EQ (bank.LayerAGetName(), bank.PatchGetName());

    // The zero byte is skipped and does not end the name: the letters after it still appear.
    setNameBytes (bank.bankData, 3 * 2048 + 235, nameBytes ({ 'A', 'b', 0, 'C', 'd' }));
    EXPECT_EQ (bank.get_ProgramName (3), "AbCd");

    // Layer B's name lies 1024 bytes after layer A's, 235 + 1024 = 1259. A control character other
    // than zero is kept: three given bytes and 13 spaces make up the 16.
    setNameBytes (bank.editBuffer, 1259, nameBytes ({ 'B', '1', 1 }));
    EXPECT_EQ (bank.LayerBGetName(), juce::String ("B1") + juce::String::charToString (1) + juce::String::repeatedString (" ", 13));
}

// The name field ends at byte 250 (235 + 16 - 1). Bytes 251 to 254 follow it directly, so a write
// that ran past 16 characters would overwrite the marks set here.
TEST (BankProgramNames, WritingNamesKeepsTheHiddenNameBytes)
{
    Bank_Program bank ("test");
    bank.initializeBank();
    for (int i = 251; i <= 254; ++i)
        bank.bankData.set (4 * 2048 + i, (juce::uint8) i);

    // 19 characters go in and the first 16 are stored.
    bank.set_ProgramName (4, "A Name Of Twenty Ch");
    EXPECT_EQ (bank.get_ProgramName (4), "A Name Of Twenty");
    for (int i = 251; i <= 254; ++i)
        EXPECT_EQ (bank.bankData[4 * 2048 + i], i);

    // The accented letter is one character, code 233, outside the range that is kept. It becomes a
    // space at 235 + 3 = 238, which the getter then trims away.
    bank.set_ProgramName (4, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    EXPECT_EQ (bank.bankData[4 * 2048 + 238], 32);
    EXPECT_EQ (bank.get_ProgramName (4), "Caf");

    bank.PatchSetName ("Lead");
    EXPECT_EQ (bank.PatchGetName(), juce::String ("Lead").paddedRight (' ', 16));

    // Pairs on both sides of each limit: codes 20 and 159 pass unchanged, while their outer
    // neighbours 19 and 160 become a space.
    const struct
    {
        juce::juce_wchar character;
        int code;
    } cases[] = {
        // clang-format off
        { 19, 32 }, { 20, 20 }, { 127, 127 }, { 159, 159 }, { 160, 32 },
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ (bank.fromASC (juce::String::charToString (c.character)), c.code) << (int) c.character;
}

TEST (BankProgramNames, CategoryAndArpeggiatorIndicator)
{
    Bank_Program bank ("test");
    bank.initializeBank();

    // A category is stored in one byte, so 300 wraps to 300 - 256 = 44. Reading a slot outside the
    // bank gives 0.
    bank.SetCategory (6, 300);
    EXPECT_EQ (bank.CategoryNo (6), 44);
    EXPECT_EQ (bank.CategoryNo (200), 0);
    EXPECT_EQ (bank.CategoryNo (-1), 0);
    bank.PatchSetCat (25);
    EXPECT_EQ (bank.PatchGetCat(), 25);

    // Slot 5 starts at 10240. Its first layer has the arpeggiator byte at 10240 + 136 = 10376, the
    // second one 1024 bytes later at 11400. With only the second one set, selectors 1 and 2 show
    // the mark and 0 does not.
    bank.bankData.set (10376, 0);
    bank.bankData.set (11400, 1);
    EXPECT_EQ (bank.get_ArpState (1, 5), "(A)");
    EXPECT_EQ (bank.get_ArpState (2, 5), "(A)");
    EXPECT_EQ (bank.get_ArpState (0, 5), "");
    // Both bytes are nonzero from here on, so the call with -4 shows that an unusual selector
    // still gives an answer, not which layer it reads.
    bank.bankData.set (10376, 3);
    EXPECT_EQ (bank.get_ArpState (-4, 5), "(A)");
    EXPECT_EQ (bank.get_ArpState (0, 128), "");

    bank.editBuffer.set (136, 1);
    EXPECT_EQ (bank.PatchGetArp(), "(A)");
}

// A bank that was never filled has no storage, yet reads must not fail. GetData returns an empty
// array, whereas GetDataM and Patch_Get always give a full image of zeros here.
TEST (BankProgramNames, EmptyBankReadsAsZeros)
{
    Bank_Program bank ("empty");
    EXPECT_EQ (bank.PatchGetCat(), 0);
    EXPECT_EQ (bank.PatchGetName(), "");
    EXPECT_EQ (bank.PatchGetArp(), "");
    EXPECT_EQ (toBytes (bank.Patch_Get()), Bytes (2048, 0));
    EXPECT_EQ (bank.get_ProgramName (0), "");
    EXPECT_TRUE (bank.GetData (0).isEmpty());
    EXPECT_EQ (toBytes (bank.GetDataM (0)), Bytes (2048, 0));
}

//==============================================================================
TEST (BankProgramFill, FactoryBanksAndTheEditBuffer)
{
    Bank_Program bank ("F4");
    bank.PreloadFactoryData (3);
    // Factory bank 3 starts at 13 + 3 * 262144 = 786445.
    EXPECT_EQ (toBytes (bank.bankData), resourceBytes (786445, bankBytes));

    // A factory bank that the resource does not hold changes nothing.
    bank.PreloadFactoryData (4);
    bank.PreloadFactoryData (-1);
    EXPECT_EQ (toBytes (bank.bankData), resourceBytes (786445, bankBytes));

    // The first image of the resource is the common starting point: slot 0, the edit buffer and a
    // newly made DSI_Program all hold it.
    bank.initializeBank();
    const auto first = resourceBytes (13, 2048);
    EXPECT_EQ (toBytes (bank.GetData (0)), first);
    EXPECT_EQ (toBytes (bank.editBuffer), first);
    DSI_Program fresh;
    EXPECT_EQ (toBytes (fresh.programData), first);
}

TEST (BankProgramFill, LoadsBankFromTheBankDataFileAndZeroFillsWhatIsMissing)
{
    // 13 bytes, eight banks of 262144 and 13 more bytes: 2097178 in all.
    juce::MemoryBlock contents (2097178);
    auto* bytes = static_cast<std::uint8_t*> (contents.getData());
    // The i / 251 term breaks the 256-byte period that i * 7 alone would have. Without it every
    // bank would hold the same bytes, and reading from the wrong bank would go unnoticed.
    for (size_t i = 0; i < contents.getSize(); ++i)
        bytes[i] = (std::uint8_t) ((i * 7 + i / 251) & 0xFF);

    Bank_Program bank ("U1");
    bank.LoadBankFromAllData (7, contents);
    // Bank 7 runs from 13 + 7 * 262144 = 1835021 up to, but not including, 2097165.
    EXPECT_EQ (toBytes (bank.bankData), Bytes (bytes + 1835021, bytes + 2097165));

    // A file that ends inside bank 7 gives the rest of the bank as zeros.
    juce::MemoryBlock cut (bytes, 1835021 + 1000);
    bank.LoadBankFromAllData (7, cut);
    ASSERT_EQ (bank.bankData.size(), bankBytes);
    EXPECT_EQ (Bytes (bank.bankData.begin(), bank.bankData.begin() + 1000), Bytes (bytes + 1835021, bytes + 1836021));
    EXPECT_EQ (Bytes (bank.bankData.begin() + 1000, bank.bankData.end()), Bytes (bankBytes - 1000, 0));

    // A bank number the file does not hold changes nothing.
    const auto kept = toBytes (bank.bankData);
    // Valid bank numbers are 0 to 7; the two nearest numbers outside are tried.
    bank.LoadBankFromAllData (-1, contents);
    bank.LoadBankFromAllData (8, contents);
    EXPECT_EQ (toBytes (bank.bankData), kept);
}

TEST (BankProgramFill, PackedDumpsFillTheLeadingSlots)
{
    Bank_Program bank ("U1");
    bank.PreloadFactoryData (1);
    const auto before = toBytes (bank.bankData);

    std::vector<Bytes> images;
    auto three = dumps (3, images);
    // 100 bytes are too few for a fourth dump, so they are ignored and slot 3 onwards keeps its
    // factory data.
    three.insert (three.end(), 100, 0x11);
    bank.AddPBankPackedData (toArray (three));
    ASSERT_EQ (bank.bankData.size(), bankBytes);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (toBytes (bank.GetData (j)), images[(size_t) j]);
    EXPECT_EQ (Bytes (bank.bankData.begin() + 3 * 2048, bank.bankData.end()), Bytes (before.begin() + 3 * 2048, before.end()));

    const auto now = toBytes (bank.bankData);
    // One byte short of a full dump: nothing is written at all.
    bank.AddPBankPackedData (toArray (Bytes (three.begin(), three.begin() + 2345)));
    EXPECT_EQ (toBytes (bank.bankData), now);

    // A piece that is no program dump of this synthesizer leaves its slot alone.
    std::vector<Bytes> more;
    // Seed 2 gives images unlike those already in the slots, so a slot that was skipped can be
    // told from one that was rewritten.
    auto withForeign = dumps (3, more, 2);
    // Byte 1 of the second dump is its SysEx manufacturer ID. Spoiling it must cost only slot 1;
    // the third dump still goes to slot 2 and does not move up.
    withForeign[dumpBytes + 1] = 0x42;
    bank.AddPBankPackedData (toArray (withForeign));
    EXPECT_EQ (toBytes (bank.GetData (0)), more[0]);
    EXPECT_EQ (toBytes (bank.GetData (1)), images[1]);
    EXPECT_EQ (toBytes (bank.GetData (2)), more[2]);
}

// Two dumps more than the bank has slots. The last two are dropped: they neither extend the bank
// nor wrap round to slots 0 and 1.
TEST (BankProgramFill, SynthesizerBankKeepsItsSlotsWhenFed130Dumps)
{
    std::vector<Bytes> images;
    const auto all = dumps (130, images);

    Bank_Program bank ("U2");
    bank.PreloadFactoryData (0);
    bank.AddPBankPackedData (toArray (all));
    ASSERT_EQ (bank.bankData.size(), bankBytes);
    EXPECT_EQ (toBytes (bank.GetData (0)), images[0]);
    EXPECT_EQ (toBytes (bank.GetData (127)), images[127]);

    // The same 130 images unpacked, since SetBulkData takes plain images and must keep the same
    // limit.
    Bytes bulk;
    for (const auto& image : images)
        bulk.insert (bulk.end(), image.begin(), image.end());
    bank.PreloadFactoryData (0);
    bank.SetBulkData (toArray (bulk));
    ASSERT_EQ (bank.bankData.size(), bankBytes);
    EXPECT_EQ (toBytes (bank.GetData (127)), images[127]);
}

TEST (BankProgramFill, ScratchBankGrowsWithItsImport)
{
    std::vector<Bytes> images;
    const auto all = dumps (200, images);

    // Unlike a synthesizer bank, this one may pass 128 slots, and slots 150 and 199 can be read
    // back.
    Bank_Program scratch ("");
    scratch.AddPBankPackedData (toArray (all));
    ASSERT_EQ (scratch.bankData.size(), 200 * 2048);
    EXPECT_EQ (toBytes (scratch.GetData (199)), images[199]);
    EXPECT_EQ (toBytes (scratch.GetDataM (150)), images[150]);
}

TEST (BankProgramFill, BulkImagesReplaceLeadingSlotsAndIgnoreARemainder)
{
    Bank_Program bank ("U3");
    bank.PreloadFactoryData (2);
    const auto before = toBytes (bank.bankData);

    // One byte short of an image, so no slot changes.
    bank.SetBulkData (toArray (Bytes (2047, 1)));
    EXPECT_EQ (toBytes (bank.bankData), before);

    // Two whole images and 1000 bytes over; slot 2 must not be partly overwritten by the
    // remainder.
    Bytes bulk (2 * 2048 + 1000, 5);
    bank.SetBulkData (toArray (bulk));
    EXPECT_EQ (Bytes (bank.bankData.begin(), bank.bankData.begin() + 4096), Bytes (4096, 5));
    EXPECT_EQ (Bytes (bank.bankData.begin() + 4096, bank.bankData.end()), Bytes (before.begin() + 4096, before.end()));
}

//==============================================================================
TEST (BankProgramSlots, WritesFollowTheArrayRuleButNeverGrowASynthesizerBank)
{
    Bank_Program scratch ("");
    // On an empty bank, writing to slot 3 appends, because Array::set adds at the end when the
    // index is past it. The image therefore ends up at byte 0, not at 3 * 2048.
    scratch.SetData (3, toArray (Bytes (2048, 9)));
    EXPECT_EQ (toBytes (scratch.bankData), Bytes (2048, 9));
    scratch.SetData (-1, toArray (Bytes (2048, 1)));
    EXPECT_EQ (scratch.bankData.size(), 2048);
    // Slot 40 lies past the end too, so the single category byte is appended at 2048. A negative
    // slot, as above, is ignored.
    scratch.SetCategory (40, 3);
    EXPECT_EQ (scratch.bankData.size(), 2049);
    EXPECT_EQ (scratch.bankData[2048], 3);

    Bank_Program bank ("U1");
    bank.PreloadFactoryData (0);
    // Twice the size of a slot, written to the last one: only the first 2048 bytes are taken. The
    // calls after it with slots of 128 or more must leave the size alone.
    bank.SetData (127, toArray (Bytes (4096, 7)));
    bank.SetData (128, toArray (Bytes (2048, 7)));
    bank.SetDataM (300, juce::MemoryBlock (2048, true));
    bank.set_ProgramName (200, "Nowhere");
    bank.SetCategory (128, 3);
    bank.PatchGetCollect (128);
    bank.PatchSetCollect (1000, juce::MemoryBlock (2048, true));
    bank.CopyFrom (toArray (Bytes (5000, 4)));
    ASSERT_EQ (bank.bankData.size(), bankBytes);
    EXPECT_EQ (toBytes (bank.GetData (127)), Bytes (2048, 7));
    EXPECT_EQ (toBytes (bank.GetData (0)), Bytes (2048, 4));

    // A whole-bank copy keeps 128 slots, whatever its length.
    bank.set_BankData (toArray (Bytes (bankBytes + 2048, 2)));
    EXPECT_EQ (toBytes (bank.bankData), Bytes (bankBytes, 2));
    // The ten bytes replace the whole bank, and everything after them is zero, not left over from
    // the copy before.
    bank.set_BankData (toArray (Bytes (10, 2)));
    ASSERT_EQ (bank.bankData.size(), bankBytes);
    EXPECT_EQ (bank.bankData[10], 0);

    // A scratch bank takes the length given, so its slot 0 then reads as just ten bytes.
    scratch.set_BankData (toArray (Bytes (10, 2)));
    EXPECT_EQ (toBytes (scratch.bankData), Bytes (10, 2));
    EXPECT_EQ (toBytes (scratch.GetData (0)), Bytes (10, 2));
}

TEST (BankProgramSlots, EditBufferCopies)
{
    Bank_Program bank ("work");
    bank.initializeBank();

    // A short image is filled up with zeros, so nothing of the previous program stays in the edit
    // buffer.
    bank.Patch_Set (toArray (Bytes (100, 6)));
    auto expected = Bytes (100, 6);
    expected.resize (2048, 0);
    EXPECT_EQ (toBytes (bank.editBuffer), expected);

    // PatchGetCollect stores the edit buffer in the slot and also returns it as a block.
    const auto block = bank.PatchGetCollect (5);
    EXPECT_EQ (toBytes (bank.GetData (5)), expected);
    EXPECT_EQ (toBytes (block), expected);

    juce::MemoryBlock image (2048);
    image.fillWith (8);
    // PatchSetCollect works the other way: the given image goes both into the slot and into the
    // edit buffer.
    bank.PatchSetCollect (9, image);
    EXPECT_EQ (toBytes (bank.GetData (9)), Bytes (2048, 8));
    EXPECT_EQ (toBytes (bank.Patch_Get()), Bytes (2048, 8));
}

TEST (BankProgramSlots, SelectingASlotEqualsCopyingItIntoTheEditBuffer)
{
    Bank_Program bank ("work");
    bank.PreloadFactoryData (2);
    bank.Patch_Set (toArray (Bytes (2048, 3)));

    // For slots outside the bank the edit buffer must become all zeros, not keep the slot selected
    // before.
    for (int slot : { 0, 5, 127, 128, 500, -1 })
    {
        bank.selectSlot (slot);
        auto expected = toBytes (bank.GetData (slot));
        expected.resize (2048, 0);
        EXPECT_EQ (toBytes (bank.editBuffer), expected) << "slot " << slot;
    }

    // A scratch bank shorter than the slot gives the bytes it holds, then zeros.
    Bank_Program scratch ("");
    // Slot 1 starts at 2048, which leaves 3000 - 2048 = 952 bytes of it.
    scratch.set_BankData (toArray (Bytes (3000, 9)));
    scratch.selectSlot (1);
    auto partial = Bytes (952, 9);
    partial.resize (2048, 0);
    EXPECT_EQ (toBytes (scratch.editBuffer), partial);
}

// Views read single bytes of a filled bank and of the edit buffer without a
// lock, so no write may move or shorten their storage.
TEST (BankProgramSlots, FilledStorageKeepsItsAddressThroughEveryWrite)
{
    Bank_Program bank ("work");
    bank.initializeBank();
    // Taken after initializeBank, since the rule covers storage that is already filled; the first
    // fill may allocate it.
    const auto* slots = bank.bankData.begin();
    const auto* edit = bank.editBuffer.begin();

    std::vector<Bytes> images;
    const auto packed = dumps (3, images);
    juce::MemoryBlock dataFile (2097178);
    dataFile.fillWith (6);

    // Covers short, long and empty inputs, as these are what would tempt a write to resize an
    // array. The entries run in order on the same bank, each starting from what the one before
    // left. A new method that writes to the bank or the edit buffer belongs in this table.
    const std::pair<const char*, std::function<void()>> writes[] = {
        // clang-format off
        { "Patch_Set short",   [&] { bank.Patch_Set (toArray (Bytes (100, 1))); } },
        { "Patch_Set long",    [&] { bank.Patch_Set (toArray (Bytes (5000, 2))); } },
        { "Patch_Set empty",   [&] { bank.Patch_Set ({}); } },
        { "selectSlot",        [&] { bank.selectSlot (9); } },
        { "PatchSetCollect",   [&] { bank.PatchSetCollect (4, juce::MemoryBlock (2048, true)); } },
        { "PatchGetCollect",   [&] { bank.PatchGetCollect (7); } },
        { "PatchSetName",      [&] { bank.PatchSetName ("Renamed"); } },
        { "PatchSetCat",       [&] { bank.PatchSetCat (12); } },
        { "initializeBank",    [&] { bank.initializeBank(); } },
        { "PreloadFactory",    [&] { bank.PreloadFactoryData (3); } },
        { "LoadBankFromAll",   [&] { bank.LoadBankFromAllData (2, dataFile); } },
        { "LoadBankShort",     [&] { bank.LoadBankFromAllData (7, juce::MemoryBlock (100, true)); } },
        { "set_BankData",      [&] { bank.set_BankData (toArray (Bytes (bankBytes, 4))); } },
        { "set_BankData short",[&] { bank.set_BankData (toArray (Bytes (10, 4))); } },
        { "SetBulkData",       [&] { bank.SetBulkData (toArray (Bytes (3 * 2048, 5))); } },
        { "AddPBankPacked",    [&] { bank.AddPBankPackedData (toArray (packed)); } },
        { "SetData",           [&] { bank.SetData (127, toArray (Bytes (4096, 8))); } },
        { "CopyFrom",          [&] { bank.CopyFrom (toArray (Bytes (10, 8))); } },
        { "set_ProgramName",   [&] { bank.set_ProgramName (3, "Stays put"); } },
        // clang-format on
    };

    // Address and size are both checked after each write: an array can shrink or grow within its
    // allocation without moving. The name tells which write failed.
    for (const auto& [name, write] : writes)
    {
        write();
        EXPECT_EQ (bank.bankData.begin(), slots) << name;
        EXPECT_EQ (bank.editBuffer.begin(), edit) << name;
        EXPECT_EQ (bank.bankData.size(), bankBytes) << name;
        EXPECT_EQ (bank.editBuffer.size(), 2048) << name;
    }
}

//==============================================================================
TEST (BankProgramSysex, PackBankGivesOneDumpPerSlotInOrder)
{
    Bank_Program bank ("F1");
    bank.PreloadFactoryData (0);

    const auto packed = toBytes (bank.PackBank (5));
    ASSERT_EQ (packed.size(), 300288u);
    for (int p = 0; p < 128; ++p)
    {
        // Dump p starts at p * 2346. Byte 4 holds the bank number and byte 5 the program number.
        const Bytes message (packed.begin() + p * dumpBytes, packed.begin() + (p + 1) * dumpBytes);
        ASSERT_EQ (message[4], 5);
        ASSERT_EQ (message[5], p);
        ASSERT_EQ (message, toBytes (bank.Pack_Data (true, 5, p))) << p;
    }

    DSI_Program decoder;
    ASSERT_TRUE (decoder.DataFilter (toArray (Bytes (packed.end() - dumpBytes, packed.end()))));
    const auto last = toBytes (bank.GetData (127));
    // Only the first 2046 bytes are compared, because factory images need not keep to the limits
    // of sendableImage.
    EXPECT_EQ (Bytes (decoder.programData.begin(), decoder.programData.begin() + 2046), Bytes (last.begin(), last.begin() + 2046));

    // An edit buffer dump has no bank and program bytes, which makes it two bytes shorter, 2346 -
    // 2 = 2344.
    const auto edit = toBytes (bank.Pack_Data (false, 0, 3));
    EXPECT_EQ (edit.size(), 2344u);
    EXPECT_EQ (edit[3], 0x03);

    // The edit buffer starts as slot 0, so its dump is slot 0's with its own number.
    bank.initializeBank();
    // Only the program number at byte 5 differs between the two dumps, so changing it from 0 to 9
    // is enough.
    auto expected = toBytes (bank.Pack_Data (true, 4, 0));
    expected[5] = 9;
    EXPECT_EQ (toBytes (bank.PatchPack_Data (true, 4, 9)), expected);
}

TEST (BankProgramSysex, PackedBankLoadsBackIntoAnotherBank)
{
    Bank_Program source ("F2");
    source.PreloadFactoryData (1);
    Bank_Program target ("U1");
    target.PreloadFactoryData (0);

    // The target starts with another factory bank, so a slot that was not loaded would show up as
    // a difference.
    target.AddPBankPackedData (source.PackBank (1));
    for (int p = 0; p < 128; ++p)
    {
        const auto a = toBytes (source.GetData (p));
        const auto b = toBytes (target.GetData (p));
        ASSERT_EQ (Bytes (a.begin(), a.begin() + 2046), Bytes (b.begin(), b.begin() + 2046)) << p;
    }
}

TEST (BankProgramSysex, EmptyBankPacksZeroImages)
{
    // Even without storage, PackBank gives 128 dumps, each missing slot packed as zeros. The last
    // is compared with a zero program packed under bank 0, program 127.
    Bank_Program empty ("");
    const auto packed = toBytes (empty.PackBank (0));
    ASSERT_EQ (packed.size(), 300288u);

    DSI_Program zero;
    zero.CopyFrom (toArray (Bytes (2048, 0)));
    const auto zeroDump = toBytes (zero.Pack_Data (zero.programData, true, 0, 127));
    EXPECT_EQ (Bytes (packed.end() - dumpBytes, packed.end()), zeroDump);
}
