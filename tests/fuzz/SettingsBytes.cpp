// The bytes of a settings file "ZEZ2plugst.dat" as the plug-in takes them at
// start-up, given in memory to one plug-in made once: at least the 400 bytes
// of the block are taken whole (what follows them kept, to be written back),
// fewer give the defaults and are marked to be written over; the channel byte
// gives the synthesizer's channel when it names one, else channel 1, in the
// block too. SettingsFile reads the same through the disk at a plug-in's
// start; this one reaches many more inputs.

#include "fuzz/PluginFixture.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::livePlugin ({ false });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace SettingsFiles;
    auto& s = fuzz::livePlugin().state();

    s.settingsReset = false;
    s.ReadSettings (juce::MemoryBlock (data, size));
    s.TakeSettingsChannel();

    const bool read = size >= (size_t) settingsBytes;
    auto expected = read ? juce::MemoryBlock (data, size) : fuzz::settingsWithPorts (false);
    const int channel = (juce::uint8) expected[channelByte];
    const int taken = channel >= 1 && channel <= 16 ? channel : 1;
    expected[channelByte] = (char) taken;

    FUZZ_CHECK (s.synthChannel.load() == taken);
    FUZZ_CHECK (s.settingsReset == ! read);

    // The block is what the plug-in runs with and what it writes back.
    const juce::ScopedLock sl (s.stateLock);
    FUZZ_CHECK (s.settingsBlock == expected);
    return 0;
}
