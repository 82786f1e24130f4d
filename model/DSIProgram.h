#pragma once

#include <juce_core/juce_core.h>

// Byte places and sizes of a program image and of the synthesizer's program
// and edit-buffer dumps, and the byte rules that the program record and the
// bank share.
namespace ProgramImage
{
    constexpr int imageBytes = 2048;      // layer A 0..1023, layer B 1024..2047
    constexpr int layerBBase = 1024;
    constexpr int categoryByte = 234;
    constexpr int nameByte = 235;         // 16 shown characters; the field runs on to 254
    constexpr int nameLength = 16;
    constexpr int arpByteA = 136;
    constexpr int arpByteB = arpByteA + layerBBase;

    constexpr int sentBytes = 2046;       // bytes 0..2045 travel in a dump
    constexpr int packedBytes = 2339;     // 292 groups of 1 + 7, then one of 1 + 2
    constexpr int programDumpBytes = 6 + packedBytes + 1;   // 2346
    constexpr int editDumpBytes = 4 + packedBytes + 1;      // 2344

    constexpr juce::uint8 sysexStart = 0xF0;
    constexpr juce::uint8 sysexEnd = 0xF7;
    constexpr juce::uint8 manufacturerDsi = 0x01;
    constexpr juce::uint8 deviceZez2 = 0x2F;
    constexpr juce::uint8 programDumpType = 0x02;
    constexpr juce::uint8 editDumpType = 0x03;

    // Packs image bytes 0..2046 (0 past imageLength) into the 2339-byte packed
    // part: bytes past 2048 are never read, and byte 2046 gives only its top bit.
    void pack (const juce::uint8* image, int imageLength, juce::uint8* packed) noexcept;

    // Unpacks up to packedLength bytes into a whole 2048-byte image. Only the
    // groups whose header and at least two data bytes are present are decoded,
    // and only as far as the image reaches; every other image byte is 0.
    void unpack (const juce::uint8* packed, int packedLength, juce::uint8* image) noexcept;

    // Writes the whole dump message of an image into out: a program dump of
    // 2346 bytes (with the low 8 bits of bank and program) or an edit-buffer
    // dump of 2344 bytes.
    void writeDump (const juce::uint8* image, int imageLength, bool programDump,
                    int bank, int program, juce::uint8* out) noexcept;

    // True when the bytes are a whole dump of the given type (program or edit
    // buffer) of this synthesizer: the right length, start, maker, device,
    // type and end bytes.
    bool isDump (const juce::uint8* bytes, int length, juce::uint8 dumpType) noexcept;

    // The code under which one name character is stored: its own code from
    // 20 to 159, anything else (and anything but one character) a blank.
    int nameCharCode (const juce::String& character);

    // A name cut or filled with blanks to the 16 shown characters.
    juce::String shownName (const juce::String& name);

    // The byte at a position, or 0 outside the array.
    inline juce::uint8 byteAt (const juce::Array<juce::uint8>& bytes, juce::int64 position) noexcept
    {
        return (position >= 0 && position < bytes.size()) ? bytes.getUnchecked ((int) position) : 0;
    }

    // Writes by the growable array's rule: inside the array the byte is
    // replaced, at or past its end it is appended, a negative position is
    // dropped. With a limit, positions at or past it are dropped as well, so a
    // bank of the synthesizer's never grows past its 128 slots.
    inline void putByte (juce::Array<juce::uint8>& bytes, juce::int64 position, juce::uint8 value,
                         juce::int64 limit = -1) noexcept
    {
        if (position < 0 || (limit >= 0 && position >= limit))
            return;

        if (position < bytes.size())
            bytes.setUnchecked ((int) position, value);
        else if (limit < 0 || bytes.size() < limit)
            bytes.add (value);
    }
}

// One synthesizer program: its 2048-byte image with name and category, and the
// codec of the synthesizer's program and edit-buffer dumps.
class DSI_Program
{
public:
    DSI_Program();
    ~DSI_Program();

    juce::String programName;
    juce::Array<juce::uint8> programData;
    int messageCount = 0;

    void InitializeMe();

    juce::String GetName();
    int CategoryNo();
    void Rename (juce::String name);
    int fromASC (juce::String character);
    void SetCategory (int category);

    void CopyFrom (juce::Array<juce::uint8> image);
    void CopyFromM (const juce::MemoryBlock& block);
    juce::MemoryBlock getDataM();

    void UnPack_Data (const juce::Array<juce::uint8>& packed);
    juce::Array<juce::uint8> Pack_Data (const juce::Array<juce::uint8>& image, bool programDump,
                                        int bank, int program) const;

    bool DataFilter (juce::Array<juce::uint8> message);
    bool BankFilter (juce::Array<juce::uint8> data);
    int SortSysexData (juce::Array<juce::uint8> data);

private:
    void unpackFrom (const juce::uint8* packed, int packedLength);
};
