#include "PluginProcessor.h"
#include "SettingsFiles.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

// The host's state chunks and the preset files that hold them.
//
// Program chunk: "ZEZ2VelridSettings", "Version100", one program image.
// Bank chunk: "ZEZ2VelridBank", "Version100", the 128 plug-in programs.
// The host's project state is the bank chunk followed by a trailer,
// "ZEZ2VelridEdit", "Version100", the current plug-in program as a 32-bit
// big-endian number and the edit buffer, so that a reopened project brings
// back the sound that was playing with its unsaved edits.
//
// Both chunks the host gets end in a switch block, "ZEZ2VelridSwitches",
// "Version100" and one byte each for "SEQ PLAY A", "SEQ PLAY B" and
// "EDIT LAYER B" (0 or 1): after the program chunk's image, and after the
// host state's trailer. These host parameters live outside the program
// image, so without the block a restore would leave them as the host last
// set them. The ".fxb" files and the automatic preset-bank file hold the
// plain bank chunk.
//
// The version text is written but never compared. A chunk shorter than its
// layout, or without its tag, is refused and changes nothing; bytes after
// what is understood (a host or a file that pads the chunk) are ignored, and
// the trailer is taken only when it follows whole and tagged. The switch
// block is taken only where it belongs, whole, tagged and with every value
// 0 or 1; otherwise the switches stay as they are.

namespace
{
    constexpr const char* programTag = "ZEZ2VelridSettings";
    constexpr const char* bankTag = "ZEZ2VelridBank";
    constexpr const char* trailerTag = "ZEZ2VelridEdit";
    constexpr const char* versionText = "Version100";

    constexpr int programTagBytes = 18;
    constexpr int bankTagBytes = 14;
    constexpr int trailerTagBytes = 14;
    constexpr int versionBytes = 10;
    constexpr int slotBytes = 4;

    constexpr int image = VelridAudioProcessor::imageBytes;
    constexpr int programs = VelridAudioProcessor::numPrograms;

    constexpr int programHeader = programTagBytes + versionBytes;
    constexpr int bankHeader = bankTagBytes + versionBytes;
    constexpr int trailerHeader = trailerTagBytes + versionBytes + slotBytes;

    constexpr int programChunkBytes = programHeader + image;                // 2076
    constexpr int bankChunkBytes = bankHeader + programs * image;           // 262,168
    constexpr int hostStateBytes = bankChunkBytes + trailerHeader + image;  // 264,244

    constexpr const char* switchTag = "ZEZ2VelridSwitches";
    constexpr int switchTagBytes = 18;
    constexpr int switchCount = 3;
    constexpr int firstSwitch = 2;   // specialIds: bank, program, then the three switches
    constexpr int switchBlockBytes = switchTagBytes + versionBytes + switchCount;

    bool startsWith (const void* data, int size, const char* tag, int tagBytes)
    {
        return data != nullptr && size >= tagBytes && std::memcmp (data, tag, (size_t) tagBytes) == 0;
    }

    void appendHeader (juce::MemoryBlock& dest, const char* tag, int tagBytes)
    {
        dest.append (tag, (size_t) tagBytes);
        dest.append (versionText, (size_t) versionBytes);
    }

    // Copies whole images in place: the program storage keeps its address,
    // so views read single bytes of it without a lock.
    void copyInto (juce::Array<juce::uint8>& dest, int start, const juce::uint8* source, int count)
    {
        const int n = juce::jmin (count, dest.size() - start);
        if (start >= 0 && n > 0)
            std::memcpy (dest.getRawDataPointer() + start, source, (size_t) n);
    }

    // The chunk's storage, taken and zero-filled before the lock is taken, so
    // that under it the programs are only copied in: no allocation, and no
    // page of fresh storage touched for the first time.
    juce::uint8* extendZeroed (juce::MemoryBlock& dest, int count)
    {
        // Written here rather than taken zeroed: fresh zeroed storage may
        // be pages the system only maps at their first write.
        const auto at = dest.getSize();
        dest.setSize (at + (size_t) count, false);
        auto* out = static_cast<juce::uint8*> (dest.getData()) + at;
        std::memset (out, 0, (size_t) count);
        return out;
    }

    void putHeader (juce::uint8* out, const char* tag, int tagBytes)
    {
        std::memcpy (out, tag, (size_t) tagBytes);
        std::memcpy (out + tagBytes, versionText, (size_t) versionBytes);
    }

