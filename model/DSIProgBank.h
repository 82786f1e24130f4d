#pragma once

#include "DSIProgram.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// One bank of 128 program images in a single byte array, and one further image,
// the edit buffer. The component base only makes it a plain holder that the
// controller state can keep in its component lists; it is never shown.
//
// A bank that has been filled as a whole (from the factory banks or the bank
// data file) stands for one of the synthesizer's banks and keeps exactly 128
// slots from then on: writes past its end are dropped, and set_BankData keeps
// its length. A bank that was never filled so, the scratch bank of one import,
// grows with what it is given.
//
// Storage is taken by the first fill and written in place from then on: a
// filled bank and a filled edit buffer keep their addresses, so views may read
// single bytes of them without a lock.
class Bank_Program : public juce::Component
{
public:
    explicit Bank_Program (juce::String name);
    ~Bank_Program() override;

    juce::String bankName;
    juce::Array<juce::uint8> bankData;
    juce::Array<juce::uint8> editBuffer;

    // Filling.
    void initializeBank();
    void PreloadFactoryData (int factoryBank);
    void LoadBankFromAllData (int bank, const juce::MemoryBlock& contents);
    void set_BankData (const juce::Array<juce::uint8>& bytes);
    void SetBulkData (juce::Array<juce::uint8> images);
    void AddPBankPackedData (juce::Array<juce::uint8> dumps);
    // AddPBankPackedData in its two halves, so that the decoding can run
    // without the lock that guards the bank: the programs of the whole dumps,
    // back to back, each marked whether its piece was a program dump of this
    // synthesizer; and their store, each in its slot, a piece that was not
    // leaving its slot as it was. In a bank filled as a whole the store only
    // copies, in one piece for each run of decoded programs.
    struct DecodedBank
    {
        juce::Array<juce::uint8> images;   // 2048 bytes a piece
        std::vector<bool> decoded;
    };
    static DecodedBank decodePackedBank (const juce::Array<juce::uint8>& dumps);
    void storeDecodedBank (const DecodedBank& programs);
    // Makes this one of the synthesizer's banks, sized to its 128 slots, and
    // returns their storage for a whole-bank fill straight from a file: bytes
    // the bank held stay where they were, the rest reads as 0.
    juce::uint8* wholeBankStorage();

    // Slots.
    juce::Array<juce::uint8> GetData (int slot);
    juce::MemoryBlock GetDataM (int slot);
    void SetData (int slot, const juce::Array<juce::uint8>& bytes);
    void SetDataM (int slot, const juce::MemoryBlock& block);
    void CopyFrom (juce::Array<juce::uint8> image);

    // Edit buffer.
    juce::Array<juce::uint8> Patch_Get();
    void Patch_Set (juce::Array<juce::uint8> image);
    juce::MemoryBlock PatchGetCollect (int slot);
    void PatchSetCollect (int slot, juce::MemoryBlock block);
    // Patch_Set (GetData (slot)) without the copy in between: the edit buffer
    // takes the slot's bytes, 0 where the bank lacks them. Allocates nothing
    // once the edit buffer holds its image, so host calls on the audio thread
    // may use it.
    void selectSlot (int slot);

    // Names, category and arpeggiator indicator.
    juce::String get_ProgramName (int slot);
    void set_ProgramName (int slot, juce::String name);
    juce::String PatchGetName();
    juce::String LayerAGetName();
    juce::String LayerBGetName();
    void PatchSetName (juce::String name);
    int fromASC (juce::String character);
    int CategoryNo (int slot);
    void SetCategory (int slot, int category);
    int PatchGetCat();
    void PatchSetCat (int category);
    juce::String get_ArpState (int layer, int slot);
    juce::String PatchGetArp();

    // System Exclusive.
    juce::Array<juce::uint8> Pack_Data (bool programDump, int bank, int slot);
    juce::Array<juce::uint8> PatchPack_Data (bool programDump, int bank, int program);
    juce::Array<juce::uint8> PackBank (int bank);

private:
    static juce::int64 slotStart (int slot) noexcept;
    juce::int64 bankLimit() const noexcept;
    void putBankByte (juce::int64 position, juce::uint8 value) noexcept;
    void writeBytes (juce::int64 start, const juce::uint8* bytes, int count) noexcept;
    void fillWholeBank (const juce::uint8* source, juce::int64 sourceLength, juce::int64 start);
    void setEditBuffer (const juce::uint8* bytes, juce::int64 length);
    static juce::String nameFrom (const juce::Array<juce::uint8>& bytes, juce::int64 start);
    void storeName (juce::Array<juce::uint8>& bytes, juce::int64 start, juce::int64 limit, const juce::String& name);

    // Set by the whole-bank fills: from then on the bank is one of the
    // synthesizer's and keeps its 128 slots.
    bool fixedSize = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bank_Program)
};
