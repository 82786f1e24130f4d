// What the controller reads a System Exclusive message to be, from its bytes
// alone: the kind, the slot of a program dump and where its packed image lies.
#include "controller/MidiCntrState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    using namespace ProgramImage;
    using Kind = MidiCntrState::SoundDump::Kind;
    using Bytes = std::vector<juce::uint8>;

    // A program image with every bit pattern in it, so a packed image read
    // from the wrong place cannot unpack into it by chance.
    Bytes testImage()
    {
        // Bytes from sentBytes to the end of the image stay zero: the loop below fills only the
        // part that the final comparison looks at.
        Bytes image ((size_t) imageBytes, 0);
        // 37 is odd, so 256 bytes in a row take 256 different values before the pattern repeats.
        // Byte 0 is 11, byte 1 is 48, and byte 7 is 270, which the cast wraps to 14.
        for (int i = 0; i < sentBytes; ++i)
            image[(size_t) i] = (juce::uint8) (i * 37 + 11);
        return image;
    }

    // The header, then the packed test image cut or padded with zeros so the
    // message is `length` bytes long, ending in F7 unless told otherwise.
    // A length of 0 leaves the header as the whole message.
    Bytes message (const Bytes& header, int length, bool endsInF7)
    {
        // endsInF7 has no effect here, so a row of length 0 that needs a closing F7 carries it in
        // its header bytes.
        if (length == 0)
            return header;

        // The whole image is packed whatever length is asked for; the loop below then cuts it
        // short or runs past its end.
        Bytes packed ((size_t) packedBytes);
        pack (testImage().data(), imageBytes, packed.data());

        Bytes m = header;
        // Leaves room for the end byte. For length 2344 the loop stops at 2343 bytes and F7 makes
        // it 2344; without F7 the loop itself goes on to 2344, so the last byte is data or
        // padding.
        const size_t body = (size_t) length - (endsInF7 ? 1 : 0);
        // i counts packed bytes from 0 while the size of m, header included, decides when to stop,
        // so the image starts right after a header of either length. The length must not be below
        // the header's size: the loop would add nothing and the message would come out too long.
        for (size_t i = 0; m.size() < body; ++i)
            m.push_back (i < packed.size() ? packed[i] : 0);
        if (endsInF7)
            m.push_back (sysexEnd);
        return m;
    }

    struct Row
    {
        const char* what;
        Bytes header;
        // Counts the whole message, header and F7 included; 0 means the header alone.
        int length;
        bool endsInF7;
        Kind kind;
        // Both are -1 unless the message is a program dump with a slot in it. An out-of-range slot
        // is still reported as read, such as bank 8, program 0.
        int bank, program;
        int packedAt;        // offset of the packed image, -1 for none
    };

    constexpr bool withF7 = true;
    constexpr bool noF7 = false;

    // A 4-byte header and F7 leave 2339 bytes for the image in 2344; the two slot bytes of a
    // program dump make that 2346. Length is judged before the end byte: one byte short is
    // truncated with or without F7, while the right length without F7, or a byte too many, is
    // malformed. Bank 7 with program 127 is the last slot accepted. Four bytes are enough to tell
    // a global dump, three are foreign whatever they hold.
    const Row rows[] = {
        // clang-format off
        { "shortest edit-buffer dump",     { 0xF0, 0x01, 0x2F, 0x03 },             2344, withF7, Kind::editBuffer, -1, -1, 4 },
        { "edit-buffer dump, byte extra",  { 0xF0, 0x01, 0x2F, 0x03 },             2345, withF7, Kind::malformed,  -1, -1, -1 },
        { "edit-buffer dump, last not F7", { 0xF0, 0x01, 0x2F, 0x03 },             2344, noF7,   Kind::malformed,  -1, -1, -1 },
        { "edit-buffer dump, one short",   { 0xF0, 0x01, 0x2F, 0x03 },             2343, withF7, Kind::truncated,  -1, -1, -1 },
        { "edit-buffer dump without F7",   { 0xF0, 0x01, 0x2F, 0x03 },             2343, noF7,   Kind::truncated,  -1, -1, -1 },
        { "edit-buffer header only",       { 0xF0, 0x01, 0x2F, 0x03 },             0,    noF7,   Kind::truncated,  -1, -1, -1 },

        { "shortest program dump",         { 0xF0, 0x01, 0x2F, 0x02, 0x01, 0x05 }, 2346, withF7, Kind::program,    1, 5, 6 },
        { "program dump, last slot",       { 0xF0, 0x01, 0x2F, 0x02, 0x07, 0x7F }, 2346, withF7, Kind::program,    7, 127, 6 },
        { "program dump, byte extra",      { 0xF0, 0x01, 0x2F, 0x02, 0x01, 0x05 }, 2347, withF7, Kind::malformed,  -1, -1, -1 },
        { "program dump, last not F7",     { 0xF0, 0x01, 0x2F, 0x02, 0x01, 0x05 }, 2346, noF7,   Kind::malformed,  -1, -1, -1 },
        { "program dump, far too long",    { 0xF0, 0x01, 0x2F, 0x02, 0x01, 0x05 }, 4000, withF7, Kind::malformed,  -1, -1, -1 },
        { "program dump, one short",       { 0xF0, 0x01, 0x2F, 0x02, 0x01, 0x05 }, 2345, withF7, Kind::truncated,  -1, -1, -1 },
        { "program dump without F7",       { 0xF0, 0x01, 0x2F, 0x02, 0x01, 0x05 }, 2345, noF7,   Kind::truncated,  -1, -1, -1 },
        { "program dump, no slot bytes",   { 0xF0, 0x01, 0x2F, 0x02, 0xF7 },       0,    noF7,   Kind::truncated,  -1, -1, -1 },
        { "program dump, bank 8",          { 0xF0, 0x01, 0x2F, 0x02, 0x08, 0x00 }, 2346, withF7, Kind::outOfRange, 8, 0, -1 },
        { "program dump, program 128",     { 0xF0, 0x01, 0x2F, 0x02, 0x00, 0x80 }, 2346, withF7, Kind::outOfRange, 0, 128, -1 },

        { "shortest global dump",          { 0xF0, 0x01, 0x2F, 0x0F },             0,    noF7,   Kind::global,     -1, -1, -1 },
        { "global dump",                   { 0xF0, 0x01, 0x2F, 0x0F, 0x00, 0x00, 0x05, 0xF7 }, 0, noF7, Kind::global, -1, -1, -1 },

        { "program request echoed",        { 0xF0, 0x01, 0x2F, 0x05, 0x00, 0x00, 0xF7 }, 0, noF7, Kind::unknown,  -1, -1, -1 },
        { "another maker's dump",          { 0xF0, 0x41, 0x2F, 0x03 },             2344, withF7, Kind::foreign,    -1, -1, -1 },
        { "another device's dump",         { 0xF0, 0x01, 0x2E, 0x02, 0x00, 0x00 }, 2346, withF7, Kind::foreign,    -1, -1, -1 },
        { "universal identity reply",      { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0xF7 }, 0, noF7, Kind::foreign,  -1, -1, -1 },
        { "no System Exclusive start",     { 0x90, 0x01, 0x2F, 0x03 },             2344, withF7, Kind::foreign,    -1, -1, -1 },
        { "three bytes",                   { 0xF0, 0x01, 0x2F },                   0,    noF7,   Kind::foreign,    -1, -1, -1 },
        // clang-format on
    };
}

