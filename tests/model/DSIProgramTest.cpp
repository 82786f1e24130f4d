/*
 * Checks how DSI_Program packs a 2048-byte program image into 7-bit system exclusive dumps,
 * unpacks them, edits name and category, and picks dumps out of mixed bytes. The expected bytes
 * come from referencePack and referenceUnpack, which share no code with the class, so an error
 * there cannot hide on both sides of a comparison. The helpers unpacked, programDump and editDump
 * each work on a new DSI_Program, so no state passes from one call to the next. Random images come
 * from fixed seeds and repeat on each run; adding or moving a draw changes the later images of
 * that test.
 */
#include "model/BankFolder.h"
#include "model/DSIProgram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    // The dump layout written out on its own: 292 groups of one header byte with
    // the top bits of seven image bytes, then the seven bytes' low seven bits;
    // then one group for bytes 2044 and 2045 whose header also carries the top
    // bit of byte 2046 as bit 2.
    Bytes referencePack (const Bytes& image)
    {
        Bytes packed;
        for (int g = 0; g < 292; ++g)
        {
            // Bit i of the header is the top bit of byte i of the group. The bytes 0x81, 0x02,
            // 0x80 and four zeros give the header 0x05, then 0x01, 0x02 and five zeros.
            int header = 0;
            for (int i = 0; i < 7; ++i)
                if (image[(size_t) (7 * g + i)] & 0x80)
                    header |= 1 << i;
            // The header goes in before its data bytes, so group g starts at packed[8 * g];
            // referenceUnpack counts on that stride.
            packed.push_back ((std::uint8_t) header);
            for (int i = 0; i < 7; ++i)
                packed.push_back ((std::uint8_t) (image[(size_t) (7 * g + i)] & 0x7F));
        }
        // The 292 groups cover image bytes 0 to 2043 and fill 2336 packed bytes; this short group
        // adds three, which makes 2339.
        int header = 0;
        if (image[2044] & 0x80)
            header |= 1;
        if (image[2045] & 0x80)
            header |= 2;
        // Byte 2046 gets no data byte, so its low seven bits are lost here, and byte 2047 is not
        // read at all.
        if (image[2046] & 0x80)
            header |= 4;
        packed.push_back ((std::uint8_t) header);
        packed.push_back ((std::uint8_t) (image[2044] & 0x7F));
        packed.push_back ((std::uint8_t) (image[2045] & 0x7F));
        return packed;
    }

    // The inverse for the 2339 packed bytes of a well-formed dump: bytes
    // 0..2045 come back, 2046 is only its top bit and 2047 the last header's bit 3.
    Bytes referenceUnpack (const Bytes& packed)
    {
        Bytes image (2048, 0);
        // Data byte i of group g sits one past the header, at 8 * g + 1 + i. The OR holds only for
        // data bytes below 128; UnPack_Data flips a top bit that is already set, so such input
        // would give a different result there.
        for (int g = 0; g < 292; ++g)
            for (int i = 0; i < 7; ++i)
                image[(size_t) (7 * g + i)] = (std::uint8_t) (packed[(size_t) (8 * g + 1 + i)]
                                                              | (((packed[(size_t) (8 * g)] >> i) & 1) << 7));
        // The last header is at 8 * 292 = 2336. A value of 0x05 sets the top bit of byte 2044 and
        // makes byte 2046 0x80, while 2045 stays below 128 and 2047 becomes 0.
        const int last = packed[2336];
        image[2044] = (std::uint8_t) (packed[2337] | ((last & 1) << 7));
        image[2045] = (std::uint8_t) (packed[2338] | (((last >> 1) & 1) << 7));
        image[2046] = (last & 4) ? 0x80 : 0;
        image[2047] = (last & 8) ? 0x80 : 0;
        return image;
    }

    // Both conversions copy, so a test may change one side without touching the other.
    juce::Array<juce::uint8> toArray (const Bytes& b) { return juce::Array<juce::uint8> (b.data(), (int) b.size()); }
    Bytes toBytes (const juce::Array<juce::uint8>& a) { return Bytes (a.begin(), a.end()); }

    // The offset is the length of the message header: 6 for a program dump, 4 for an edit-buffer
    // dump. The message must hold at least offset + packedBytes bytes.
    Bytes packedPart (const juce::Array<juce::uint8>& dump, int offset)
    {
        return Bytes (dump.begin() + offset, dump.begin() + offset + ProgramImage::packedBytes);
    }

    // Values run from 0 to top - 1, so a top of 128 keeps bit 7 clear, as packed data needs it.
    // The caller's generator moves on by n draws.
    Bytes randomBytes (std::mt19937& rng, size_t n, int top = 256)
    {
        Bytes b (n);
        for (auto& x : b)
            x = (std::uint8_t) (rng() % (unsigned) top);
        return b;
    }

    // The new object already holds the first factory program, so image bytes that UnPack_Data
    // failed to replace would show up as differences.
    Bytes unpacked (const Bytes& packed)
    {
        DSI_Program p;
        p.UnPack_Data (toArray (packed));
        return toBytes (p.programData);
    }

    Bytes programDump (const Bytes& image, int bank = 1, int program = 2)
    {
        DSI_Program p;
        return toBytes (p.Pack_Data (toArray (image), true, bank, program));
    }

    // With false the header has no place for bank and program, so the two zeros do not appear in
    // the message.
    Bytes editDump (const Bytes& image)
    {
        DSI_Program p;
        return toBytes (p.Pack_Data (toArray (image), false, 0, 0));
    }

    // Skips the 13-byte marker in front of the factory programs.
    Bytes firstFactoryProgram()
    {
        return Bytes (BankFolder::zez2_user_dat + 13, BankFolder::zez2_user_dat + 13 + 2048);
    }
}

