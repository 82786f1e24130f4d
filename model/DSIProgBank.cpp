#include "DSIProgBank.h"

#include "BankFolder.h"

#include <cstring>
#include <limits>

namespace
{
    constexpr juce::int64 wholeBank = BankFolder::bankBytes;
    constexpr int imageBytes = ProgramImage::imageBytes;
    constexpr int storeBanks = 8;     // the bank data file holds U1..U4 and F1..F4
    constexpr juce::int64 layerBNameByte = ProgramImage::nameByte + ProgramImage::layerBBase;

    // The part of [start, start + count) that lies inside [0, size).
    struct Span
    {
        juce::int64 from = 0;
        juce::int64 to = 0;
        juce::int64 length() const noexcept { return to - from; }
    };

    Span clip (juce::int64 start, juce::int64 count, juce::int64 size) noexcept
    {
        Span s { juce::jlimit ((juce::int64) 0, size, start), juce::jlimit ((juce::int64) 0, size, start + count) };
        if (s.to < s.from)
            s.to = s.from;
        return s;
    }

    // A 2048-byte image from any array: its first 2048 bytes, 0 where it lacks them.
    juce::Array<juce::uint8> wholeImage (const juce::uint8* bytes, juce::int64 length)
    {
        juce::Array<juce::uint8> image;
        image.resize (imageBytes);
        if (length > 0)
            std::memcpy (image.getRawDataPointer(), bytes, (size_t) juce::jmin (length, (juce::int64) imageBytes));
        return image;
    }
}

Bank_Program::Bank_Program (juce::String name)
    : bankName (std::move (name))
{
}

Bank_Program::~Bank_Program() = default;

//==============================================================================
juce::int64 Bank_Program::slotStart (int slot) noexcept
{
    return (juce::int64) slot * imageBytes;
}

juce::int64 Bank_Program::bankLimit() const noexcept
{
    return fixedSize ? wholeBank : -1;
}

void Bank_Program::putBankByte (juce::int64 position, juce::uint8 value) noexcept
{
    ProgramImage::putByte (bankData, position, value, bankLimit());
}

void Bank_Program::writeBytes (juce::int64 start, const juce::uint8* bytes, int count) noexcept
{
    if (count <= 0)
        return;

    if (start >= 0 && start + count <= bankData.size())
    {
        std::memcpy (bankData.getRawDataPointer() + start, bytes, (size_t) count);
        return;
    }

    // As if each byte were put in turn: a position before the bank or at its
    // limit and beyond is dropped, one inside is replaced, and the bytes at or
    // past the end are appended in order, in one step, up to the limit.
    const auto end = start + count;
    const auto limit = fixedSize ? wholeBank : (juce::int64) std::numeric_limits<int>::max();
    const auto size = (juce::int64) bankData.size();

    const auto from = juce::jmax (start, (juce::int64) 0);
    const auto inside = juce::jmin (end, size, limit);
    if (inside > from)
        std::memcpy (bankData.getRawDataPointer() + from, bytes + (from - start), (size_t) (inside - from));

    const auto appendFrom = juce::jmax (from, size);
    const auto appendTo = juce::jmin (end, limit);
    if (appendTo > appendFrom)
        bankData.addArray (bytes + (appendFrom - start), (int) (appendTo - appendFrom));
}

void Bank_Program::fillWholeBank (const juce::uint8* source, juce::int64 sourceLength, juce::int64 start)
{
    // Whatever the source lacks of the bank reads as 0, so a filled bank always
    // holds its 128 slots.
    const auto span = clip (start, wholeBank, sourceLength);
    const auto at = span.from - start;   // where the source's bytes land in the bank

    if (bankData.size() == (int) wholeBank)
    {
        // Refilled in place: the storage keeps its address and its length, so
        // a reader that holds no lock never meets freed or shortened storage.
        auto* bank = bankData.getRawDataPointer();
        if (span.length() == 0)
        {
            std::memset (bank, 0, (size_t) wholeBank);
        }
        else
        {
            std::memset (bank, 0, (size_t) at);
            std::memcpy (bank + at, source + span.from, (size_t) span.length());
            std::memset (bank + at + span.length(), 0, (size_t) (wholeBank - at - span.length()));
        }
    }
    else
    {
        // The first fill takes the storage for all 128 slots at once and
        // writes each byte once: zeros only where the source has none.
        bankData.clearQuick();
        bankData.ensureStorageAllocated ((int) wholeBank);
        if (span.length() > 0)
        {
            bankData.resize ((int) at);
            bankData.addArray (source + span.from, (int) span.length());
        }
        bankData.resize ((int) wholeBank);
    }

    fixedSize = true;
}

