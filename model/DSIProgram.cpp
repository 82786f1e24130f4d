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
        constexpr int decodedBytes = groups * 7;          // 2051: the last group spills past the image

        inline void packGroup (const juce::uint8* source, int count, juce::uint8* out) noexcept
        {
            juce::uint8 header = 0;
            for (int i = 0; i < count; ++i)
            {
                header = (juce::uint8) (header | ((source[i] >> 7) << i));
                out[1 + i] = (juce::uint8) (source[i] & 0x7F);
            }
            out[0] = header;
        }

        // A well-formed header gives bit i to data byte i. A header with its top
        // bit set, which no synthesizer sends, sets the top bit of all seven.
        inline void applyHeader (int header, juce::uint8* data) noexcept
        {
            const int flips = header >= 128 ? 0x7F : header;
            for (int i = 0; i < 7; ++i)
                if ((flips >> i) & 1)
                    data[i] ^= 0x80;
        }
    }

    void pack (const juce::uint8* image, int imageLength, juce::uint8* packed) noexcept
    {
        // Reads the image through a zero-padded copy when it is too short, so that
        // every group reads inside its own bytes.
        std::array<juce::uint8, packedImageBytes> padded {};
        const juce::uint8* source = image;
        if (imageLength < packedImageBytes)
        {
            if (imageLength > 0)
                std::memcpy (padded.data(), image, (size_t) imageLength);
            source = padded.data();
        }

        for (int g = 0; g < fullGroups; ++g)
            packGroup (source + 7 * g, 7, packed + 8 * g);

        // Bytes 2044 and 2045 travel; only the top bit of 2046 rides along, as
        // bit 2 of the last header.
        const int last = 7 * fullGroups;
        packGroup (source + last, 2, packed + 8 * fullGroups);
        packed[8 * fullGroups] = (juce::uint8) (packed[8 * fullGroups] | ((source[last + 2] >> 7) << 2));
    }

    void unpack (const juce::uint8* packed, int packedLength, juce::uint8* image) noexcept
    {
        std::array<juce::uint8, decodedBytes> decoded {};

        for (int g = 0; g < groups; ++g)
        {
            const int headerAt = 8 * g;
            if (headerAt + 2 >= packedLength)     // needs the header and two data bytes
                break;

            juce::uint8* data = decoded.data() + 7 * g;
            const int available = juce::jmin (7, packedLength - headerAt - 1);
            std::memcpy (data, packed + headerAt + 1, (size_t) available);
            applyHeader (packed[headerAt], data);
        }

        std::memcpy (image, decoded.data(), (size_t) imageBytes);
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
                           : dumpType == editDumpType    ? editDumpBytes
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

    for (int j = 0; j < length;)
    {
        if (length - j >= dumpLength && ProgramImage::isDump (bytes + j, dumpLength, ProgramImage::programDumpType))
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