//==============================================================================
TEST (DSIProgramPacking, MatchesTheReferenceOnSeededAndExtremeImages)
{
    // All zeros give headers of 0x00; all ones give 0x7F in the full groups and 0x07 in the last.
    std::vector<Bytes> images { Bytes (2048, 0x00), Bytes (2048, 0xFF) };
    // A single top bit shows a misplaced header bit at once. Bytes 0 and 6 are the ends of the
    // first group, 7 starts the second, 2043 ends the last full one, and 2044 to 2047 belong to
    // the short group.
    for (int position : { 0, 6, 7, 2043, 2044, 2045, 2046, 2047 })
    {
        Bytes single (2048, 0);
        single[(size_t) position] = 0x80;
        images.push_back (single);
    }
    std::mt19937 rng (20240611);
    for (int n = 0; n < 3000; ++n)
        images.push_back (randomBytes (rng, 2048));

    for (const auto& image : images)
    {
        // Unpacking is compared with referenceUnpack and not with the image, because a dump drops
        // the low bits of byte 2046 and the whole of 2047.
        const auto expected = referencePack (image);
        ASSERT_EQ (packedPart (toArray (programDump (image)), 6), expected);
        ASSERT_EQ (packedPart (toArray (editDump (image)), 4), expected);
        ASSERT_EQ (unpacked (expected), referenceUnpack (expected));
    }
}

TEST (DSIProgramPacking, UnpacksSeededPackedDataLikeTheReference)
{
    // Well-formed packed parts with any header bits, the top bits of byte 2046
    // and 2047 included, and data bytes below 128.
    std::mt19937 rng (77);
    for (int n = 0; n < 3000; ++n)
    {
        auto packed = randomBytes (rng, 2339, 128);
        // The reference gives a meaning only to bits 0 to 3 of the last header, so bits 4 to 6 are
        // cleared.
        packed[2336] &= 0x0F;
        ASSERT_EQ (unpacked (packed), referenceUnpack (packed));
    }
}

TEST (DSIProgramPacking, RoundTripKeepsTheSentBytesAndOnlyTheTopBitOf2046)
{
    std::mt19937 rng (5);
    auto image = randomBytes (rng, 2048);
    // 0xC3 has its top bit and some low bits set and comes back as 0x80; 0x55 leaves no trace in
    // the dump.
    image[2046] = 0xC3;
    image[2047] = 0x55;

    const auto back = unpacked (referencePack (image));
    EXPECT_EQ (Bytes (back.begin(), back.begin() + 2046), Bytes (image.begin(), image.begin() + 2046));
    EXPECT_EQ (back[2046], 0x80);
    EXPECT_EQ (back[2047], 0x00);

    // 0x43 differs from 0xC3 in the top bit alone, and now the whole byte reads 0.
    image[2046] = 0x43;
    EXPECT_EQ (unpacked (referencePack (image))[2046], 0x00);
}