void Bank_Program::setEditBuffer (const juce::uint8* bytes, juce::int64 length)
{
    // Written in place once it holds its image, so views that read single
    // bytes of it without a lock never meet freed storage. Only the first
    // fill of an empty edit buffer takes storage.
    if (editBuffer.size() != imageBytes)
    {
        editBuffer.clearQuick();
        editBuffer.ensureStorageAllocated (imageBytes);
        editBuffer.resize (imageBytes);
    }

    const auto n = (size_t) juce::jlimit ((juce::int64) 0, (juce::int64) imageBytes, length);
    auto* image = editBuffer.getRawDataPointer();
    if (n > 0 && image != bytes)
        std::memmove (image, bytes, n);
    std::memset (image + n, 0, (size_t) imageBytes - n);
}

//==============================================================================
void Bank_Program::initializeBank()
{
    PreloadFactoryData (0);
    setEditBuffer (BankFolder::zez2_user_dat + BankFolder::markerLength,
                   BankFolder::zez2_user_datSize - BankFolder::markerLength);
}

void Bank_Program::PreloadFactoryData (int factoryBank)
{
    if (factoryBank < 0 || factoryBank >= BankFolder::factoryBanks)
        return;

    fillWholeBank (BankFolder::zez2_user_dat, BankFolder::zez2_user_datSize,
                   BankFolder::markerLength + (juce::int64) factoryBank * wholeBank);
}

void Bank_Program::LoadBankFromAllData (int bank, const juce::MemoryBlock& contents)
{
    if (bank < 0 || bank >= storeBanks)
        return;

    fillWholeBank (static_cast<const juce::uint8*> (contents.getData()), (juce::int64) contents.getSize(),
                   BankFolder::markerLength + (juce::int64) bank * wholeBank);
}

juce::uint8* Bank_Program::wholeBankStorage()
{
    if (bankData.size() != (int) wholeBank)
    {
        bankData.ensureStorageAllocated ((int) wholeBank);
        bankData.resize ((int) wholeBank);
    }

    fixedSize = true;
    return bankData.getRawDataPointer();
}

void Bank_Program::set_BankData (const juce::Array<juce::uint8>& bytes)
{
    if (fixedSize)
    {
        fillWholeBank (bytes.begin(), bytes.size(), 0);
        return;
    }

    // A scratch bank takes the bytes into the storage it has, growing it only
    // when they need more.
    if (&bytes == &bankData)
        return;

    bankData.clearQuick();
    bankData.addArray (bytes.begin(), bytes.size());
}

void Bank_Program::SetBulkData (juce::Array<juce::uint8> images)
{
    const int count = images.size() / imageBytes;
    for (int i = 0; i < count; ++i)
    {
        if (bankLimit() >= 0 && slotStart (i) >= bankLimit())
            break;
        writeBytes (slotStart (i), images.begin() + (size_t) i * imageBytes, imageBytes);
    }
}

void Bank_Program::AddPBankPackedData (juce::Array<juce::uint8> dumps)
{
    storeDecodedBank (decodePackedBank (dumps));
}

