/*
 * Keeps program records as equal slices of one memory block, so a record's position is its index
 * times the record length and the count follows from the block's size. Single additions scan the
 * store for an equal record, while the bulk import looks records up in a hash table. The
 * index-based accessors test the index before asking for a record's address. Adding, removing or
 * replacing records can move the bytes, so such an address must not be kept across those calls.
 */
#include "Lib_Prog_Obj.h"

#include "model/ProgramDigest.h"

#include <cstring>
#include <vector>

namespace
{
    constexpr size_t recordSize = (size_t) Lib_Prog_Obj::recordBytes;
}

Lib_Prog_Obj::Lib_Prog_Obj() = default;
Lib_Prog_Obj::~Lib_Prog_Obj() = default;

int Lib_Prog_Obj::size() const noexcept
{
    // The division drops a remainder: 5000 bytes would count as 2 records of 2048.
    return (int) (data.getSize() / (size_t) recordBytes);
}

bool Lib_Prog_Obj::isValid (int i) const noexcept
{
    return i >= 0 && i < size();
}

// Does no range test, so callers check the index first. Record 3 starts at byte 6144.
const juce::uint8* Lib_Prog_Obj::record (int i) const noexcept
{
    return static_cast<const juce::uint8*> (data.getData()) + (size_t) i * (size_t) recordBytes;
}

juce::uint8* Lib_Prog_Obj::record (int i) noexcept
{
    return static_cast<juce::uint8*> (data.getData()) + (size_t) i * (size_t) recordBytes;
}

// Reads a full record from the candidate, so callers confirm its length beforehand.
bool Lib_Prog_Obj::contains (const juce::uint8* candidate) const noexcept
{
    // Only the full comparison decides; the category and the first name bytes
    // usually tell records apart without it.
    for (int i = 0; i < size(); ++i)
    {
        const auto* r = record (i);
        if (r[ProgramImage::categoryByte] != candidate[ProgramImage::categoryByte]
            || r[ProgramImage::nameByte] != candidate[ProgramImage::nameByte])
            continue;

        if (std::memcmp (r, candidate, (size_t) recordBytes) == 0)
            return true;
    }
    return false;
}

// Growing the block can move it, so r must point outside the store.
void Lib_Prog_Obj::append (const juce::uint8* r)
{
    data.append (r, (size_t) recordBytes);
}

void Lib_Prog_Obj::ADD_MEM (const juce::MemoryBlock& candidate)
{
    if (candidate.getSize() != (size_t) recordBytes)
        return;

    const auto* bytes = static_cast<const juce::uint8*> (candidate.getData());
    if (! contains (bytes))
        append (bytes);
}

void Lib_Prog_Obj::ADD_ARR (const juce::Array<juce::uint8>& candidate)
{
    if (candidate.size() != recordBytes)
        return;

    if (! contains (candidate.begin()))
        append (candidate.begin());
}

bool Lib_Prog_Obj::Check_Lib_InCat (const juce::MemoryBlock& candidate) const
{
    return candidate.getSize() == (size_t) recordBytes
           && contains (static_cast<const juce::uint8*> (candidate.getData()));
}

void Lib_Prog_Obj::REMOVE (int i)
{
    // The records behind the removed one move down, so indexes above i then stand for the next
    // record.
    if (isValid (i))
        data.removeSection ((size_t) i * (size_t) recordBytes, (size_t) recordBytes);
}

juce::MemoryBlock Lib_Prog_Obj::GET_MEM (int i) const
{
    if (! isValid (i))
        return {};

    return juce::MemoryBlock (record (i), (size_t) recordBytes);
}

juce::String Lib_Prog_Obj::NAME (int i) const
{
    if (! isValid (i))
        return {};

    juce::String name;
    const auto* r = record (i);
    for (int j = 0; j < ProgramImage::nameLength; ++j)
    {
        const auto c = r[ProgramImage::nameByte + j];
        // A byte outside 0x20 to 0x7F reads as the letter A, so the result has one character for
        // each name byte, trailing spaces included.
        name += (c >= 0x20 && c <= 0x7F) ? juce::String::charToString ((juce::juce_wchar) c) : juce::String ("A");
    }
    return name;
}