TEST (SoundDumpReader, TellsEachMessageByItsBytes)
{
    const auto image = testImage();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto m = message (row.header, row.length, row.endsInF7);
        // dump.packed points into m rather than to a copy, so m has to stay alive and unchanged
        // until the unpacking below is done.
        const auto dump = MidiCntrState::readSoundDump (m.data(), (int) m.size());

        EXPECT_EQ (dump.kind, row.kind);
        EXPECT_EQ (dump.bank, row.bank);
        EXPECT_EQ (dump.program, row.program);

        // Only the two kinds that can be unpacked give a pointer; for every other kind it must be
        // null, out-of-range slots included.
        if (row.packedAt < 0)
        {
            EXPECT_EQ (dump.packed, nullptr);
            continue;
        }

        // An ASSERT, since unpacking from a null or misplaced pointer would read outside the
        // message. A failure here ends the test, so later rows do not run.
        ASSERT_EQ (dump.packed, m.data() + row.packedAt);
        Bytes unpacked ((size_t) imageBytes);
        unpack (dump.packed, packedBytes, unpacked.data());
        // Stops at sentBytes, as far as testImage() writes its pattern.
        EXPECT_TRUE (std::equal (image.begin(), image.begin() + sentBytes, unpacked.begin()));
    }

    // A null pointer must be turned away before any byte is read, even when a length comes with
    // it.
    EXPECT_EQ (MidiCntrState::readSoundDump (nullptr, editDumpBytes).kind, Kind::foreign);
}