Bank_Program::DecodedBank Bank_Program::decodePackedBank (const juce::Array<juce::uint8>& dumps)
{
    const int dumpBytes = ProgramImage::programDumpBytes;
    const int count = dumps.size() / dumpBytes;

    DecodedBank programs;
    programs.images.resize (count * imageBytes);
    programs.decoded.assign ((size_t) count, false);

    DSI_Program decoder;
    for (int j = 0; j < count; ++j)
    {
        // A piece that is no program dump of this synthesizer leaves its slot as it was.
        if (decoder.DataFilter (juce::Array<juce::uint8> (dumps.begin() + (size_t) j * dumpBytes, dumpBytes))
            && decoder.programData.size() == imageBytes)
        {
            std::memcpy (programs.images.getRawDataPointer() + (size_t) j * imageBytes, decoder.programData.begin(),
                         (size_t) imageBytes);
            programs.decoded[(size_t) j] = true;
        }
    }
    return programs;
}

void Bank_Program::storeDecodedBank (const DecodedBank& programs)
{
    int count = (int) programs.decoded.size();
    if (bankLimit() >= 0)
        count = (int) juce::jmin ((juce::int64) count, bankLimit() / imageBytes);

    // Slot by slot in order, as one write for each run of decoded programs.
    for (int j = 0; j < count;)
    {
        if (! programs.decoded[(size_t) j])
        {
            ++j;
            continue;
        }

        int end = j + 1;
        while (end < count && programs.decoded[(size_t) end])
            ++end;

        writeBytes (slotStart (j), programs.images.begin() + (size_t) j * imageBytes, (end - j) * imageBytes);
        j = end;
    }
}

//==============================================================================
juce::Array<juce::uint8> Bank_Program::GetData (int slot)
{
    const auto start = slotStart (slot);
    if (start < 0)
        return {};

    const auto span = clip (start, imageBytes, bankData.size());
    return juce::Array<juce::uint8> (bankData.begin() + span.from, (int) span.length());
}

juce::MemoryBlock Bank_Program::GetDataM (int slot)
{
    const auto image = GetData (slot);
    juce::MemoryBlock block ((size_t) imageBytes, true);
    if (! image.isEmpty())
        std::memcpy (block.getData(), image.begin(), (size_t) image.size());
    return block;
}

void Bank_Program::SetData (int slot, const juce::Array<juce::uint8>& bytes)
{
    writeBytes (slotStart (slot), bytes.begin(), bytes.size());
}

void Bank_Program::SetDataM (int slot, const juce::MemoryBlock& block)
{
    writeBytes (slotStart (slot), static_cast<const juce::uint8*> (block.getData()), (int) block.getSize());
}

void Bank_Program::CopyFrom (juce::Array<juce::uint8> image)
{
    const auto whole = wholeImage (image.begin(), image.size());
    writeBytes (0, whole.begin(), imageBytes);
}

//==============================================================================
juce::Array<juce::uint8> Bank_Program::Patch_Get()
{
    return wholeImage (editBuffer.begin(), editBuffer.size());
}

void Bank_Program::Patch_Set (juce::Array<juce::uint8> image)
{
    // The edit buffer never holds more than one image, so writing its 2048
    // bytes in order leaves exactly the zero-filled image.
    setEditBuffer (image.begin(), image.size());
}

void Bank_Program::selectSlot (int slot)
{
    const auto start = slotStart (slot);
    if (start < 0)
    {
        setEditBuffer (nullptr, 0);
        return;
    }

    const auto span = clip (start, imageBytes, bankData.size());
    setEditBuffer (bankData.begin() + span.from, span.length());
}

juce::MemoryBlock Bank_Program::PatchGetCollect (int slot)
{
    const auto image = Patch_Get();
    writeBytes (slotStart (slot), image.begin(), imageBytes);
    return juce::MemoryBlock (image.begin(), (size_t) imageBytes);
}

void Bank_Program::PatchSetCollect (int slot, juce::MemoryBlock block)
{
    const auto image = wholeImage (static_cast<const juce::uint8*> (block.getData()), (juce::int64) block.getSize());
    writeBytes (slotStart (slot), image.begin(), imageBytes);
    setEditBuffer (image.begin(), imageBytes);
}

