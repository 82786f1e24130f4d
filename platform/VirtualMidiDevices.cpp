/*
 * Plays MIDI devices in memory, with no thread of its own: traffic moves only when a caller sends,
 * calls deliverDue() or injects input. Each device is a handle on a shared State, and each port
 * opened on it holds the same State and registers itself there by raw pointer. Timed output waits
 * in the port's queue until deliverDue() or a later sendMessageNow() finds it due by
 * Clock::nowMs(), then goes to a log and a listener. Injected input reaches the receivers of
 * started ports synchronously, on the injecting thread. One lock per device guards its State and
 * its ports' flags and queues, and a separate lock guards the device lists.
 */
#include "VirtualMidiDevices.h"

#include "Clock.h"
#include "MidiByteParser.h"
#include "PendingMidiQueue.h"
#include "SystemMidiWire.h"

#include <algorithm>

//==============================================================================
// Outputs

class VirtualOutputPort;

// Owned jointly by the device handle and its ports, so a port still works after its handle is
// gone. Everything here except the constant name changes under `lock`.
struct VirtualMidiOutputDevice::State
{
    explicit State (const juce::String& n) : name (n) {}

    const juce::String name;
    juce::CriticalSection lock;
    // sentLog grows when a message is sent or queued, deliveredLog when it leaves. A timed message
    // that is cleared before its time therefore stands in the first log only.
    std::vector<VirtualMidiRecord> sentLog, deliveredLog;
    // Ports enter in their constructor and leave in their destructor, both under the lock, so each
    // pointer found here while holding the lock is alive.
    std::vector<VirtualOutputPort*> ports;
    WireListener listener;
    bool gone = false;
    // When set, ports opened from then on come from createSystemOutputPort(). Those never enter
    // `ports`, so the counts, logs and deliverDue() of this device do not cover them.
    std::function<void (const juce::MidiMessage&)> systemWire;
};

// Stands in for a port with a background thread: `running` is only a flag that says whether due
// messages may leave. The queue belongs to this port but is guarded by the device's lock, because
// deliverDue() drains it from outside.
class VirtualOutputPort final : public MidiOutputPort
{
public:
    explicit VirtualOutputPort (std::shared_ptr<VirtualMidiOutputDevice::State> s)
        : state (std::move (s)), queue (pendingCapacity)
    {
        const juce::ScopedLock sl (state->lock);
        state->ports.push_back (this);
    }

    ~VirtualOutputPort() override
    {
        const juce::ScopedLock sl (state->lock);
        auto& ports = state->ports;
        ports.erase (std::remove (ports.begin(), ports.end(), this), ports.end());
    }

    juce::String getName() const override { return state->name; }