    // A copy of the plug-in programs made under the lock into storage that
    // stands at the same offset within a 64-byte line as the programs' own:
    // a copy between addresses that are not (the chunk's programs follow a
    // 24-byte header) takes nearly twice as long. The chunk is filled from
    // it once the lock is free. The storage is taken and written first, so
    // that the copy neither allocates nor meets pages never touched.
    class ProgramsCopy
    {
    public:
        explicit ProgramsCopy (int count)
            : bytes (count), storage ((size_t) count + line)
        {
            std::memset (storage.get(), 0, (size_t) count + line);
        }

        // Under the lock: as many of the bytes as the source holds; the rest stay zero.
        void take (const juce::Array<juce::uint8>& source)
        {
            const auto offset = (reinterpret_cast<std::uintptr_t> (source.begin())
                                 - reinterpret_cast<std::uintptr_t> (storage.get()))
                                % line;
            start = storage.get() + offset;
            const int n = juce::jlimit (0, bytes, source.size());
            if (n > 0)
                std::memcpy (start, source.begin(), (size_t) n);
        }

        void putInto (juce::uint8* out) const { std::memcpy (out, start, (size_t) bytes); }

    private:
        static constexpr std::size_t line = 64;
        const int bytes;
        juce::HeapBlock<juce::uint8> storage;
        juce::uint8* start = storage.get();
    };

    // As many of count bytes as the storage holds; the rest stay zero.
    void copyOut (juce::uint8* out, const juce::Array<juce::uint8>& source, int count)
    {
        const int n = juce::jlimit (0, count, source.size());
        if (n > 0)
            std::memcpy (out, source.begin(), (size_t) n);
    }

    // Why bytes that a chunk loader refused are no chunk: cut short when they
    // begin as a chunk of the kind does (as much of the tag as they hold),
    // foreign otherwise.
    LoadRefusal chunkRefusal (const juce::MemoryBlock& bytes, const char* tag, int tagBytes)
    {
        const auto compared = juce::jmin (bytes.getSize(), (size_t) tagBytes);
        return compared == 0 || std::memcmp (bytes.getData(), tag, compared) == 0 ? LoadRefusal::truncated
                                                                                  : LoadRefusal::foreign;
    }

    // A preset file read whole and handed to a chunk loader. A file that is
    // there but gives no bytes (unreadable, above the whole-file limit) is
    // told apart from an empty one.
    template <typename Take>
    bool loadChunkFile (const juce::File& file, const char* tag, int tagBytes, LoadRefusal* why, Take take)
    {
        const bool exists = file.existsAsFile();
        const auto contents = exists ? MidiCntrState::OpenFileM (file) : juce::MemoryBlock();
        const bool taken = exists && take (contents.getData(), (int) juce::jmin ((size_t) 0x7fffffff, contents.getSize()));

        if (why != nullptr)
            *why = taken                                                    ? LoadRefusal::none
                   : ! exists || (contents.isEmpty() && file.getSize() > 0) ? LoadRefusal::unreadable
                                                                            : chunkRefusal (contents, tag, tagBytes);
        return taken;
    }

    using Switches = std::array<int, switchCount>;

    // The switch block's tag, written into the chunk's storage before the
    // lock is taken.
    void putSwitchHeader (juce::uint8* out)
    {
        putHeader (out, switchTag, switchTagBytes);
    }

    // Under the lock: the switches' values after their header.
    void putSwitches (juce::uint8* out, MidiCntrState& state)
    {
        for (int i = 0; i < switchCount; ++i)
            out[switchTagBytes + versionBytes + i] = (juce::uint8) juce::jlimit (0, 1, state.Program_Param_Get (state.programModel.specialIds[firstSwitch + i]));
    }

    // The switch block at offset `at`, when it is there whole, tagged and
    // holds only switch values.
    std::optional<Switches> readSwitches (const juce::uint8* bytes, int size, int at)
    {
        if (size - at < switchBlockBytes || ! startsWith (bytes + at, size - at, switchTag, switchTagBytes))
            return std::nullopt;

        Switches values {};
        for (int i = 0; i < switchCount; ++i)
        {
            const int v = bytes[at + switchTagBytes + versionBytes + i];
            if (v > 1)
                return std::nullopt;
            values[(size_t) i] = v;
        }
        return values;
    }

