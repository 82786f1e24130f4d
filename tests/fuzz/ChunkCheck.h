#pragma once

// The host's state chunks and preset files, read a second time from their
// layout, and what a load of any bytes must leave behind: a chunk of its kind
// is taken whole with whatever follows it ignored (the host state's trailer
// only when it follows whole, tagged and naming a plug-in program), anything
// shorter or untagged changes nothing, and saving gives the chunk back with
// the version text the plug-in writes.
//   program chunk  "ZEZ2VelridSettings" "Version100" image                  2,076 bytes
//   bank chunk     "ZEZ2VelridBank" "Version100" 128 images              262,168 bytes
//   host state     bank chunk, "ZEZ2VelridEdit" "Version100", the current
//                  plug-in program (32-bit big-endian, 0..127), edit buffer  264,244 bytes

#include "fuzz/PluginFixture.h"

namespace fuzz::chunks
{
    constexpr int image = VelridAudioProcessor::imageBytes;
    constexpr int programs = VelridAudioProcessor::numPrograms;
    constexpr int versionBytes = 10;
    constexpr int programHeader = 18 + versionBytes;
    constexpr int bankHeader = 14 + versionBytes;
    constexpr int trailerHeader = 14 + versionBytes + 4;
    constexpr int programChunkBytes = programHeader + image;
    constexpr int bankChunkBytes = bankHeader + programs * image;
    constexpr int hostStateBytes = bankChunkBytes + trailerHeader + image;

    inline bool tagged (const uint8_t* data, size_t size, const char* tag)
    {
        const auto n = std::strlen (tag);
        return size >= n && std::memcmp (data, tag, n) == 0;
    }

    inline bool isProgramChunk (const uint8_t* data, size_t size)
    {
        return size >= (size_t) programChunkBytes && tagged (data, size, "ZEZ2VelridSettings");
    }

    inline bool isBankChunk (const uint8_t* data, size_t size)
    {
        return size >= (size_t) bankChunkBytes && tagged (data, size, "ZEZ2VelridBank");
    }

    inline int hostStateSlot (const uint8_t* data)
    {
        const auto* s = data + bankChunkBytes + trailerHeader - 4;
        return (int) (((uint32_t) s[0] << 24) | ((uint32_t) s[1] << 16) | ((uint32_t) s[2] << 8) | s[3]);
    }

    inline bool isHostState (const uint8_t* data, size_t size)
    {
        if (size < (size_t) hostStateBytes || ! tagged (data, size, "ZEZ2VelridBank")
            || ! tagged (data + bankChunkBytes, size - (size_t) bankChunkBytes, "ZEZ2VelridEdit"))
            return false;
        const int slot = hostStateSlot (data);
        return slot >= 0 && slot < programs;
    }

    // The chunk as the plug-in writes it: what follows the chunk is gone and
    // every version text is its own.
    inline juce::MemoryBlock asWritten (const uint8_t* data, size_t size)
    {
        const bool program = isProgramChunk (data, size);
        const bool wholeState = isHostState (data, size);
        const size_t length = program                    ? (size_t) programChunkBytes
                              : wholeState               ? (size_t) hostStateBytes
                              : isBankChunk (data, size) ? (size_t) bankChunkBytes
                                                         : size;
        juce::MemoryBlock block (data, length);
        auto* bytes = static_cast<char*> (block.getData());
        const auto version = [bytes] (int at) { std::memcpy (bytes + at, "Version100", versionBytes); };
        if (program)
            version (18);
        if (length >= (size_t) bankChunkBytes && tagged (data, size, "ZEZ2VelridBank"))
            version (14);
        if (wholeState)
            version (bankChunkBytes + 14);
        return block;
    }

    // The plug-in programs, the edit buffer and the current plug-in program.
    struct Programs
    {
        juce::Array<juce::uint8> bank, edit;
        int slot = 0;

        static Programs of (MidiCntrState& state)
        {
            const juce::ScopedLock sl (state.stateLock);
            return { state.workingBank.bankData, state.workingBank.editBuffer, state.hostSlot.load() };
        }
    };