TEST (DSIProgramPacking, DumpMessagesCarryTheirHeadersAndTheLow8BitsOfBankAndProgram)
{
    const auto image = firstFactoryProgram();
    const auto program = programDump (image, 0x105, 0x17F);
    const auto edit = editDump (image);

    // Header, 2339 packed bytes and F7 make 6 + 2339 + 1 = 2346 and 4 + 2339 + 1 = 2344. The sizes
    // are asserted first because the ranges below depend on them.
    ASSERT_EQ (program.size(), 2346u);
    ASSERT_EQ (edit.size(), 2344u);
    EXPECT_EQ (Bytes (program.begin(), program.begin() + 6), (Bytes { 0xF0, 0x01, 0x2F, 0x02, 0x05, 0x7F }));
    EXPECT_EQ (Bytes (edit.begin(), edit.begin() + 4), (Bytes { 0xF0, 0x01, 0x2F, 0x03 }));
    EXPECT_EQ (program.back(), 0xF7);
    EXPECT_EQ (edit.back(), 0xF7);
    EXPECT_EQ (Bytes (program.begin() + 6, program.end() - 1), Bytes (edit.begin() + 4, edit.end() - 1));
}

TEST (DSIProgramPacking, ImageBelow128HasOnlyZeroHeaders)
{
    std::mt19937 rng (9);
    const auto dump = programDump (randomBytes (rng, 2048, 128));
    // The headers lie eight bytes apart behind the six-byte message header; g = 292 reaches the
    // short group's header at 2342.
    for (int g = 0; g <= 292; ++g)
        EXPECT_EQ (dump[(size_t) (6 + 8 * g)], 0) << "group " << g;
}

TEST (DSIProgramPacking, ShortAndLongImagesPackAsTheirFirst2048BytesWithZeroPadding)
{
    std::mt19937 rng (11);
    const auto image = randomBytes (rng, 2048);

    Bytes longImage = image;
    // The 0xFF tail would change the dump if a byte past 2047 got into it.
    longImage.resize (5000, 0xFF);
    EXPECT_EQ (programDump (longImage), programDump (image));

    // Length 11 ends inside the second group (7 + 4), 2041 inside the last full group (2037 + 4),
    // and 2047 lacks only the final byte.
    for (size_t length : { 0u, 1u, 11u, 2041u, 2047u })
    {
        Bytes shortImage (image.begin(), image.begin() + (long) length);
        Bytes padded = shortImage;
        padded.resize (2048, 0);
        EXPECT_EQ (programDump (shortImage), programDump (padded)) << length;
    }
}

//==============================================================================
TEST (DSIProgramUnpacking, DecodesOnlyTheGroupsThatTheInputHolds)
{
    std::mt19937 rng (3);
    const auto image = randomBytes (rng, 2048);
    auto packed = referencePack (image);
    packed.resize (5000);
    // Arbitrary 8-bit values behind the packed part make each use of them visible.
    for (size_t i = 2339; i < packed.size(); ++i)
        packed[i] = (std::uint8_t) (rng() & 0xFF);

    auto decode = [&] (size_t length) { return unpacked (Bytes (packed.begin(), packed.begin() + (long) length)); };
    auto topBit = [&] (int position) { return (std::uint8_t) (image[(size_t) position] & 0x80); };

    // A group yields nothing until its header and two data bytes are there. The image is then all
    // zeros, not the factory program that the object held before.
    EXPECT_EQ (decode (0), Bytes (2048, 0));
    EXPECT_EQ (decode (2), Bytes (2048, 0));

    // 3 bytes: group 0's header and its first two data bytes.
    const auto three = decode (3);
    EXPECT_EQ (three[0], image[0]);
    EXPECT_EQ (three[1], image[1]);
    // The header is known although these data bytes are missing, so each gets its top bit alone.
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ (three[(size_t) i], topBit (i));
    EXPECT_EQ (Bytes (three.begin() + 7, three.end()), Bytes (2041, 0));

    // One whole group of 8 bytes, then a header and one data byte, which is too little for the
    // second group.
    const auto ten = decode (10);
    EXPECT_EQ (Bytes (ten.begin(), ten.begin() + 7), Bytes (image.begin(), image.begin() + 7));
    EXPECT_EQ (Bytes (ten.begin() + 7, ten.end()), Bytes (2041, 0));

    // Here 8 + 3 bytes give the second group its first two bytes, 7 and 8, in full and the others
    // as top bits. Byte 14 belongs to the third group, which has not begun.
    const auto eleven = decode (11);
    EXPECT_EQ (Bytes (eleven.begin(), eleven.begin() + 9), Bytes (image.begin(), image.begin() + 9));
    EXPECT_EQ (eleven[9], topBit (9));
    EXPECT_EQ (eleven[14], 0);

    const auto whole = decode (2339);
    EXPECT_EQ (Bytes (whole.begin(), whole.begin() + 2046), Bytes (image.begin(), image.begin() + 2046));

    // Bytes past the packed part reach at most image bytes 2046 and 2047, the
    // last group's spill; nothing is read or written past the input or the image.
    for (size_t length : { 2340u, 5000u })
    {
        const auto longer = decode (length);
        ASSERT_EQ (longer.size(), 2048u);
        EXPECT_EQ (Bytes (longer.begin(), longer.begin() + 2046), Bytes (image.begin(), image.begin() + 2046));
        // The top bit is flipped, not set, since the stray byte may carry one of its own: 0x90
        // with header bit 2 set gives 0x10.
        EXPECT_EQ (longer[2046], (std::uint8_t) (packed[2339] ^ ((packed[2336] & 4) ? 0x80 : 0)));
        // With 2340 bytes, index 2340 is one past the end of the input and counts as 0.
        const std::uint8_t spill2047 = length > 2340 ? packed[2340] : 0;
        EXPECT_EQ (longer[2047], (std::uint8_t) (spill2047 ^ ((packed[2336] & 8) ? 0x80 : 0)));
    }
}

