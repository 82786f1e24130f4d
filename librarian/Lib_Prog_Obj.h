#pragma once

#include "model/DSIProgram.h"

#include <juce_core/juce_core.h>

// The program library's record store: 2048-byte program images back to back
// in one block, in the order they were added. Only the category byte and the
// 16 name bytes mean anything to the library; a record is otherwise compared
// and kept as it is. An index outside the store reads as nothing and a write
// there is dropped.
class Lib_Prog_Obj
{
public:
    static constexpr int recordBytes = ProgramImage::imageBytes;

    Lib_Prog_Obj();
    ~Lib_Prog_Obj();

    // Whole records only; bytes after the last whole record never count.
    int size() const noexcept;
    bool isValid (int i) const noexcept;
    const juce::MemoryBlock& getBlock() const noexcept { return data; }

    // Append a record unless it is not 2048 bytes or an equal one is stored.
    void ADD_MEM (const juce::MemoryBlock& record);
    void ADD_ARR (const juce::Array<juce::uint8>& record);
    bool Check_Lib_InCat (const juce::MemoryBlock& record) const;

    void REMOVE (int i);
    juce::MemoryBlock GET_MEM (int i) const;   // empty outside the store

    juce::String NAME (int i) const;
    void RENAME (int i, juce::String name);
    int fromASC (juce::String character) const;
    int CAT (int i) const;
    void SETCAT (int i, int category);

    // Whole-store operations for the library's readers and imports; neither
    // tests for duplicates.
    void clear();
    void appendRecords (const Lib_Prog_Obj& other);
    // The store := the whole records of the bytes; a shorter remainder is dropped.
    void setRecords (const void* bytes, size_t count);
    // Appends, in their order, the whole records of the bytes that are not
    // stored already nor earlier among them; a shorter remainder is dropped.
    // Linear in the records: each is looked up by a hash of its bytes.
    void addUniqueRecords (const void* bytes, size_t count);

private:
    bool contains (const juce::uint8* record) const noexcept;
    void append (const juce::uint8* record);
    const juce::uint8* record (int i) const noexcept;
    juce::uint8* record (int i) noexcept;

    juce::MemoryBlock data;
};
