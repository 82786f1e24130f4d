#include "DSIProgram.h"

#include "BankFolder.h"

#include <array>
#include <cstring>

namespace ProgramImage
{
    namespace
    {
        constexpr int fullGroups = 292;                   // image bytes 0..2043
        constexpr int groups = fullGroups + 1;            // the last one carries 2044, 2045
        constexpr int packedImageBytes = sentBytes + 1;   // 2046 lends its top bit

        // Eight bytes as one number, byte 0 lowest, on any machine.
        inline juce::uint64 load8 (const juce::uint8* p) noexcept
        {
            juce::uint64 v;
            std::memcpy (&v, p, 8);
            return juce::ByteOrder::swapIfBigEndian (v);
        }

        inline void store8 (juce::uint8* p, juce::uint64 v) noexcept
        {
            v = juce::ByteOrder::swapIfBigEndian (v);
            std::memcpy (p, &v, 8);
        }

        constexpr juce::uint64 topBits = 0x0080808080808080ull;    // bit 7 of bytes 0..6
        constexpr juce::uint64 lowBits = 0x007F7F7F7F7F7F7Full;
        constexpr juce::uint64 gatherTopBits = 0x0102040810204000ull;  // bit 8i+7 -> bit 56+i
        constexpr juce::uint64 spreadBits = 0x0002040810204080ull;     // bit i -> bit 8i+7

        // Reads eight image bytes (the eighth belongs to the next group) and
        // writes the group's eight bytes.
        inline void packGroup (const juce::uint8* source, juce::uint8* out) noexcept
        {
            const auto bytes = load8 (source);
            const auto header = (((bytes & topBits) >> 7) * gatherTopBits) >> 56;
            store8 (out, header | ((bytes & lowBits) << 8));
        }

        // Reads the group's eight bytes and writes eight image bytes, of which the
        // eighth is the next group's to overwrite. A well-formed header gives bit i
        // to data byte i; a header with its top bit set, which no synthesizer
        // sends, flips the top bit of all seven.
        inline void unpackGroup (const juce::uint8* in, juce::uint8* out) noexcept
        {
            const juce::uint64 flips = in[0] >= 128 ? 0x7F : in[0];
            store8 (out, (load8 (in) >> 8) ^ ((flips * spreadBits) & topBits));
        }
    }

    void pack (const juce::uint8* image, int imageLength, juce::uint8* packed) noexcept
    {
        // Reads the image through a zero-padded copy when it is too short, so that
        // every group reads inside its own bytes.
        std::array<juce::uint8, imageBytes> padded {};
        const juce::uint8* source = image;
        if (imageLength < packedImageBytes)
        {
            if (imageLength > 0)
                std::memcpy (padded.data(), image, (size_t) imageLength);
            source = padded.data();
        }

        for (int g = 0; g < fullGroups; ++g)
            packGroup (source + 7 * g, packed + 8 * g);

        // Bytes 2044 and 2045 travel; only the top bit of 2046 rides along, as
        // bit 2 of the last header.
        const juce::uint8* last = source + 7 * fullGroups;
        juce::uint8* out = packed + 8 * fullGroups;
        out[0] = (juce::uint8) ((last[0] >> 7) | ((last[1] >> 7) << 1) | ((last[2] >> 7) << 2));
        out[1] = (juce::uint8) (last[0] & 0x7F);
        out[2] = (juce::uint8) (last[1] & 0x7F);
    }

    void unpack (const juce::uint8* packed, int packedLength, juce::uint8* image) noexcept
    {
        // Groups whose eight bytes are all in the input go straight into the image.
        const int wholeGroups = juce::jmin (fullGroups, juce::jmax (0, packedLength) / 8);
        for (int g = 0; g < wholeGroups; ++g)
            unpackGroup (packed + 8 * g, image + 7 * g);

        std::memset (image + 7 * wholeGroups, 0, (size_t) (imageBytes - 7 * wholeGroups));

        // The rest through a zero-padded group: one cut short by the input's end
        // (decoded when it holds its header and two data bytes), and the last
        // group, whose spill past byte 2047 is dropped.
        for (int g = wholeGroups; g < groups; ++g)
        {
            const int headerAt = 8 * g;
            if (headerAt + 2 >= packedLength)
                break;

            std::array<juce::uint8, 8> in {};
            std::memcpy (in.data(), packed + headerAt, (size_t) juce::jmin (8, packedLength - headerAt));
            std::array<juce::uint8, 8> out;
            unpackGroup (in.data(), out.data());
            std::memcpy (image + 7 * g, out.data(), (size_t) juce::jmin (7, imageBytes - 7 * g));
        }
    }

    void writeDump (const juce::uint8* image, int imageLength, bool programDump,
                    int bank, int program, juce::uint8* out) noexcept
    {
        out[0] = sysexStart;
        out[1] = manufacturerDsi;
        out[2] = deviceZez2;

        int length = editDumpBytes;
        if (programDump)
        {
            out[3] = programDumpType;
            out[4] = (juce::uint8) (bank & 0xFF);
            out[5] = (juce::uint8) (program & 0xFF);
            length = programDumpBytes;
        }
        else
        {
            out[3] = editDumpType;
        }

        pack (image, imageLength, out + (length - packedBytes - 1));
        out[length - 1] = sysexEnd;
    }

    bool isDump (const juce::uint8* bytes, int length, juce::uint8 dumpType) noexcept
    {
        const int expected = dumpType == programDumpType ? programDumpBytes
                             : dumpType == editDumpType  ? editDumpBytes
                                                         : -1;
        return length == expected
               && bytes[0] == sysexStart
               && bytes[1] == manufacturerDsi
               && bytes[2] == deviceZez2
               && bytes[3] == dumpType
               && bytes[length - 1] == sysexEnd;
    }

