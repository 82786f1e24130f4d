// The port choices kept in the settings file, opened at start-up: a stored
// position is a place in a device list that changes as devices come and go,
// so it opens only the device it was chosen for.
#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"
#include "platform/VirtualMidiDevices.h"
#include "support/TempSettingsFolder.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
    void putMark (juce::MemoryBlock& block, int portByte, juce::int32 mark)
    {
        const auto v = (juce::uint32) mark;
        auto* b = static_cast<juce::uint8*> (block.getData()) + SettingsFiles::portNameMarkSlotOf (portByte);
        b[0] = (juce::uint8) (v >> 24);
        b[1] = (juce::uint8) (v >> 16);
        b[2] = (juce::uint8) (v >> 8);
        b[3] = (juce::uint8) v;
    }
}

TEST (StoredPorts, AStoredPositionOpensOnlyTheDeviceItWasChosenFor)
{
    using namespace SettingsFiles;

    struct Case
    {
        const char* what;
        juce::StringArray inputsAtStart;
        int storedByte;
        const char* chosen;   // the name the choice was made for; nullptr: a file without marks
        const char* opened;   // nullptr: the port stays closed
        int byteAfter;
    };

    const Case cases[] = {
        // clang-format off
        { "the same list",                 { "ZEZ2 Out", "Keyboard" },        1, "ZEZ2 Out", "ZEZ2 Out", 1 },
        { "another device in its place",   { "Keyboard" },                    1, "ZEZ2 Out", nullptr,    1 },
        { "no device at all",              {},                                1, "ZEZ2 Out", nullptr,    1 },
        { "the device moved on",           { "USB Keyboard", "ZEZ2 Out" },    1, "ZEZ2 Out", "ZEZ2 Out", 2 },
        { "two of one name, the second",   { "USB MIDI", "USB MIDI" },        2, "USB MIDI", "USB MIDI", 2 },
        { "a file of an earlier version",  { "Keyboard", "ZEZ2 Out" },        1, nullptr,    "Keyboard", 1 },
        { "none chosen",                   { "ZEZ2 Out" },                    0, nullptr,    nullptr,    0 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        ScopedVirtualMidiDevices devices;
        for (const auto& name : c.inputsAtStart)
            devices->addInput (name);
        auto& synthIn = devices->addOutput ("ZEZ2 In");

        auto settings = defaultSettingsBlock();
        settings[synthInputByte] = (char) c.storedByte;
        settings[outputByte] = 1;
        if (c.chosen != nullptr)
            putMark (settings, synthInputByte, deviceNameMark (c.chosen));
        putMark (settings, outputByte, deviceNameMark ("ZEZ2 In"));
        TempSettingsFolder::write (folder.settingsFile(), settings);

        auto state = std::make_unique<MidiCntrState>();

        EXPECT_EQ (state->synthInputOpen.load(), c.opened != nullptr) << c.what;
        int openCount = 0;
        for (int k = 0; k < c.inputsAtStart.size(); ++k)
        {
            const int open = devices->getInput (k)->getOpenCount();
            openCount += open;
            if (open > 0)
            {
                EXPECT_EQ (k + 1, c.byteAfter) << c.what;
            }
        }
        EXPECT_EQ (openCount, c.opened != nullptr ? 1 : 0) << c.what;
        if (c.opened != nullptr && state->synthInput != nullptr)
        {
            EXPECT_EQ (state->synthInput->getName(), c.opened) << c.what;
        }
        EXPECT_EQ (state->getSettingsByte (synthInputByte), c.byteAfter) << c.what;
        EXPECT_EQ (synthIn.getOpenCount(), 1) << c.what;

        // A choice opened by its position alone is marked from now on.
        if (c.opened != nullptr)
        {
            EXPECT_EQ (state->getINI_int32Val (portNameMarkSlotOf (synthInputByte)), deviceNameMark (c.opened)) << c.what;
        }
    }
}

TEST (StoredPorts, AnOutputWhoseDeviceIsGoneStaysClosed)
{
    using namespace SettingsFiles;
    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    ScopedVirtualMidiDevices devices;
    auto& other = devices->addOutput ("USB Out");

    auto settings = defaultSettingsBlock();
    settings[outputByte] = 1;
    putMark (settings, outputByte, deviceNameMark ("ZEZ2 In"));
    TempSettingsFolder::write (folder.settingsFile(), settings);

    MidiCntrState state;
    EXPECT_FALSE (state.midiOut->portOpen.load());
    EXPECT_EQ (other.getOpenCount(), 0);

    // The device comes back later: the choice still names it.
    devices->addOutput ("ZEZ2 In", 0);
    EXPECT_EQ (state.portChoiceOnList (outputByte, devices->getOutputNames()), 1);
}

TEST (StoredPorts, TwoInstancesNeverLeaveOnesPositionWithTheOthersDevice)
{
    using namespace SettingsFiles;
    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    ScopedVirtualMidiDevices devices;
    devices->addInput ("ZEZ2 Out");
    devices->addInput ("Keys");
    devices->addOutput ("ZEZ2 In");

    // A file of an earlier version: positions without marks.
    auto settings = defaultSettingsBlock();
    settings[synthInputByte] = 1;
    settings[outputByte] = 1;
    settings[controllerInputByte] = 0;
    TempSettingsFolder::write (folder.settingsFile(), settings);

    // Both start and mark the choice they found; then one picks another
    // device and saves, and the other, which changed only the mark, ends.
    MidiCntrState older, newer;
    newer.Activate_MIDI_IN (2);
    newer.storePortChoice (synthInputByte, 2, "Keys");
    ASSERT_TRUE (newer.writeSettingsFile());
    ASSERT_TRUE (older.writeSettingsFile());

    // The later write stands whole: its position with its own device.
    const auto written = TempSettingsFolder::read (folder.settingsFile());
    const auto* b = static_cast<const juce::uint8*> (written.getData());
    const auto at = [b] (int p) { return (juce::int32) (((juce::uint32) b[p] << 24) | ((juce::uint32) b[p + 1] << 16) | ((juce::uint32) b[p + 2] << 8) | b[p + 3]); };
    EXPECT_EQ (b[synthInputByte], 1);
    EXPECT_EQ (at (portNameMarkSlotOf (synthInputByte)), deviceNameMark ("ZEZ2 Out"));
}