//==============================================================================
juce::String Bank_Program::nameFrom (const juce::Array<juce::uint8>& bytes, juce::int64 start)
{
    // A 0 byte adds nothing; the bytes 1 to 31 stay as control characters.
    juce::String name;
    for (int j = 0; j < ProgramImage::nameLength; ++j)
        if (const auto value = ProgramImage::byteAt (bytes, start + j); value != 0)
            name += juce::String::charToString ((juce::juce_wchar) value);
    return name;
}

void Bank_Program::storeName (juce::Array<juce::uint8>& bytes, juce::int64 start, juce::int64 limit,
                              const juce::String& name)
{
    const auto shown = ProgramImage::shownName (name);
    for (int j = 0; j < ProgramImage::nameLength; ++j)
        ProgramImage::putByte (bytes, start + j,
                               (juce::uint8) fromASC (juce::String::charToString (shown[j])), limit);
}

juce::String Bank_Program::get_ProgramName (int slot)
{
    return nameFrom (bankData, slotStart (slot) + ProgramImage::nameByte).trimCharactersAtEnd (" ");
}

void Bank_Program::set_ProgramName (int slot, juce::String name)
{
    storeName (bankData, slotStart (slot) + ProgramImage::nameByte, bankLimit(), name);
}

juce::String Bank_Program::PatchGetName()
{
    return nameFrom (editBuffer, ProgramImage::nameByte);
}

juce::String Bank_Program::LayerAGetName()
{
    return PatchGetName();
}

juce::String Bank_Program::LayerBGetName()
{
    return nameFrom (editBuffer, layerBNameByte);
}

void Bank_Program::PatchSetName (juce::String name)
{
    storeName (editBuffer, ProgramImage::nameByte, imageBytes, name);
}

int Bank_Program::fromASC (juce::String character)
{
    return ProgramImage::nameCharCode (character);
}

int Bank_Program::CategoryNo (int slot)
{
    return ProgramImage::byteAt (bankData, slotStart (slot) + ProgramImage::categoryByte);
}

void Bank_Program::SetCategory (int slot, int category)
{
    putBankByte (slotStart (slot) + ProgramImage::categoryByte, (juce::uint8) (category & 0xFF));
}

int Bank_Program::PatchGetCat()
{
    return ProgramImage::byteAt (editBuffer, ProgramImage::categoryByte);
}

void Bank_Program::PatchSetCat (int category)
{
    ProgramImage::putByte (editBuffer, ProgramImage::categoryByte, (juce::uint8) (category & 0xFF), imageBytes);
}

juce::String Bank_Program::get_ArpState (int layer, int slot)
{
    const int arpByte = layer <= 0 ? ProgramImage::arpByteA : ProgramImage::arpByteB;
    return ProgramImage::byteAt (bankData, slotStart (slot) + arpByte) != 0 ? "(A)" : "";
}

juce::String Bank_Program::PatchGetArp()
{
    return ProgramImage::byteAt (editBuffer, ProgramImage::arpByteA) != 0 ? "(A)" : "";
}

//==============================================================================
juce::Array<juce::uint8> Bank_Program::Pack_Data (bool programDump, int bank, int slot)
{
    DSI_Program packer;
    return packer.Pack_Data (GetData (slot), programDump, bank, slot);
}

juce::Array<juce::uint8> Bank_Program::PatchPack_Data (bool programDump, int bank, int program)
{
    DSI_Program packer;
    return packer.Pack_Data (Patch_Get(), programDump, bank, program);
}

juce::Array<juce::uint8> Bank_Program::PackBank (int bank)
{
    // Each slot is packed straight from the bank's bytes, as far as the bank
    // holds them, into its place in one 300,288-byte result.
    constexpr int dumpBytes = ProgramImage::programDumpBytes;
    juce::Array<juce::uint8> result;
    result.resize (BankFolder::programsPerBank * dumpBytes);

    for (int p = 0; p < BankFolder::programsPerBank; ++p)
    {
        const auto span = clip (slotStart (p), imageBytes, bankData.size());
        ProgramImage::writeDump (bankData.begin() + span.from, (int) span.length(), true, bank, p,
                                 result.getRawDataPointer() + (size_t) p * dumpBytes);
    }
    return result;
}
