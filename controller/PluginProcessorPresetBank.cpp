#include "PluginProcessor.h"
#include "SettingsFiles.h"

#include <cstring>

// The automatic preset-bank file that every instance shares: each instance
// writes only the plug-in programs it changed over what the file holds.

namespace
{
    constexpr int image = VelridAudioProcessor::imageBytes;
    constexpr int programs = VelridAudioProcessor::numPrograms;
    constexpr size_t slotsBytes = (size_t) programs * image;
}

void VelridAudioProcessor::takePresetBankBaseline()
{
    juce::MemoryBlock chunk;
    getBankChunk (chunk);

    presetBaseline.malloc (slotsBytes);
    std::memcpy (presetBaseline.get(), static_cast<const char*> (chunk.getData()) + chunk.getSize() - slotsBytes, slotsBytes);
}

bool VelridAudioProcessor::writePresetBankFile()
{
    // The plug-in programs as a chunk would hold them, copied out under the
    // lock at once, then compared with what this instance last read or wrote.
    juce::MemoryBlock ours;
    getBankChunk (ours);
    const size_t header = ours.getSize() - slotsBytes;
    const auto* slots = static_cast<const juce::uint8*> (ours.getData()) + header;

    bool changed[programs] = {};
    bool anyChanged = false;
    for (int j = 0; j < programs; ++j)
    {
        const size_t at = (size_t) j * image;
        changed[j] = std::memcmp (slots + at, presetBaseline.get() + at, (size_t) image) != 0;
        anyChanged = anyChanged || changed[j];
    }

    if (! anyChanged)
        return true;

    const bool written = SettingsFiles::writeMerged (
        presetBankFile(), midiCntrState.fileLockWaitMs,
        [] (const juce::MemoryBlock& current) { return isBankChunk (current.getData(), current.getSize()); },
        [&] (const juce::MemoryBlock* current, juce::OutputStream& out) {
            // The header as this instance writes it; the slots another
            // instance wrote stay, and a missing or refused file takes this
            // instance's unchanged slots as they are.
            const auto* theirs = current != nullptr ? static_cast<const juce::uint8*> (current->getData()) + header : slots;
            bool ok = out.write (ours.getData(), header);
            for (int j = 0; ok && j < programs; ++j)
                ok = out.write ((changed[j] ? slots : theirs) + (size_t) j * image, (size_t) image);
            return ok;
        });

    if (written)
        for (int j = 0; j < programs; ++j)
            if (changed[j])
                std::memcpy (presetBaseline.get() + (size_t) j * image, slots + (size_t) j * image, (size_t) image);

    return written;
}