    // Each switch that differs takes the road of a host write: stored and
    // shown, and sent to the synthesizer delayed as automation is. The
    // arpeggiator exclusion is not run: the saved state comes back as it
    // was, its arpeggiator bytes included.
    void restoreSwitches (MidiCntrState& state, const std::optional<Switches>& values)
    {
        if (! values)
            return;

        for (int i = 0; i < switchCount; ++i)
        {
            const int id = state.programModel.specialIds[firstSwitch + i];
            const int value = (*values)[(size_t) i];
            if (value == state.Program_Param_Get (id))
                continue;

            // clang-format off
            if (i == 0)      state.extra_Par_SeqPlay_A (value);
            else if (i == 1) state.extra_Par_SeqPlay_B (value);
            else             state.extra_Par_Edit_B (value);
            // clang-format on

            state.HOST_SEND_PARAM (id, value);
        }
    }
}

//==============================================================================
juce::File VelridAudioProcessor::presetBankFile()
{
    return SettingsFiles::folder().getChildFile (SettingsFiles::presetBankName);
}

void VelridAudioProcessor::wrapProgram (const juce::MemoryBlock& program, juce::MemoryBlock& dest)
{
    dest.reset();
    appendHeader (dest, programTag, programTagBytes);

    const auto at = dest.getSize();
    dest.setSize (at + (size_t) image, true);
    std::memcpy (static_cast<char*> (dest.getData()) + at, program.getData(),
                 juce::jmin ((size_t) image, program.getSize()));
}

void VelridAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    auto& state = midiCntrState;
    auto* out = extendZeroed (destData, programChunkBytes + switchBlockBytes);
    putHeader (out, programTag, programTagBytes);
    putSwitchHeader (out + programChunkBytes);

    bool renames = false;
    {
        const juce::ScopedLock sl (state.stateLock);

        // The chunk and the current plug-in program both hold the program as edited.
        const int slot = state.hostSlot.load();
        renames = state.editBufferRenames (slot);
        copyInto (state.workingBank.bankData, slot * image, state.workingBank.editBuffer.begin(),
                  juce::jmin (image, state.workingBank.editBuffer.size()));

        copyOut (out + programHeader, state.workingBank.editBuffer, image);
        putSwitches (out + programChunkBytes, state);
    }

    if (renames)
        state.announceProgramChange();
}

void VelridAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto& state = midiCntrState;
    auto* out = extendZeroed (destData, bankChunkBytes + trailerHeader + image + switchBlockBytes);
    auto* trailer = out + bankChunkBytes;
    auto* switches = trailer + trailerHeader + image;
    putHeader (out, bankTag, bankTagBytes);
    putHeader (trailer, trailerTag, trailerTagBytes);
    putSwitchHeader (switches);

    ProgramsCopy bankCopy (programs * image);
    {
        const juce::ScopedLock sl (state.stateLock);
        const auto& bank = state.workingBank;
        bankCopy.take (bank.bankData);
        const auto slot = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) state.hostSlot.load());
        std::memcpy (trailer + trailerTagBytes + versionBytes, &slot, (size_t) slotBytes);
        copyOut (trailer + trailerHeader, bank.editBuffer, image);
        putSwitches (switches, state);
    }
    bankCopy.putInto (out + bankHeader);
}

//==============================================================================
bool VelridAudioProcessor::setProgramChunk (const void* data, int sizeInBytes)
{
    if (sizeInBytes < programChunkBytes || ! startsWith (data, sizeInBytes, programTag, programTagBytes))
        return false;

    auto& state = midiCntrState;
    const auto* programImage = static_cast<const juce::uint8*> (data) + programHeader;

    {
        const juce::ScopedLock sl (state.stateLock);
        auto& bank = state.workingBank;
        copyInto (bank.bankData, state.hostSlot.load() * image, programImage, image);
        copyInto (bank.editBuffer, 0, programImage, image);
        state.editBufferReplaced();
    }

    state.Update_GUI (GuiCode::make (GuiCode::newProgram));
    state.announceProgramChange();
    restoreSwitches (state, readSwitches (static_cast<const juce::uint8*> (data), sizeInBytes, programChunkBytes));
    return true;
}

bool VelridAudioProcessor::setBankChunk (const void* data, int sizeInBytes)
{
    if (sizeInBytes < 0 || ! isBankChunk (data, (size_t) sizeInBytes))
        return false;

    // Only the plug-in programs change; the edit buffer and the views stay
    // until a plug-in program is chosen.
    {
        const juce::ScopedLock sl (midiCntrState.stateLock);
        copyInto (midiCntrState.workingBank.bankData, 0,
                  static_cast<const juce::uint8*> (data) + bankHeader, programs * image);
    }

    midiCntrState.announceProgramChange();
    return true;
}

