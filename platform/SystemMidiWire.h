#pragma once

#include "MidiDevices.h"

#include <functional>
#include <memory>

// What the system's output port hands its device: on a user's machine,
// juce::MidiOutput::sendMessageNow of the opened device and a look at the
// system's device list. Another wire replays the system's path with what it
// would be given, exactly as it would be given it.
struct SystemMidiWire
{
    std::function<void (const juce::MidiMessage&)> send;
    // False once the device has gone; empty: always there.
    std::function<bool()> connected;
};

// The system's output port (its timing, its order and its one call per
// message) over another wire.
std::unique_ptr<MidiOutputPort> createSystemOutputPort (const juce::String& name, SystemMidiWire wire);