TEST (DSIProgramUnpacking, HeaderWithItsTopBitSetFlipsAllSevenBytes)
{
    Bytes packed (2339, 0);
    packed[0] = 0x80;
    packed[1] = 0x80;      // a data byte with its top bit already set loses it
    const auto image = unpacked (packed);
    EXPECT_EQ (image[0], 0x00);
    // These data bytes are 0 and no lower header bit is set, so the 0x80 comes from the header's
    // top bit alone. The next group has its own header and stays 0.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ (image[(size_t) i], 0x80);
    EXPECT_EQ (image[7], 0x00);
}

TEST (DSIProgramUnpacking, MayUnpackItsOwnData)
{
    DSI_Program p;
    const auto image = toBytes (p.programData);
    // The array is now both the 2339-byte input and the place for the 2048-byte result, so the
    // input has to survive until it is decoded.
    p.programData = toArray (referencePack (image));
    p.UnPack_Data (p.programData);
    EXPECT_EQ (Bytes (p.programData.begin(), p.programData.begin() + 2046), Bytes (image.begin(), image.begin() + 2046));
}

//==============================================================================
TEST (DSIProgramRecord, NewObjectHoldsTheFirstFactoryProgram)
{
    DSI_Program p;
    const auto first = firstFactoryProgram();
    EXPECT_EQ (toBytes (p.programData), first);
    EXPECT_EQ (p.CategoryNo(), first[234]);
    EXPECT_EQ (p.messageCount, 0);
    // GetName fills programName, so the check for an empty name must come before that call.
    EXPECT_TRUE (p.programName.isEmpty());
    EXPECT_EQ (p.GetName(), juce::String (reinterpret_cast<const char*> (first.data() + 235), 16));
    EXPECT_EQ (p.programName.length(), 16);
}

