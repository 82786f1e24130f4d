#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// The narrow layer between the product and the system's MIDI devices: the two
// device lists, opening an input or an output by the device's name, sending at
// once and sending a block of messages timed in the future.
//
// The product always reaches devices through MidiDevices::current(). On a
// user's machine that is the system's devices (over JUCE's MidiInput and
// MidiOutput); tests install the in-process virtual devices of
// VirtualMidiDevices.h before they create a controller state. The product
// never picks the virtual devices itself and no user setting reaches them.
//
// All times are in Clock's time base (milliseconds, Clock::nowMs()).

class MidiInputPort;

// Receives what an open, started input delivers. Calls arrive on the input's
// own thread (the system's MIDI thread, or whatever thread a test injects on).
// A System Exclusive message that arrives in pieces is reported piece by piece
// through handlePartialSysexMessage (with every byte received so far) and then
// once whole through handleIncomingMidiMessage when its F7 arrives.
class MidiInputReceiver
{
public:
    virtual ~MidiInputReceiver() = default;

    virtual void handleIncomingMidiMessage (MidiInputPort* source, const juce::MidiMessage& message) = 0;

    virtual void handlePartialSysexMessage (MidiInputPort* source, const juce::uint8* data,
                                            int numBytesSoFar, double timestamp)
    {
        juce::ignoreUnused (source, data, numBytesSoFar, timestamp);
    }
};

// An open input. Nothing is delivered before start(); stop() returns only when
// no callback of this port is running any more, so after stop() (or deletion)
// the receiver is never called again. Deleting the port stops it.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual juce::String getName() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// An open output. sendMessageNow goes to the device in one piece, after every
// timed message already due (while the background thread runs), with nothing
// else in between; it returns once the message is on its way. A timed message
// is queued: sendMessageAt's is due at dueMs, a block's event at sample
// position p at startMs + 1000 p / rate. Each leaves from the port's background
// thread when its time has come, in due order (equal due times keep the order
// they were queued in).
//
// Stopping the background thread holds the pending messages back, it does not
// drop them: they leave once the thread runs again. Only
// clearAllPendingMessages and deleting the port drop them. Every operation is
// safe from any thread. Queueing does not allocate, whatever the messages'
// length, while fewer than pendingCapacity messages are pending, so the audio
// thread may queue; a larger backlog grows the storage rather than dropping.
class MidiOutputPort
{
public:
    static constexpr int pendingCapacity = 4096;

    virtual ~MidiOutputPort() = default;

    virtual juce::String getName() const = 0;

    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    virtual void sendMessageAt (const juce::uint8* data, int numBytes, double dueMs) = 0;
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) = 0;
    virtual void clearAllPendingMessages() = 0;

    // False once the device behind the port has gone (unplugged, or its
    // program ended): what is sent from then on reaches nothing.
    virtual bool isConnected() const { return true; }

    virtual void startBackgroundThread() = 0;
    virtual void stopBackgroundThread() = 0;
    virtual bool isBackgroundThreadRunning() const = 0;
};

class MidiDevices
{
public:
    virtual ~MidiDevices() = default;

    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;

    // Opens the device called `name` in the matching list as it stands now:
    // the one at `position` when the list has that name there (two devices
    // may share a name), otherwise the first of that name. Devices come and
    // go, so a position alone may name another device by the time it is
    // used; the name is what the musician chose. A name no device has (or
    // an empty one), or a device that does not open, gives nullptr quietly.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& name, int position, MidiInputReceiver& receiver) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name, int position) = 0;

    // Where `name` stands in `names` by the rule above; -1 when nowhere.
    static int findDevice (const juce::StringArray& names, const juce::String& name, int position);

    // The devices the product uses: the system's unless a test installed others.
    // A port keeps what it needs alive, so replacing the devices never
    // invalidates a port that is already open.
    static std::shared_ptr<MidiDevices> current();

    // Test hook: install other devices (nullptr goes back to the system's).
    static void setCurrent (std::shared_ptr<MidiDevices> devices);

    // The system's devices over JUCE's MidiInput / MidiOutput.
    static std::shared_ptr<MidiDevices> createSystemDevices();
};
