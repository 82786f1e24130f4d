// Any settings file "ZEZ2plugst.dat" in the settings folder when a plug-in
// starts: the plug-in takes its ports, channel and switches from it as far as
// they name something that exists, keeps the defaults for a file too short to
// hold them, and at its end leaves a file it did not take as it was, and one
// it took at its length, with only what start-up set changed; it writes no
// bank data file and no preset-bank file, having changed neither.

#include "fuzz/ChunkCheck.h"

namespace
{
    FakePlayHead playHead;

    int signedByte (const juce::MemoryBlock& block, int position) { return (int) (juce::int8) block[position]; }

    juce::int32 markOf (const juce::MemoryBlock& block, int portByte)
    {
        const int p = SettingsFiles::portNameMarkSlotOf (portByte);
        return (juce::int32) (((juce::uint32) (juce::uint8) block[p] << 24) | ((juce::uint32) (juce::uint8) block[p + 1] << 16)
                              | ((juce::uint32) (juce::uint8) block[p + 2] << 8) | (juce::uint32) (juce::uint8) block[p + 3]);
    }

    // Where a stored choice opens at start-up (0 none): its position while
    // that still names the device it was made for (any device, for a choice
    // without a mark), else where that device went, else nowhere.
    int startUpPosition (const juce::MemoryBlock& block, int portByte, const juce::StringArray& names)
    {
        const int stored = signedByte (block, portByte);
        const auto mark = markOf (block, portByte);
        if (stored < 1)
            return 0;
        if (mark == 0)
            return stored <= names.size() ? stored : 0;
        if (stored <= names.size() && SettingsFiles::deviceNameMark (names[stored - 1]) == mark)
            return stored;
        for (int k = 0; k < names.size(); ++k)
            if (SettingsFiles::deviceNameMark (names[k]) == mark)
                return k + 1;
        return 0;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::hostSetting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace SettingsFiles;
    auto& box = fuzz::sandbox();
    auto processor = fuzz::startWithFile (settingsName, data, size, &playHead);
    auto& s = processor->midiCntrState;

    // What the plug-in runs with: the file's block, or the defaults for a
    // file shorter than the block.
    const bool read = size >= (size_t) settingsBytes;
    const auto block = read ? juce::MemoryBlock (data, size) : fuzz::settingsWithPorts (false);

    const int channel = (juce::uint8) block[channelByte];
    FUZZ_CHECK (s.synthChannel.load() == (channel >= 1 && channel <= 16 ? channel : 1));
    FUZZ_CHECK (s.getSettingsByte (channelByte) == s.synthChannel.load());

    // A port choice is the device's place in its list plus one, opened only
    // for the device it was made for, and the keyboard never shares the
    // synthesizer's input.
    const auto inputs = fuzz::hostSetting().devices->getInputNames();
    const auto outputs = fuzz::hostSetting().devices->getOutputNames();
    const int synthIn = startUpPosition (block, synthInputByte, inputs);
    const int keyboardIn = startUpPosition (block, controllerInputByte, inputs);
    const int out = startUpPosition (block, outputByte, outputs);
    FUZZ_CHECK (s.synthInputOpen.load() == (synthIn >= 1));
    FUZZ_CHECK (s.controllerInputOpen.load() == (keyboardIn >= 1 && keyboardIn != synthIn));
    FUZZ_CHECK (s.midiOut->portOpen.load() == (out >= 1));
    FUZZ_CHECK (s.clockOut.load() == (block[clockOutByte] == 1));
    FUZZ_CHECK (s.thruInToHost.load() == (block[thruInToHostByte] == 1));
    FUZZ_CHECK (s.pcAutomation.load() == (block[pcAutomationByte] == 1));

    for (int rate = 0; rate < 8; ++rate)
        FUZZ_CHECK (s.GetOffSet (rate) >= 0 && s.GetOffSet (rate) <= MidiOutLatency::maxLatencyMs);

    fuzz::deleteProcessor (processor);

    const auto written = fuzz::readFile (box.settings / settingsName);
    FUZZ_CHECK (read || fuzz::sameBytes (written, data, size));
    FUZZ_CHECK (written.getSize() == size);
    if (size > (size_t) settingsBytes)
        FUZZ_CHECK (std::memcmp (static_cast<const uint8_t*> (written.getData()) + settingsBytes,
                                 data + settingsBytes, size - (size_t) settingsBytes)
                    == 0);

    FUZZ_CHECK (! std::filesystem::exists (box.settings / dataName));
    FUZZ_CHECK (! std::filesystem::exists (box.settings / presetBankName));

    box.checkWrites();
    return 0;
}
