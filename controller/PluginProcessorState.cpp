#include "PluginProcessor.h"
#include "SettingsFiles.h"

#include <cstdint>
#include <cstring>

// The host's state chunks and the preset files that hold them.
//
// Program chunk: "ZEZ2VelridSettings", "Version100", one program image.
// Bank chunk: "ZEZ2VelridBank", "Version100", the 128 plug-in programs.
// The host's project state is the bank chunk followed by a trailer,
// "ZEZ2VelridEdit", "Version100", the current plug-in program as a 32-bit
// big-endian number and the edit buffer, so that a reopened project brings
// back the sound that was playing with its unsaved edits.
//
// The version text is written but never compared. A chunk shorter than its
// layout, or without its tag, is refused and changes nothing; bytes after
// what is understood (a host or a file that pads the chunk) are ignored, and
// the trailer is taken only when it follows whole and tagged.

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
    auto* out = extendZeroed (destData, programChunkBytes);
    putHeader (out, programTag, programTagBytes);

    const juce::ScopedLock sl (state.stateLock);

    // The chunk and the current plug-in program both hold the program as edited.
    const int slot = state.hostSlot.load();
    copyInto (state.workingBank.bankData, slot * image, state.workingBank.editBuffer.begin(),
              juce::jmin (image, state.workingBank.editBuffer.size()));

    copyOut (out + programHeader, state.workingBank.editBuffer, image);
}

void VelridAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto& state = midiCntrState;
    auto* out = extendZeroed (destData, bankChunkBytes + trailerHeader + image);
    auto* trailer = out + bankChunkBytes;
    putHeader (out, bankTag, bankTagBytes);
    putHeader (trailer, trailerTag, trailerTagBytes);

    ProgramsCopy bankCopy (programs * image);
    {
        const juce::ScopedLock sl (state.stateLock);
        const auto& bank = state.workingBank;
        bankCopy.take (bank.bankData);
        const auto slot = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) state.hostSlot.load());
        std::memcpy (trailer + trailerTagBytes + versionBytes, &slot, (size_t) slotBytes);
        copyOut (trailer + trailerHeader, bank.editBuffer, image);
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
    }

    state.Update_GUI (GuiCode::make (GuiCode::newProgram));
    return true;
}

bool VelridAudioProcessor::setBankChunk (const void* data, int sizeInBytes)
{
    if (sizeInBytes < bankChunkBytes || ! startsWith (data, sizeInBytes, bankTag, bankTagBytes))
        return false;

    // Only the plug-in programs change; the edit buffer and the views stay
    // until a plug-in program is chosen.
    const juce::ScopedLock sl (midiCntrState.stateLock);
    copyInto (midiCntrState.workingBank.bankData, 0,
              static_cast<const juce::uint8*> (data) + bankHeader, programs * image);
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
    }

    state.Update_GUI (GuiCode::make (GuiCode::newProgram));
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
void VelridAudioProcessor::save_ProgramStateInformation (const juce::File& file)
{
    juce::MemoryBlock chunk;
    getCurrentProgramStateInformation (chunk);
    MidiCntrState::SaveFiles (chunk, file);
}

bool VelridAudioProcessor::load_ProgramStateInformation (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    const auto contents = MidiCntrState::OpenFileM (file);
    return setProgramChunk (contents.getData(), (int) juce::jmin ((size_t) 0x7fffffff, contents.getSize()));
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

void VelridAudioProcessor::startFromPresetBank (const juce::MemoryBlock& contents)
{
    if (setBankChunk (contents.getData(), (int) juce::jmin ((size_t) 0x7fffffff, contents.getSize())))
        return;

    const juce::ScopedLock sl (midiCntrState.stateLock);
    midiCntrState.workingBank.initializeBank();
}

void VelridAudioProcessor::save_BankStateInformation (const juce::File& file)
{
    juce::MemoryBlock chunk;
    getBankChunk (chunk);
    MidiCntrState::SaveFiles (chunk, file);
}

bool VelridAudioProcessor::load_BankStateInformation (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    const auto contents = MidiCntrState::OpenFileM (file);
    return setBankChunk (contents.getData(), (int) juce::jmin ((size_t) 0x7fffffff, contents.getSize()));
}
