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
//   switch block   "ZEZ2VelridSwitches" "Version100", "SEQ PLAY A",
//                  "SEQ PLAY B", "EDIT LAYER B" (each 0 or 1)                     31 bytes
// The plug-in writes the switch block after the program chunk and after the
// host state, and takes it there when it is whole, tagged and of switch
// values only; otherwise the switches stay as they were.

#include "fuzz/PluginFixture.h"

#include <array>
#include <map>
#include <optional>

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
    constexpr int switchTagBytes = 18;
    constexpr int switchCount = 3;
    constexpr int switchBlockBytes = switchTagBytes + versionBytes + switchCount;

    using Switches = std::array<int, switchCount>;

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

    // The switch block at offset at, when it is there whole, tagged and of
    // switch values only.
    inline std::optional<Switches> switchBlock (const uint8_t* data, size_t size, size_t at)
    {
        if (size < at + (size_t) switchBlockBytes || ! tagged (data + at, size - at, "ZEZ2VelridSwitches"))
            return std::nullopt;

        Switches values {};
        for (size_t i = 0; i < (size_t) switchCount; ++i)
        {
            const int v = data[at + (size_t) (switchTagBytes + versionBytes) + i];
            if (v > 1)
                return std::nullopt;
            values[i] = v;
        }
        return values;
    }

    // The switches a program chunk or a host state offers, where each keeps them.
    inline std::optional<Switches> programSwitches (const uint8_t* data, size_t size)
    {
        return isProgramChunk (data, size) ? switchBlock (data, size, (size_t) programChunkBytes) : std::nullopt;
    }

    inline std::optional<Switches> hostStateSwitches (const uint8_t* data, size_t size)
    {
        return isHostState (data, size) ? switchBlock (data, size, (size_t) hostStateBytes) : std::nullopt;
    }

    inline Switches switchesOf (MidiCntrState& state)
    {
        return { state.seqPlayA.load(), state.seqPlayB.load(), state.editLayerB.load() };
    }

    // The chunk as the plug-in writes it, with the switches it now holds:
    // what follows the chunk is gone, every version text is its own and a
    // program chunk or host state ends in its switch block.
    inline juce::MemoryBlock asWritten (const uint8_t* data, size_t size, const Switches& switches)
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

        if (program || wholeState)
        {
            block.append ("ZEZ2VelridSwitchesVersion100", (size_t) (switchTagBytes + versionBytes));
            for (auto v : switches)
            {
                const auto byte = (uint8_t) v;
                block.append (&byte, 1);
            }
        }
        return block;
    }

    // A bank chunk as asWritten (data, bankChunkBytes) gives it, compared in
    // place instead of copied.
    inline bool isWrittenBankChunk (const juce::MemoryBlock& written, const uint8_t* data)
    {
        const auto* bytes = static_cast<const uint8_t*> (written.getData());
        return written.getSize() == (size_t) bankChunkBytes && std::memcmp (bytes, data, 14) == 0
               && std::memcmp (bytes + 14, "Version100", versionBytes) == 0
               && std::memcmp (bytes + bankHeader, data + bankHeader, (size_t) (programs * image)) == 0;
    }

    // The plug-in programs, the edit buffer, the current plug-in program and
    // the three switches the chunks carry.
    struct Programs
    {
        juce::Array<juce::uint8> bank, edit;
        int slot = 0;
        Switches switches {};

        static Programs of (MidiCntrState& state)
        {
            Programs p;
            p.take (state);
            return p;
        }

        // Copies the state's programs into this storage, which keeps its
        // allocation from one input to the next: a quarter megabyte allocated
        // per input costs more than the load under test.
        void take (MidiCntrState& state)
        {
            const juce::ScopedLock sl (state.stateLock);
            copy (bank, state.workingBank.bankData);
            copy (edit, state.workingBank.editBuffer);
            slot = state.hostSlot.load();
            switches = switchesOf (state);
        }

    private:
        static void copy (juce::Array<juce::uint8>& dest, const juce::Array<juce::uint8>& source)
        {
            dest.resize (source.size());
            if (! source.isEmpty())
                std::memcpy (dest.getRawDataPointer(), source.begin(), (size_t) source.size());
        }
    };

    inline void checkUnchanged (MidiCntrState& state, const Programs& before)
    {
        const juce::ScopedLock sl (state.stateLock);
        FUZZ_CHECK (fuzz::sameBytes (state.workingBank.bankData, before.bank));
        FUZZ_CHECK (fuzz::sameBytes (state.workingBank.editBuffer, before.edit));
        FUZZ_CHECK (state.hostSlot.load() == before.slot);
        FUZZ_CHECK (switchesOf (state) == before.switches);
    }

    // The bank as it was with the image at slot replaced by these bytes.
    inline bool bankWithImage (const juce::Array<juce::uint8>& now, const juce::Array<juce::uint8>& before, int slot,
                               const uint8_t* loaded)
    {
        const auto at = (size_t) slot * (size_t) image, end = at + (size_t) image;
        const auto size = (size_t) before.size();
        return now.size() == before.size() && end <= size && std::memcmp (now.begin(), before.begin(), at) == 0
               && std::memcmp (now.begin() + at, loaded, (size_t) image) == 0
               && std::memcmp (now.begin() + end, before.begin() + end, size - end) == 0;
    }

    // After a program chunk was offered: taken exactly when it is one, and
    // then its image is the edit buffer and the current plug-in program, and
    // its switch block, when it has one, the switches.
    inline void checkProgramLoad (MidiCntrState& state, const Programs& before, const uint8_t* data, size_t size,
                                  bool taken)
    {
        FUZZ_CHECK (taken == isProgramChunk (data, size));
        if (! taken)
            return checkUnchanged (state, before);

        FUZZ_CHECK (switchesOf (state) == programSwitches (data, size).value_or (before.switches));
        const juce::ScopedLock sl (state.stateLock);
        const auto* loaded = data + programHeader;
        FUZZ_CHECK (state.hostSlot.load() == before.slot);
        FUZZ_CHECK (fuzz::sameBytes (state.workingBank.editBuffer, loaded, image));
        FUZZ_CHECK (bankWithImage (state.workingBank.bankData, before.bank, before.slot, loaded));
    }

    // After a bank chunk or a host state was offered.
    // selectsSlot: a bank file loaded on the preset-bank page, after which the
    // current plug-in program is chosen again, so the edit buffer holds its
    // loaded program (a host's bank chunk leaves the edit buffer).
    inline void checkBankLoad (MidiCntrState& state, const Programs& before, const uint8_t* data, size_t size,
                               bool taken, bool hostStateToo, bool selectsSlot = false)
    {
        const bool wholeState = hostStateToo && isHostState (data, size);
        FUZZ_CHECK (taken == (isBankChunk (data, size) || wholeState));
        if (! taken)
            return checkUnchanged (state, before);

        const auto offered = wholeState ? hostStateSwitches (data, size) : std::nullopt;
        FUZZ_CHECK (switchesOf (state) == offered.value_or (before.switches));

        const juce::ScopedLock sl (state.stateLock);
        const auto& bank = state.workingBank;
        FUZZ_CHECK (fuzz::sameBytes (bank.bankData, data + bankHeader, programs * image));
        if (wholeState)
        {
            FUZZ_CHECK (state.hostSlot.load() == hostStateSlot (data));
            FUZZ_CHECK (fuzz::sameBytes (bank.editBuffer, data + bankChunkBytes + trailerHeader, image));
        }
        else
        {
            FUZZ_CHECK (state.hostSlot.load() == before.slot);
            if (selectsSlot)
                FUZZ_CHECK (fuzz::sameBytes (bank.editBuffer, data + bankHeader + (size_t) before.slot * image, image));
            else
                FUZZ_CHECK (fuzz::sameBytes (bank.editBuffer, before.edit));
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
            FUZZ_CHECK (isWrittenBankChunk (written, data));
        else
            FUZZ_CHECK (std::memcmp (static_cast<const uint8_t*> (written.getData()) + bankHeader, factoryPrograms.begin(),
                                     (size_t) (programs * image))
                        == 0);
    }

    //==============================================================================
    // The short form of a chunk that the memory targets expand, so that a
    // bank chunk of a quarter megabyte is a few dozen bytes to the fuzzer and
    // a memset to the run:
    //   byte 0 even   raw: the rest is the chunk as it stands
    //   byte 0 odd    built from the rest:
    //     bytes 1-3   the chunk's length, 24-bit big-endian, at most 512 KiB
    //     byte 4      k, then k bytes: a pattern repeated over the whole chunk
    //                 (none: zeros); each image's first byte then adds its
    //                 slot, so that an image read into the wrong slot shows
    //     byte        h, then h bytes written at the chunk's start (its tags)
    //     the rest    written from the bank chunk's end on (the trailer)
    // Anything past the length is dropped; an input that ends early leaves
    // the rest as the fill made it.
    class ChunkBuilder
    {
    public:
        static constexpr size_t longest = (size_t) 1 << 19;

        // The chunk of the input, in a block kept for its length: a block
        // of a quarter megabyte allocated anew costs more than the load under
        // test, mostly in faults on its fresh pages.
        const juce::MemoryBlock& build (const uint8_t* data, size_t size)
        {
            if (size == 0 || (data[0] & 1) == 0)
            {
                auto& chunk = blockOf (size == 0 ? 0 : size - 1);
                if (size > 1)
                    chunk.copyFrom (data + 1, 0, size - 1);
                return chunk;
            }

            size_t at = 1;
            const auto next = [&] { return at < size ? data[at++] : (uint8_t) 0; };
            size_t length = next();
            length = (length << 8) | next();
            length = (length << 8) | next();
            auto& chunk = blockOf (juce::jmin (length, longest));
            auto* out = static_cast<uint8_t*> (chunk.getData());
            length = chunk.getSize();
            if (length == 0)
                return chunk;

            const auto piece = [&] (size_t count) {
                const auto* start = data + juce::jmin (at, size);
                const auto n = juce::jmin (count, size - juce::jmin (at, size));
                at += count;
                return std::make_pair (start, n);
            };

            const auto [pattern, k] = piece (next());
            fill (out, length, pattern, k);
            for (size_t slot = 0; slot < (size_t) programs; ++slot)
                if (bankHeader + slot * (size_t) image < length)
                    out[bankHeader + slot * (size_t) image] += (uint8_t) slot;

            const auto [head, h] = piece (next());
            std::memcpy (out, head, juce::jmin (h, length));
            const auto [rest, r] = piece (size);
            if (length > (size_t) bankChunkBytes)
                std::memcpy (out + bankChunkBytes, rest, juce::jmin (r, length - (size_t) bankChunkBytes));
            return chunk;
        }

    private:
        juce::MemoryBlock& blockOf (size_t length)
        {
            if (blocks.size() >= 16 && blocks.count (length) == 0)
                blocks.clear();
            auto& block = blocks[length];
            if (block.getSize() != length)
                block.setSize (length);
            return block;
        }

        // The pattern repeated by doubling copies, not byte by byte.
        static void fill (uint8_t* out, size_t length, const uint8_t* pattern, size_t k)
        {
            if (k == 0)
                return (void) std::memset (out, 0, length);

            std::memcpy (out, pattern, juce::jmin (k, length));
            for (size_t done = k; done < length; done *= 2)
                std::memcpy (out + done, out, juce::jmin (done, length - done));
        }

        std::map<size_t, juce::MemoryBlock> blocks;
    };
}