    // What was due before the message leaves before it, as on the system's port.
    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Filled under the lock and used after it is released, so a listener may wait for another
        // thread that needs this device without a deadlock.
        VirtualMidiOutputDevice::WireListener call;
        std::vector<juce::MidiMessage> leaving;
        {
            const juce::ScopedLock sl (state->lock);
            const double now = Clock::nowMs();

            // Only this port's own queue is drained. With messages due at 100 and 250 and the time
            // at 200, the first leaves ahead of `message` and the second stays. While the flag is
            // off nothing is drained, and `message` overtakes whatever is pending.
            if (running)
                while (queue.popDue (now, [&] (const juce::uint8* data, int size, double due) {
                    // The bytes belong to the queue's storage and last only until its next add, so
                    // they are copied into a message at once.
                    leaving.emplace_back (data, size, due);
                    if (! state->gone)
                        state->deliveredLog.push_back ({ leaving.back(), due, true, true });
                }))
                {
                }

            // Logged even when the device has gone: this log tells what the product sent, not what
            // arrived.
            state->sentLog.push_back ({ message, now, false, running });
            if (! state->gone)
            {
                state->deliveredLog.push_back ({ message, now, false, running });
                leaving.push_back (message);
                // Fetched only while the device is present. Once it has gone `call` stays empty,
                // so the messages drained above are used up without reaching anyone.
                call = state->listener;
            }
        }
        if (call)
            for (const auto& m : leaving)
                call (m);
    }

    bool isConnected() const override
    {
        const juce::ScopedLock sl (state->lock);
        return ! state->gone;
    }

    void sendMessageAt (const juce::uint8* data, int numBytes, double dueMs) override
    {
        const juce::ScopedLock sl (state->lock);
        // The queue refuses an empty message, which then leaves no trace in the log either.
        if (queue.add (data, numBytes, dueMs))
            record (data, numBytes, dueMs);
    }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
    {
        const juce::ScopedLock sl (state->lock);
        // A block starting at 1000 ms at 48000 samples per second puts its event at sample 480 at
        // 1010 ms. The lock is held for the whole block, so deliverDue() never sees half of one.
        queue.addBlock (buffer, startMs, samplesPerSecond, [this] (const juce::uint8* data, int size, double due) {
            record (data, size, due);
        });
    }

    void clearAllPendingMessages() override
    {
        const juce::ScopedLock sl (state->lock);
        // Only this port's queue is emptied; sentLog keeps the record that the messages were
        // queued.
        queue.clear();
    }

    void startBackgroundThread() override
    {
        const juce::ScopedLock sl (state->lock);
        // Sends nothing by itself: messages that fell due while stopped leave at the next
        // deliverDue() or sendMessageNow().
        running = true;
    }
    void stopBackgroundThread() override
    {
        const juce::ScopedLock sl (state->lock);
        running = false;
    }
    bool isBackgroundThreadRunning() const override
    {
        const juce::ScopedLock sl (state->lock);
        return running;
    }

    // Under the device's lock.
    PendingMidiQueue& pending() noexcept { return queue; }
    bool isRunning() const noexcept { return running; }

private:
    // Called with the device's lock held. The message's timestamp is its due time in milliseconds,
    // unlike input messages, which carry seconds.
    void record (const juce::uint8* data, int size, double dueMs)
    {
        state->sentLog.push_back ({ juce::MidiMessage (data, size, dueMs), dueMs, true, running });
    }

    std::shared_ptr<VirtualMidiOutputDevice::State> state;
    PendingMidiQueue queue;
    bool running = false;
};

VirtualMidiOutputDevice::VirtualMidiOutputDevice (std::shared_ptr<State> s) : state (std::move (s)) {}

juce::String VirtualMidiOutputDevice::getName() const { return state->name; }

int VirtualMidiOutputDevice::getOpenCount() const
{
    const juce::ScopedLock sl (state->lock);
    return (int) state->ports.size();
}

std::vector<VirtualMidiRecord> VirtualMidiOutputDevice::sent() const
{
    const juce::ScopedLock sl (state->lock);
    // Returns a copy made under the lock, so the caller can walk through it while other threads
    // keep sending.
    return state->sentLog;
}

std::vector<VirtualMidiRecord> VirtualMidiOutputDevice::delivered() const
{
    const juce::ScopedLock sl (state->lock);
    return state->deliveredLog;
}

int VirtualMidiOutputDevice::getPendingCount() const
{
    const juce::ScopedLock sl (state->lock);
    int count = 0;
    // Counts messages not yet due as well as those held back by a stopped port.
    for (auto* port : state->ports)
        count += port->pending().size();
    return count;
}