bool VelridAudioProcessor::setHostState (const void* data, int sizeInBytes)
{
    if (sizeInBytes < bankChunkBytes || ! startsWith (data, sizeInBytes, bankTag, bankTagBytes))
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto* trailer = bytes + bankChunkBytes;
    const int trailerRoom = sizeInBytes - bankChunkBytes;

    // A trailer that is cut short, untagged or names no plug-in program is
    // not understood: the bank chunk before it is taken alone.
    const int slot = trailerRoom >= trailerHeader + image && startsWith (trailer, trailerRoom, trailerTag, trailerTagBytes)
                         ? (int) juce::ByteOrder::bigEndianInt (trailer + trailerTagBytes + versionBytes)
                         : -1;

    if (! juce::isPositiveAndBelow (slot, numPrograms))
        return setBankChunk (data, sizeInBytes);

    auto& state = midiCntrState;

    {
        const juce::ScopedLock sl (state.stateLock);
        auto& bank = state.workingBank;
        copyInto (bank.bankData, 0, bytes + bankHeader, programs * image);
        copyInto (bank.editBuffer, 0, trailer + trailerHeader, image);
        state.hostSlot = slot;
        state.editBufferReplaced();
    }

    state.Update_GUI (GuiCode::make (GuiCode::newProgram));
    state.announceProgramChange();
    restoreSwitches (state, readSwitches (bytes, sizeInBytes, hostStateBytes));
    return true;
}

void VelridAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    setHostState (data, sizeInBytes);
}

void VelridAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    setProgramChunk (data, sizeInBytes);
}

//==============================================================================
bool VelridAudioProcessor::save_ProgramStateInformation (const juce::File& file)
{
    juce::MemoryBlock chunk;
    getCurrentProgramStateInformation (chunk);
    return MidiCntrState::SaveFiles (chunk, file);
}

bool VelridAudioProcessor::load_ProgramStateInformation (const juce::File& file, LoadRefusal* why)
{
    return loadChunkFile (file, programTag, programTagBytes, why,
                          [this] (const void* data, int size) { return setProgramChunk (data, size); });
}

void VelridAudioProcessor::getBankChunk (juce::MemoryBlock& destData)
{
    auto* out = extendZeroed (destData, bankChunkBytes);
    putHeader (out, bankTag, bankTagBytes);

    ProgramsCopy bankCopy (programs * image);
    {
        const juce::ScopedLock sl (midiCntrState.stateLock);
        bankCopy.take (midiCntrState.workingBank.bankData);
    }
    bankCopy.putInto (out + bankHeader);
}

bool VelridAudioProcessor::isBankChunk (const void* data, size_t sizeInBytes)
{
    return sizeInBytes >= (size_t) bankChunkBytes && startsWith (data, bankTagBytes, bankTag, bankTagBytes);
}

void VelridAudioProcessor::startFromPresetBank (const juce::MemoryBlock& contents)
{
    if (setBankChunk (contents.getData(), (int) juce::jmin ((size_t) 0x7fffffff, contents.getSize())))
        return;

    const juce::ScopedLock sl (midiCntrState.stateLock);
    midiCntrState.workingBank.initializeBank();
}

bool VelridAudioProcessor::save_BankStateInformation (const juce::File& file)
{
    juce::MemoryBlock chunk;
    getBankChunk (chunk);
    return MidiCntrState::SaveFiles (chunk, file);
}

bool VelridAudioProcessor::load_BankStateInformation (const juce::File& file, LoadRefusal* why)
{
    if (! loadChunkFile (file, bankTag, bankTagBytes, why,
                         [this] (const void* data, int size) { return setBankChunk (data, size); }))
        return false;

    // The current plug-in program is chosen again, as a program selection
    // chooses it: the edit buffer and the views take the loaded program, and
    // nothing is sent to the synthesizer. An edit buffer from before the
    // load would otherwise be folded over the loaded slot by the next save
    // of the current preset, SET CURRENT, ADD CURRENT or host program chunk.
    storeHostSlotAndShow (juce::jlimit (0, numPrograms - 1, (int) midiCntrState.hostSlot.load()));
    return true;
}
