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

    const auto* slots = static_cast<const juce::uint8*> (chunk.getData()) + chunk.getSize() - slotsBytes;
    for (int j = 0; j < programs; ++j)
        presetBaseline[(size_t) j] = ProgramDigest::of (slots + (size_t) j * image, (size_t) image);
}

bool VelridAudioProcessor::writePresetBankFile()
{
    // The plug-in programs as a chunk would hold them, copied out under the
    // lock at once, then each slot's digest compared with the one of what
    // this instance last read or wrote.
    juce::MemoryBlock ours;
    getBankChunk (ours);
    const size_t header = ours.getSize() - slotsBytes;
    const auto* slots = static_cast<const juce::uint8*> (ours.getData()) + header;

    std::array<ProgramDigest::Digest, programs> digests;
    bool anyChanged = false;
    for (int j = 0; j < programs; ++j)
    {
        digests[(size_t) j] = ProgramDigest::of (slots + (size_t) j * image, (size_t) image);
        anyChanged = anyChanged || digests[(size_t) j] != presetBaseline[(size_t) j];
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
            {
                const bool changed = digests[(size_t) j] != presetBaseline[(size_t) j];
                ok = out.write ((changed ? slots : theirs) + (size_t) j * image, (size_t) image);
            }
            return ok;
        });

    if (written)
        presetBaseline = digests;

    return written;
}