// Does the work of the background threads for all ports of the device in one step, up to the
// present time.
void VirtualMidiOutputDevice::deliverDue()
{
    std::vector<VirtualMidiRecord> leaving;
    WireListener call;
    {
        const juce::ScopedLock sl (state->lock);
        const double now = Clock::nowMs();

        for (auto* port : state->ports)
        {
            // A stopped port keeps its messages, overdue ones included, until it is started again.
            if (! port->isRunning())
                continue;

            const auto leave = [&leaving] (const juce::uint8* data, int size, double due) {
                leaving.push_back ({ juce::MidiMessage (data, size, due), due, true, true });
            };

            while (port->pending().popDue (now, leave))
            {
            }
        }

        // Each port gave its messages in due order, but one port after the other: 10 and 30 from
        // the first and 20 from the second must become 10, 20, 30. A stable sort keeps equal times
        // in the order the ports were opened, and within a port in queueing order.
        std::stable_sort (leaving.begin(), leaving.end(),
                          [] (const auto& a, const auto& b) { return a.dueMs < b.dueMs; });
        // On a device that has gone, due messages still leave the queues, but they are neither
        // logged nor announced.
        if (state->gone)
            leaving.clear();
        state->deliveredLog.insert (state->deliveredLog.end(), leaving.begin(), leaving.end());
        call = state->listener;
    }

    // Runs without the lock, in the order just logged.
    if (call)
        for (const auto& record : leaving)
            call (record.message);
}

void VirtualMidiOutputDevice::clearLogs()
{
    const juce::ScopedLock sl (state->lock);
    state->sentLog.clear();
    state->deliveredLog.clear();
}

void VirtualMidiOutputDevice::setWireListener (WireListener listener)
{
    const juce::ScopedLock sl (state->lock);
    // A send that copied the previous listener before this point may still call it after this
    // returns.
    state->listener = std::move (listener);
}

void VirtualMidiOutputDevice::vanish()
{
    const juce::ScopedLock sl (state->lock);
    // Ports stay open and still accept messages; isConnected() reports false from here on and
    // nothing more is delivered.
    state->gone = true;
}

void VirtualMidiOutputDevice::useSystemPort (std::function<void (const juce::MidiMessage&)> wire)
{
    const juce::ScopedLock sl (state->lock);
    // Affects only ports opened later. An empty function brings back VirtualOutputPort for the
    // next opening.
    state->systemWire = std::move (wire);
}

namespace
{
    std::unique_ptr<MidiOutputPort> openPortOn (const std::shared_ptr<VirtualMidiOutputDevice::State>& state)
    {
        if (state->systemWire == nullptr)
            return std::make_unique<VirtualOutputPort> (state);

        SystemMidiWire wire;
        wire.send = state->systemWire;
        // Capturing the shared State keeps it alive for as long as the port holds its wire, and
        // lets vanish() show through a system port too.
        wire.connected = [state] {
            const juce::ScopedLock sl (state->lock);
            return ! state->gone;
        };
        return createSystemOutputPort (state->name, std::move (wire));
    }
}

//==============================================================================
// Inputs

class VirtualInputPort;

// Shared by the handle and all ports of one input. The parser belongs to the device, not to a
// port, so bytes advance it even while no port is started.
struct VirtualMidiInputDevice::State
{
    explicit State (const juce::String& n) : name (n), parser (maxSysexBytes) {}

    const juce::String name;

    // Held while a message is delivered, so stop() waits for a callback in
    // progress; recursive, so a callback may stop its own port.
    juce::CriticalSection lock;
    std::vector<VirtualInputPort*> ports;

    // The byte parser, as a driver keeps it between chunks.
    MidiByteParser parser;

    void deliver (const juce::MidiMessage& m);
    void deliverPartial (MidiByteParser::Message sysex, double time);
    void parse (const juce::uint8* data, int numBytes);
};

class VirtualInputPort final : public MidiInputPort
{
public:
    VirtualInputPort (std::shared_ptr<VirtualMidiInputDevice::State> s, MidiInputReceiver& r)
        : state (std::move (s)), receiver (r)
    {
        const juce::ScopedLock sl (state->lock);
        state->ports.push_back (this);
    }

    ~VirtualInputPort() override
    {
        // Waits for a delivery in progress on another thread; once the port is out of the list,
        // its receiver is not called again.
        const juce::ScopedLock sl (state->lock);
        auto& ports = state->ports;
        ports.erase (std::remove (ports.begin(), ports.end(), this), ports.end());
    }