void Lib_Prog_Obj::RENAME (int i, juce::String name)
{
    if (! isValid (i))
        return;

    const auto shown = ProgramImage::shownName (name);
    auto* r = record (i);
    // The whole name field is rewritten, so nothing of a longer old name stays behind.
    for (int j = 0; j < ProgramImage::nameLength; ++j)
        r[ProgramImage::nameByte + j] = (juce::uint8) fromASC (juce::String::charToString (shown[j]));
}

int Lib_Prog_Obj::fromASC (juce::String character) const
{
    return ProgramImage::nameCharCode (character);
}

int Lib_Prog_Obj::CAT (int i) const
{
    // The 0 for an index outside the store looks the same as a stored category of 0; isValid tells
    // them apart.
    return isValid (i) ? record (i)[ProgramImage::categoryByte] : 0;
}

void Lib_Prog_Obj::SETCAT (int i, int category)
{
    // Only the low eight bits are kept: 300 is stored as 44.
    if (isValid (i))
        record (i)[ProgramImage::categoryByte] = (juce::uint8) (category & 0xFF);
}

void Lib_Prog_Obj::clear()
{
    data.reset();
}

void Lib_Prog_Obj::appendRecords (const Lib_Prog_Obj& other)
{
    data.append (other.data.getData(), (size_t) other.size() * (size_t) recordBytes);
}

void Lib_Prog_Obj::setRecords (const void* bytes, size_t count)
{
    // The length is cut to whole records, 5000 bytes to 4096, so that later appends start on a
    // record boundary.
    data.replaceAll (bytes, count - count % (size_t) recordBytes);
}

void Lib_Prog_Obj::addUniqueRecords (const void* bytes, size_t count)
{
    const auto* source = static_cast<const juce::uint8*> (bytes);
    const size_t incoming = source != nullptr ? count / recordSize : 0;
    if (incoming == 0)
        return;

    // Records of this store itself are read from a copy: the store moves as it grows.
    juce::MemoryBlock ownCopy;
    const auto* own = static_cast<const juce::uint8*> (data.getData());
    if (own != nullptr && source >= own && source < own + data.getSize())
    {
        ownCopy.replaceAll (source, incoming * recordSize);
        source = static_cast<const juce::uint8*> (ownCopy.getData());
    }

    // An open-addressing table of the records seen (stored ones, then the
    // new ones kept), at most half full, placed by each record's digest;
    // equal digests are told apart by all their bytes.
    const size_t stored = (size_t) size();
    // A power of two lets a mask pick the slot. With 100 stored and 30 incoming records the table
    // must reach 260, so it grows from 16 to 512. The empty slots left over guarantee that each
    // search ends.
    size_t slots = 16;
    while (slots < 2 * (stored + incoming))
        slots *= 2;

    std::vector<const juce::uint8*> table (slots, nullptr);
    const auto insert = [&table, mask = slots - 1] (const juce::uint8* r) {
        // A taken slot sends the search to the next one, wrapping at the end: with 16 slots,
        // digest 47 starts at slot 15 and goes on at slot 0. The result is true when the record
        // was not yet in the table.
        for (auto i = (size_t) ProgramDigest::of (r, recordSize) & mask;; i = (i + 1) & mask)
        {
            if (table[i] == nullptr)
            {
                table[i] = r;
                return true;
            }
            if (std::memcmp (table[i], r, recordSize) == 0)
                return false;
        }
    };

    // Stored records go in first so that equal incoming ones are refused. The result is ignored:
    // duplicates already in the store stay there.
    for (size_t i = 0; i < stored; ++i)
        insert (record ((int) i));

    std::vector<const juce::uint8*> kept;
    kept.reserve (incoming);
    // The first of several equal records wins. With B stored, incoming A, B, A keeps one A.
    for (size_t r = 0; r < incoming; ++r)
        if (insert (source + r * recordSize))
            kept.push_back (source + r * recordSize);

    // The stored records' addresses are not needed past this point.
    const auto at = data.getSize();
    // One resize makes room for all kept records, and the new bytes need no clearing because the
    // loop fills them. The kept pointers lead into the source, which lies outside the store, so
    // they survive the move.
    data.setSize (at + kept.size() * recordSize, false);
    auto* out = static_cast<juce::uint8*> (data.getData()) + at;
    for (const auto* r : kept)
    {
        std::memcpy (out, r, recordSize);
        out += recordSize;
    }
}