TEST (DSIProgramRecord, NameRules)
{
    DSI_Program p;
    for (int i = 235; i <= 250; ++i)
        p.programData.set (i, 0);
    EXPECT_EQ (p.GetName(), "AAAAAAAAAAAAAAAA");

    // Puts w, x, y and z right behind the 16 name bytes to show that Rename stops at byte 250.
    for (int i = 251; i <= 254; ++i)
        p.programData.set (i, (juce::uint8) ('w' + i - 251));
    p.Rename ("Twenty Characters!!!");
    EXPECT_EQ (p.programName, "Twenty Character");
    EXPECT_EQ (p.GetName(), "Twenty Character");
    for (int i = 251; i <= 254; ++i)
        EXPECT_EQ (p.programData[i], 'w' + i - 251);

    p.Rename ("");
    EXPECT_EQ (p.programName, juce::String::repeatedString (" ", 16));
    for (int i = 235; i <= 250; ++i)
        EXPECT_EQ (p.programData[i], 32);

    // An accented letter is stored as a blank; a code from 20 to 31 is stored
    // as itself and reads back as "A".
    p.Rename (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")) + juce::String::charToString ((juce::juce_wchar) 25));
    // The name starts at byte 235, so its fourth character is byte 238 and its fifth is 239.
    EXPECT_EQ (p.programData[238], 32);
    EXPECT_EQ (p.programData[239], 25);
    EXPECT_EQ (p.GetName(), juce::String ("Caf A").paddedRight (' ', 16));
}

TEST (DSIProgramRecord, CharacterCodes)
{
    DSI_Program p;
    const struct
    {
        juce::juce_wchar character;
        int code;
    } cases[] = {
        // clang-format off
        { 19, 32 }, { 20, 20 }, { 'A', 65 }, { 127, 127 }, { 159, 159 }, { 160, 32 }, { 0xE9, 32 },
        // clang-format on
    };
    // The table brackets the accepted codes: 19 and 160 become a blank, while 20 and 159 are kept.
    // A text that is not exactly one character long also gives 32.
    for (const auto& c : cases)
        EXPECT_EQ (p.fromASC (juce::String::charToString (c.character)), c.code) << (int) c.character;
    EXPECT_EQ (p.fromASC (""), 32);
    EXPECT_EQ (p.fromASC ("AB"), 32);
}

TEST (DSIProgramRecord, CategoryAndCopies)
{
    DSI_Program p;
    // Only the low eight bits are stored: 300 - 256 = 44.
    p.SetCategory (300);
    EXPECT_EQ (p.CategoryNo(), 44);

    // Short data: the category reads 0, and a write appends at the end.
    p.CopyFrom (juce::Array<juce::uint8> ({ 1, 2, 3 }));
    EXPECT_EQ (p.programData.size(), 3);
    EXPECT_EQ (p.CategoryNo(), 0);
    EXPECT_EQ (p.GetName(), "AAAAAAAAAAAAAAAA");
    // The block is filled up with zeros to 2048 bytes, while programData itself stays at three.
    const auto block = p.getDataM();
    ASSERT_EQ (block.getSize(), 2048u);
    EXPECT_EQ (static_cast<const juce::uint8*> (block.getData())[2], 3);
    EXPECT_EQ (static_cast<const juce::uint8*> (block.getData())[3], 0);
    // Index 234 lies beyond the three stored bytes, so the value lands at index 3 instead.
    p.SetCategory (7);
    EXPECT_EQ (p.programData.size(), 4);
    EXPECT_EQ (p.programData[3], 7);

    Bytes longer (3000, 9);
    p.CopyFrom (toArray (longer));
    EXPECT_EQ (p.programData.size(), 2048);

    // The blocks are zero-filled, so the remaining nines prove that a block of the wrong size
    // changes nothing.
    for (size_t size : { 2047u, 2049u, 0u })
    {
        p.CopyFromM (juce::MemoryBlock (size, true));
        EXPECT_EQ (toBytes (p.programData), Bytes (2048, 9));
    }
    p.CopyFromM (juce::MemoryBlock (2048, true));
    EXPECT_EQ (toBytes (p.programData), Bytes (2048, 0));
}

//==============================================================================
TEST (DSIProgramFilter, TakesOnlyWholeDumpsOfThisSynthesizerOrRawImages)
{
    std::mt19937 rng (21);
    const auto image = randomBytes (rng, 2048);
    const auto program = programDump (image, 3, 4);
    const auto edit = editDump (image);
    const Bytes expected = referenceUnpack (referencePack (image));

    // Takes the message by value, so each case alters its own copy.
    auto altered = [] (Bytes b, size_t position, std::uint8_t value) { b[position] = value; return b; };

    // Apart from the empty one, each refused case breaks a single property. Type and length must
    // agree: type 0x03 is refused in a 2346-byte message, and 0x02 in one of 2344 bytes.
    const struct
    {
        const char* what;
        Bytes message;
        bool taken;
    } cases[] = {
        { "program dump", program, true },
        { "edit-buffer dump", edit, true },
        { "program dump, 2345 bytes", Bytes (program.begin(), program.end() - 1), false },
        { "program dump without F0", altered (program, 0, 0xF1), false },
        { "program dump of another maker", altered (program, 1, 0x42), false },
        { "program dump of another device", altered (program, 2, 0x2E), false },
        { "program-length edit-buffer type", altered (program, 3, 0x03), false },
        { "program dump without F7", altered (program, 2345, 0x00), false },
        { "edit-buffer dump without F0", altered (edit, 0, 0x00), false },
        { "edit-length program type", altered (edit, 3, 0x02), false },
        { "edit-buffer dump without F7", altered (edit, 2343, 0x7F), false },
        { "empty", {}, false },
    };

    for (const auto& c : cases)
    {
        DSI_Program p;
        // A refused message must leave the object as it was, here with the factory program.
        const auto before = toBytes (p.programData);
        EXPECT_EQ (p.DataFilter (toArray (c.message)), c.taken) << c.what;
        EXPECT_EQ (toBytes (p.programData), c.taken ? expected : before) << c.what;
    }

    // A raw image is kept byte for byte, including the bits of 2046 and 2047 that a dump cannot
    // carry.
    DSI_Program raw;
    EXPECT_TRUE (raw.DataFilter (toArray (image)));
    EXPECT_EQ (toBytes (raw.programData), image);
    EXPECT_FALSE (raw.BankFilter (toArray (program)));
}

TEST (DSIProgramFilter, SortFindsProgramDumpsAmongOtherSysexAndNoise)
{
    std::mt19937 rng (8);
    const auto first = programDump (randomBytes (rng, 2048), 0, 1);
    const auto second = programDump (randomBytes (rng, 2048), 0, 2);
    auto foreign = first;
    foreign[1] = 0x42;

    // The noise ends in an F0 that stands directly before the first dump's own F0.
    Bytes data { 0x00, 0xF7, 0xF0 };
    data.insert (data.end(), first.begin(), first.end());
    data.insert (data.end(), { 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7 });
    data.insert (data.end(), foreign.begin(), foreign.end());
    const auto edit = editDump (randomBytes (rng, 2048));
    data.insert (data.end(), edit.begin(), edit.end());
    // This has the length and the final F7 of a program dump, but its second byte is not 0x01.
    Bytes startBytes (2345, 0xF0);
    startBytes.push_back (0xF7);
    data.insert (data.end(), startBytes.begin(), startBytes.end());
    data.insert (data.end(), second.begin(), second.end());
    data.insert (data.end(), { 0xF0, 0x01, 0x2F });

    DSI_Program p;
    EXPECT_EQ (p.SortSysexData (toArray (data)), 2);
    EXPECT_EQ (p.messageCount, 2);
    // The result is the messages themselves, headers and F7 included: 2 * 2346 = 4692 bytes, not
    // an image.
    Bytes both = first;
    both.insert (both.end(), second.begin(), second.end());
    EXPECT_EQ (toBytes (p.programData), both);

    // Each search starts afresh, so finding nothing also clears the earlier count and data.
    EXPECT_EQ (p.SortSysexData (toArray (edit)), 0);
    EXPECT_EQ (p.messageCount, 0);
    EXPECT_TRUE (p.programData.isEmpty());
}

// The search steps from one F0 to the next: an F0 that starts no dump is
// passed by one byte only, so a dump that begins inside the span such an F0
// would have had, or right after it, is found, and so is one that ends on the
// last byte.
TEST (DSIProgramFilter, SortFindsDumpsRightAfterAndInsideAFalseStart)
{
    std::mt19937 rng (9);
    const auto first = programDump (randomBytes (rng, 2048), 0, 3);
    const auto second = programDump (randomBytes (rng, 2048), 0, 4);

    Bytes data { 0xF0, 0xF0, 0x01, 0x2F, 0x02 };   // two false starts, the second a dump's head without its F7
    data.resize (100, 0x00);
    // The first dump starts at index 100. The false start at index 1 would end at 1 + 2345 = 2346,
    // which is byte 2246 of this dump, a packed byte below 128 and so not F7. Skipping that whole
    // span would lose the dump.
    data.insert (data.end(), first.begin(), first.end());
    data.push_back (0xF0);
    data.insert (data.end(), second.begin(), second.end());

    DSI_Program p;
    EXPECT_EQ (p.SortSysexData (toArray (data)), 2);
    Bytes both = first;
    both.insert (both.end(), second.begin(), second.end());
    EXPECT_EQ (toBytes (p.programData), both);

    // Cut by one byte, the last dump is no longer whole.
    data.pop_back();
    EXPECT_EQ (p.SortSysexData (toArray (data)), 1);
    EXPECT_EQ (toBytes (p.programData), first);
}