    inline void checkUnchanged (MidiCntrState& state, const Programs& before)
    {
        const auto now = Programs::of (state);
        FUZZ_CHECK (fuzz::sameBytes (now.bank, before.bank));
        FUZZ_CHECK (fuzz::sameBytes (now.edit, before.edit));
        FUZZ_CHECK (now.slot == before.slot);
    }

    // After a program chunk was offered: taken exactly when it is one, and
    // then its image is the edit buffer and the current plug-in program.
    inline void checkProgramLoad (MidiCntrState& state, const Programs& before, const uint8_t* data, size_t size,
                                  bool taken)
    {
        FUZZ_CHECK (taken == isProgramChunk (data, size));
        if (! taken)
            return checkUnchanged (state, before);

        const auto now = Programs::of (state);
        const auto* loaded = data + programHeader;
        FUZZ_CHECK (now.slot == before.slot);
        FUZZ_CHECK (fuzz::sameBytes (now.edit, loaded, image));
        auto expected = before.bank;
        std::memcpy (expected.getRawDataPointer() + (size_t) before.slot * image, loaded, (size_t) image);
        FUZZ_CHECK (fuzz::sameBytes (now.bank, expected));
    }

    // After a bank chunk or a host state was offered.
    inline void checkBankLoad (MidiCntrState& state, const Programs& before, const uint8_t* data, size_t size,
                               bool taken, bool hostStateToo)
    {
        const bool wholeState = hostStateToo && isHostState (data, size);
        FUZZ_CHECK (taken == (isBankChunk (data, size) || wholeState));
        if (! taken)
            return checkUnchanged (state, before);

        const auto now = Programs::of (state);
        FUZZ_CHECK (fuzz::sameBytes (now.bank, data + bankHeader, programs * image));
        if (wholeState)
        {
            FUZZ_CHECK (now.slot == hostStateSlot (data));
            FUZZ_CHECK (fuzz::sameBytes (now.edit, data + bankChunkBytes + trailerHeader, image));
        }
        else
        {
            FUZZ_CHECK (now.slot == before.slot);
            FUZZ_CHECK (fuzz::sameBytes (now.edit, before.edit));
        }
    }

    //==============================================================================
    // The input of the preset-file targets: byte 0 bit 0 a bank file (else a
    // program file), bit 1 no file at all, the upper bits the current plug-in
    // program; the rest is the file.
    struct PresetInput
    {
        bool bankFile = false, missing = false;
        const uint8_t* contents = nullptr;
        size_t length = 0;
        int slot = 0;

        static PresetInput of (const uint8_t* data, size_t size)
        {
            return { (data[0] & 1) != 0, (data[0] & 2) != 0, data + 1, size - 1, (data[0] >> 2) % programs };
        }
    };

    // After a start with an automatic preset-bank file of these bytes: a bank
    // chunk is the plug-in programs, else the factory programs are; the edit
    // buffer is the first factory program and the current plug-in program the
    // first either way.
    inline void checkPresetBankStart (MidiCntrState& s, const uint8_t* data, size_t size,
                                      const juce::Array<juce::uint8>& factoryPrograms,
                                      const juce::Array<juce::uint8>& factoryEdit)
    {
        FUZZ_CHECK (fuzz::sameBytes (s.workingBank.editBuffer, factoryEdit));
        FUZZ_CHECK (s.hostSlot.load() == 0);
        if (isBankChunk (data, size))
            FUZZ_CHECK (fuzz::sameBytes (s.workingBank.bankData, data + bankHeader, programs * image));
        else
            FUZZ_CHECK (fuzz::sameBytes (s.workingBank.bankData, factoryPrograms));
    }

    // ... and the chunk written back at the end: the file's chunk as the
    // plug-in writes it, or the factory programs'.
    inline void checkPresetBankWritten (const juce::MemoryBlock& written, const uint8_t* data, size_t size,
                                        const juce::Array<juce::uint8>& factoryPrograms)
    {
        FUZZ_CHECK (isBankChunk (static_cast<const uint8_t*> (written.getData()), written.getSize()));
        if (isBankChunk (data, size))
            FUZZ_CHECK (written == asWritten (data, (size_t) bankChunkBytes));
        else
            FUZZ_CHECK (std::memcmp (static_cast<const uint8_t*> (written.getData()) + bankHeader, factoryPrograms.begin(),
                                     (size_t) (programs * image))
                        == 0);
    }
}