    int nameCharCode (const juce::String& character)
    {
        if (character.length() != 1)
            return 32;

        const auto code = (int) character[0];
        return (code >= 20 && code <= 159) ? code : 32;
    }

    juce::String shownName (const juce::String& name)
    {
        return name.substring (0, nameLength).paddedRight (' ', nameLength);
    }
}

//==============================================================================
DSI_Program::DSI_Program()
{
    InitializeMe();
}

DSI_Program::~DSI_Program() = default;

void DSI_Program::InitializeMe()
{
    programData.clearQuick();
    if (BankFolder::zez2_user_datSize >= BankFolder::markerLength + ProgramImage::imageBytes)
        programData.addArray (BankFolder::zez2_user_dat + BankFolder::markerLength, ProgramImage::imageBytes);
}

juce::String DSI_Program::GetName()
{
    programName.clear();
    for (int p = ProgramImage::nameByte; p < ProgramImage::nameByte + ProgramImage::nameLength; ++p)
    {
        const auto value = ProgramImage::byteAt (programData, p);
        programName += value > 31 ? juce::String::charToString ((juce::juce_wchar) value) : juce::String ("A");
    }
    return programName;
}

int DSI_Program::CategoryNo()
{
    return ProgramImage::byteAt (programData, ProgramImage::categoryByte);
}

void DSI_Program::Rename (juce::String name)
{
    programName = ProgramImage::shownName (name);
    for (int i = 0; i < ProgramImage::nameLength; ++i)
        ProgramImage::putByte (programData, ProgramImage::nameByte + i,
                               (juce::uint8) fromASC (juce::String::charToString (programName[i])));
}

int DSI_Program::fromASC (juce::String character)
{
    return ProgramImage::nameCharCode (character);
}

void DSI_Program::SetCategory (int category)
{
    ProgramImage::putByte (programData, ProgramImage::categoryByte, (juce::uint8) (category & 0xFF));
}

void DSI_Program::CopyFrom (juce::Array<juce::uint8> image)
{
    programData.clearQuick();
    programData.addArray (image.getRawDataPointer(), juce::jmin (image.size(), ProgramImage::imageBytes));
}

void DSI_Program::CopyFromM (const juce::MemoryBlock& block)
{
    if (block.getSize() != (size_t) ProgramImage::imageBytes)
        return;

    programData.clearQuick();
    programData.addArray (static_cast<const juce::uint8*> (block.getData()), ProgramImage::imageBytes);
}

juce::MemoryBlock DSI_Program::getDataM()
{
    juce::MemoryBlock block ((size_t) ProgramImage::imageBytes, true);
    if (! programData.isEmpty())
        std::memcpy (block.getData(), programData.begin(),
                     (size_t) juce::jmin (programData.size(), ProgramImage::imageBytes));
    return block;
}

void DSI_Program::unpackFrom (const juce::uint8* packed, int packedLength)
{
    // Decoded aside first: the packed bytes may be this very object's data.
    std::array<juce::uint8, ProgramImage::imageBytes> image;
    ProgramImage::unpack (packed, packedLength, image.data());

    programData.clearQuick();
    programData.addArray (image.data(), ProgramImage::imageBytes);
}

void DSI_Program::UnPack_Data (const juce::Array<juce::uint8>& packed)
{
    unpackFrom (packed.begin(), packed.size());
}

juce::Array<juce::uint8> DSI_Program::Pack_Data (const juce::Array<juce::uint8>& image, bool programDump,
                                                 int bank, int program) const
{
    juce::Array<juce::uint8> message;
    message.resize (programDump ? ProgramImage::programDumpBytes : ProgramImage::editDumpBytes);
    ProgramImage::writeDump (image.begin(), image.size(), programDump, bank, program, message.getRawDataPointer());
    return message;
}

bool DSI_Program::DataFilter (juce::Array<juce::uint8> message)
{
    const juce::uint8* bytes = message.begin();
    const int length = message.size();

    if (ProgramImage::isDump (bytes, length, ProgramImage::programDumpType))
    {
        unpackFrom (bytes + 6, ProgramImage::packedBytes);
        return true;
    }

    if (ProgramImage::isDump (bytes, length, ProgramImage::editDumpType))
    {
        unpackFrom (bytes + 4, ProgramImage::packedBytes);
        return true;
    }

    if (length == ProgramImage::imageBytes)
    {
        CopyFrom (message);
        return true;
    }

    return false;
}

bool DSI_Program::BankFilter (juce::Array<juce::uint8>)
{
    return false;
}

int DSI_Program::SortSysexData (juce::Array<juce::uint8> data)
{
    messageCount = 0;
    programData.clearQuick();

    const juce::uint8* bytes = data.begin();
    const int length = data.size();
    const int dumpLength = ProgramImage::programDumpBytes;

    // Only an F0 can start a dump, so the search steps from one F0 to the
    // next instead of testing every byte; after an F0 that starts no dump it
    // goes on from the byte after it.
    for (int j = 0; length - j >= dumpLength;)
    {
        const auto* next = static_cast<const juce::uint8*> (
            std::memchr (bytes + j, ProgramImage::sysexStart, (size_t) (length - dumpLength - j + 1)));
        if (next == nullptr)
            break;

        j = (int) (next - bytes);
        if (ProgramImage::isDump (bytes + j, dumpLength, ProgramImage::programDumpType))
        {
            programData.addArray (bytes + j, dumpLength);
            ++messageCount;
            j += dumpLength;
        }
        else
        {
            ++j;
        }
    }

    return messageCount;
}
