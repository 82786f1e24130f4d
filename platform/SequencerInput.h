#pragma once

#include "MidiByteParser.h"
#include "MidiDevices.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The plug-in's MIDI inputs on Linux, read from the ALSA sequencer by a layer
// of our own rather than by juce::MidiInput, whose one client assembles the
// bytes of all its ports in a single stream.
//
// Each opened input is an ALSA sequencer client of its own with one input
// port, subscribed to the chosen device's port, and a thread that reads what
// the kernel delivers. The kernel hands a long System Exclusive message over
// as several events (256 bytes each from a USB or serial port), and other
// devices' events may come between them; so every port assembles its own
// bytes in its own SequencerStream, and a keyboard's running status or a
// second instance reading the same synthesizer never reaches into another
// port's dump.

struct snd_seq_event;
struct snd_midi_event;

// The bytes one input port receives, event by event, turned into whole
// messages by the port's own parser and handed to its receiver: a message
// once whole through handleIncomingMidiMessage, and while a System Exclusive
// message is unfinished, what has arrived of it after each of its events
// through handlePartialSysexMessage. Called on one thread at a time.
class SequencerStream
{
public:
    // The longest System Exclusive message assembled; a longer one is dropped.
    static constexpr int maxSysexBytes = 65536;

    SequencerStream (MidiInputPort& source, MidiInputReceiver& receiver);
    ~SequencerStream();

    // One event as the port received it; timestamp in seconds on the Clock.
    void take (const snd_seq_event& event, double timestampSeconds);

    // Events were lost (the kernel's queue overran): an unfinished message is
    // dropped rather than joined to bytes of a later one.
    void lost() noexcept { parser.reset(); }

private:
    void feed (const juce::uint8* bytes, int numBytes, double timestampSeconds, bool sysexEvent);

    MidiInputPort& source;
    MidiInputReceiver& receiver;
    MidiByteParser parser { maxSysexBytes };
    snd_midi_event* decoder = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SequencerStream)
};

// Opens the device (an entry of juce::MidiInput::getAvailableDevices(), whose
// identifier names the ALSA client and port as "client-port") on a client of
// its own. nullptr, quietly, when there is no sequencer, the identifier is not
// one, or the subscription is refused.
std::unique_ptr<MidiInputPort> openSequencerInput (const juce::MidiDeviceInfo& device, MidiInputReceiver& receiver);