    juce::String getName() const override { return state->name; }
    void start() override
    {
        const juce::ScopedLock sl (state->lock);
        started = true;
    }
    void stop() override
    {
        const juce::ScopedLock sl (state->lock);
        started = false;
    }

    // Under the device's lock.
    bool isStarted() const noexcept { return started; }
    MidiInputReceiver& getReceiver() noexcept { return receiver; }

private:
    std::shared_ptr<VirtualMidiInputDevice::State> state;
    MidiInputReceiver& receiver;
    bool started = false;
};

// Called with the lock held. Started ports hear the message one after another in the order they
// were opened.
void VirtualMidiInputDevice::State::deliver (const juce::MidiMessage& m)
{
    for (auto* port : ports)
        if (port->isStarted())
            port->getReceiver().handleIncomingMidiMessage (port, m);
}

void VirtualMidiInputDevice::State::deliverPartial (MidiByteParser::Message sysex, double time)
{
    for (auto* port : ports)
        if (port->isStarted())
            port->getReceiver().handlePartialSysexMessage (port, sysex.data, sysex.size, time);
}

void VirtualMidiInputDevice::State::parse (const juce::uint8* data, int numBytes)
{
    // One time serves the whole chunk, converted from milliseconds to seconds: 2500 ms becomes
    // 2.5.
    const double time = Clock::nowMs() * 0.001;

    parser.feed (data, numBytes, [this, time] (MidiByteParser::Message m) {
        deliver (juce::MidiMessage (m.data, m.size, time));
    });

    // Looks once the chunk is used up, so a System Exclusive message begun and finished within one
    // chunk is reported only whole.
    if (const auto sysex = parser.pendingSysex())
        deliverPartial (sysex, time);
}

VirtualMidiInputDevice::VirtualMidiInputDevice (std::shared_ptr<State> s) : state (std::move (s)) {}

juce::String VirtualMidiInputDevice::getName() const { return state->name; }

int VirtualMidiInputDevice::getOpenCount() const
{
    const juce::ScopedLock sl (state->lock);
    return (int) state->ports.size();
}

int VirtualMidiInputDevice::getStartedCount() const
{
    const juce::ScopedLock sl (state->lock);
    return (int) std::count_if (state->ports.begin(), state->ports.end(),
                                [] (auto* port) { return port->isStarted(); });
}

void VirtualMidiInputDevice::injectMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (state->lock);
    // Goes round the parser: the message keeps its own timestamp, and an unfinished System
    // Exclusive message stays as it was.
    state->deliver (message);
}

void VirtualMidiInputDevice::injectBytes (const void* data, int numBytes)
{
    if (data == nullptr || numBytes <= 0)
        return;

    const juce::ScopedLock sl (state->lock);
    state->parse (static_cast<const juce::uint8*> (data), numBytes);
}

void VirtualMidiInputDevice::injectSysexInPieces (const void* data, int numBytes, int pieceSize)
{
    if (data == nullptr || numBytes <= 0 || pieceSize <= 0)
        return;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    // Ten bytes in pieces of four go in as 4, 4 and 2. If they form one System Exclusive message,
    // receivers hear of 4 bytes, then 8, then the whole. The lock is taken afresh for each piece,
    // so another thread's bytes may come between two of them.
    for (int offset = 0; offset < numBytes; offset += pieceSize)
        injectBytes (bytes + offset, juce::jmin (pieceSize, numBytes - offset));
}

//==============================================================================
// The device lists

VirtualMidiDevices::VirtualMidiDevices() = default;
VirtualMidiDevices::~VirtualMidiDevices() = default;

namespace
{
    template <typename Device>
    Device& insertDevice (std::vector<std::unique_ptr<Device>>& list, std::unique_ptr<Device> device, int position)
    {
        // Taken before the pointer is moved away. The reference survives growth of the list, since
        // the vector moves pointers and not devices.
        auto& added = *device;
        // A position inside the list inserts before the device there; -1, or the list's size or
        // more, appends.
        const auto at = juce::isPositiveAndBelow (position, (int) list.size()) ? list.begin() + position : list.end();
        list.insert (at, std::move (device));
        return added;
    }

