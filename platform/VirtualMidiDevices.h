#pragma once

#include "MidiDevices.h"

#include <functional>
#include <vector>

// In-process MIDI devices for tests: named virtual inputs and outputs in the
// same lists and by the same indices as the system's devices would be.
//
// A virtual output records every message handed to it with the time it is due
// (sent()), and the order in which messages leave it (delivered()). Messages
// sent now leave at once, after the timed ones already due; timed ones leave
// when a test moves the clock on and calls deliverDue() or sends now, and
// only while the port's background thread runs.
//
// A virtual input lets a test, or a thread standing for the system's MIDI
// thread, inject whole messages, raw bytes (parsed as a device driver would:
// running status, real-time bytes inside other messages, System Exclusive
// assembled across chunks, see MidiByteParser) or a System Exclusive message
// in pieces.

struct VirtualMidiRecord
{
    juce::MidiMessage message;
    double dueMs = 0.0;                // when the message is due (sent now: the clock's now)
    bool timed = false;                // came in a timed block rather than sent now
    bool backgroundRunning = false;    // the port's background thread ran when it was handed over
};

class VirtualMidiOutputDevice
{
public:
    using WireListener = std::function<void (const juce::MidiMessage&)>;

    juce::String getName() const;
    int getOpenCount() const;

    // Every message handed to any port of this device, in the order handed over.
    std::vector<VirtualMidiRecord> sent() const;
    // Every message that left the device, in the order it left; dueMs is when it left.
    std::vector<VirtualMidiRecord> delivered() const;
    // Timed messages still waiting in the open ports.
    int getPendingCount() const;

    // Lets every pending message whose due time the clock has reached leave,
    // earliest first, from every open port whose background thread runs.
    void deliverDue();
    void clearLogs();

    // Called for each message as it leaves, on the thread that makes it leave
    // (the sender's for messages sent now, deliverDue's caller for timed ones),
    // outside the device's own lock.
    void setWireListener (WireListener listener);

    // The device goes away, as when its cable is pulled: its open ports report
    // it (MidiOutputPort::isConnected) and nothing sent from then on leaves.
    // Its place in the list stays, so other devices keep their indices.
    void vanish();

    // Ports opened from now on are the system's output port (its timing,
    // order and one call per message) handing every message to `wire` on
    // the thread that sends it, exactly as it would hand it to the system's
    // device layer; no log of this device records them.
    void useSystemPort (std::function<void (const juce::MidiMessage&)> wire);

    struct State;
    explicit VirtualMidiOutputDevice (std::shared_ptr<State>);

private:
    friend class VirtualMidiDevices;
    std::shared_ptr<State> state;
};

class VirtualMidiInputDevice
{
public:
    // The longest System Exclusive message its byte parser assembles; a longer
    // one is dropped. Far above anything the product takes in, so a test meets
    // the product's own limit, and fixed, so parsing never allocates.
    static constexpr int maxSysexBytes = 65536;

    juce::String getName() const;
    int getOpenCount() const;
    int getStartedCount() const;

    // Delivered to every open, started port of this device, on the calling thread.
    void injectMessage (const juce::MidiMessage& message);
    void injectBytes (const void* data, int numBytes);
    // The bytes in consecutive chunks of pieceSize, as a driver hands over a
    // long System Exclusive message: a partial report after each unfinished
    // chunk, then the whole message once.
    void injectSysexInPieces (const void* data, int numBytes, int pieceSize);

    struct State;
    explicit VirtualMidiInputDevice (std::shared_ptr<State>);

private:
    friend class VirtualMidiDevices;
    std::shared_ptr<State> state;
};

class VirtualMidiDevices : public MidiDevices
{
public:
    VirtualMidiDevices();
    ~VirtualMidiDevices() override;

    // New devices join their list at `position` (at the end when it is
    // outside the list), as a device plugged in may come before others; the
    // returned handle lives as long as this object.
    VirtualMidiInputDevice& addInput (const juce::String& name, int position = -1);
    VirtualMidiOutputDevice& addOutput (const juce::String& name, int position = -1);

    // The first device of that name leaves its list, as a device unplugged;
    // the later ones move up. Its handle stays valid, and a port already open
    // on it goes on working. False when the list has no such device.
    bool removeInput (const juce::String& name);
    bool removeOutput (const juce::String& name);

    VirtualMidiInputDevice* getInput (int index);
    VirtualMidiOutputDevice* getOutput (int index);

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& name, int position, MidiInputReceiver& receiver) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name, int position) override;

private:
    juce::CriticalSection lock;
    std::vector<std::unique_ptr<VirtualMidiInputDevice>> inputs;
    std::vector<std::unique_ptr<VirtualMidiOutputDevice>> outputs;
    std::vector<std::unique_ptr<VirtualMidiInputDevice>> removedInputs;
    std::vector<std::unique_ptr<VirtualMidiOutputDevice>> removedOutputs;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiDevices)
};

// Installs a fresh set of virtual devices as the current ones for its lifetime
// and puts the previous devices back afterwards.
class ScopedVirtualMidiDevices
{
public:
    ScopedVirtualMidiDevices();
    ~ScopedVirtualMidiDevices();

    VirtualMidiDevices& operator*() const noexcept { return *devices; }
    VirtualMidiDevices* operator->() const noexcept { return devices.get(); }

private:
    std::shared_ptr<VirtualMidiDevices> devices;
    std::shared_ptr<MidiDevices> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedVirtualMidiDevices)
};