    template <typename Device>
    bool removeDevice (std::vector<std::unique_ptr<Device>>& list, std::vector<std::unique_ptr<Device>>& removed,
                       const juce::String& name)
    {
        const auto found = std::find_if (list.begin(), list.end(), [&name] (const auto& d) { return d->getName() == name; });
        if (found == list.end())
            return false;

        // Kept rather than destroyed, so references handed out earlier stay valid as long as the
        // VirtualMidiDevices object. Of several devices sharing the name, only the first goes.
        removed.push_back (std::move (*found));
        list.erase (found);
        return true;
    }
}

VirtualMidiInputDevice& VirtualMidiDevices::addInput (const juce::String& name, int position)
{
    const juce::ScopedLock sl (lock);
    return insertDevice (inputs, std::make_unique<VirtualMidiInputDevice> (std::make_shared<VirtualMidiInputDevice::State> (name)), position);
}

VirtualMidiOutputDevice& VirtualMidiDevices::addOutput (const juce::String& name, int position)
{
    const juce::ScopedLock sl (lock);
    return insertDevice (outputs, std::make_unique<VirtualMidiOutputDevice> (std::make_shared<VirtualMidiOutputDevice::State> (name)), position);
}

bool VirtualMidiDevices::removeInput (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    return removeDevice (inputs, removedInputs, name);
}

// Takes the device off the list only. Ports open on it still deliver and report being connected
// unless vanish() is called as well.
bool VirtualMidiDevices::removeOutput (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    return removeDevice (outputs, removedOutputs, name);
}

// The index counts the devices listed now, so adding or removing one can shift it; removed devices
// cannot be reached here.
VirtualMidiInputDevice* VirtualMidiDevices::getInput (int index)
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, (int) inputs.size()) ? inputs[(size_t) index].get() : nullptr;
}

VirtualMidiOutputDevice* VirtualMidiDevices::getOutput (int index)
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, (int) outputs.size()) ? outputs[(size_t) index].get() : nullptr;
}

namespace
{
    // Keeps the list's order, so an index found in the names is also the device's index. Callers
    // hold the list lock.
    template <typename Devices>
    juce::StringArray namesOf (const Devices& devices)
    {
        juce::StringArray names;
        for (const auto& device : devices)
            names.add (device->getName());
        return names;
    }
}

juce::StringArray VirtualMidiDevices::getInputNames()
{
    const juce::ScopedLock sl (lock);
    return namesOf (inputs);
}

juce::StringArray VirtualMidiDevices::getOutputNames()
{
    const juce::ScopedLock sl (lock);
    return namesOf (outputs);
}

std::unique_ptr<MidiInputPort> VirtualMidiDevices::openInput (const juce::String& name, int position, MidiInputReceiver& receiver)
{
    const juce::ScopedLock sl (lock);
    // Searched and used under one lock, so the index still fits the list below.
    const int index = findDevice (namesOf (inputs), name, position);
    if (index < 0)
        return {};

    // The port receives the State, not the device, and hears nothing until start().
    return std::make_unique<VirtualInputPort> (inputs[(size_t) index]->state, receiver);
}

std::unique_ptr<MidiOutputPort> VirtualMidiDevices::openOutput (const juce::String& name, int position)
{
    const juce::ScopedLock sl (lock);
    const int index = findDevice (namesOf (outputs), name, position);
    if (index < 0)
        return {};

    return openPortOn (outputs[(size_t) index]->state);
}

//==============================================================================
ScopedVirtualMidiDevices::ScopedVirtualMidiDevices()
    : devices (std::make_shared<VirtualMidiDevices>()),
      previous (MidiDevices::current())
{
    MidiDevices::setCurrent (devices);
}

ScopedVirtualMidiDevices::~ScopedVirtualMidiDevices()
{
    // Puts back whatever was current before, so nested scopes unwind correctly when they end in
    // reverse order.
    MidiDevices::setCurrent (previous);
}
