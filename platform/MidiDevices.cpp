#include "MidiDevices.h"

#include "Clock.h"
#include "PendingMidiQueue.h"
#include "SequencerInput.h"
#include "SystemMidiWire.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <mutex>

namespace
{
    // Guards currentDevices, so two first calls at the same moment cannot create two device sets.
    std::mutex currentMutex;
    std::shared_ptr<MidiDevices> currentDevices;

    juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;
        for (const auto& info : devices)
            names.add (info.name);
        return names;
    }

#if ! defined(__linux__)
    class SystemInputPort final : public MidiInputPort,
                                  private juce::MidiInputCallback
    {
    public:
        explicit SystemInputPort (MidiInputReceiver& r) : receiver (r) {}

        ~SystemInputPort() override
        {
            stop();
            input.reset();
        }

        bool open (const juce::String& identifier)
        {
            input = juce::MidiInput::openDevice (identifier, this);
            return input != nullptr;
        }

        // clang-format off
        juce::String getName() const override  { return input->getName(); }
        void start() override                   { input->start(); }
        void stop() override                    { if (input != nullptr) input->stop(); }
        // clang-format on

    private:
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            receiver.handleIncomingMidiMessage (this, message);
        }

        void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int numBytesSoFar, double timestamp) override
        {
            receiver.handlePartialSysexMessage (this, data, numBytesSoFar, timestamp);
        }

        MidiInputReceiver& receiver;
        std::unique_ptr<juce::MidiInput> input;
    };
#endif

    // Timed delivery of our own over juce::MidiOutput::sendMessageNow, on the
    // Clock's time base: stopping the thread holds pending messages back
    // instead of dropping them.
    //
    // JUCE's ALSA output encodes each call on its own and resets its encoder
    // afterwards, so a message cut over two calls never reaches the device:
    // every message goes to the wire in one call. wireLock is held from
    // taking the due messages until they are on the wire, by the background
    // thread and by sendMessageNow alike, so a message sent now follows
    // everything that was due before it and nothing lands inside it. The
    // queue's own lock is only held to take messages out, so the audio thread
    // never waits for the wire.
    class SystemOutputPort final : public MidiOutputPort,
                                   private juce::Thread
    {
    public:
        explicit SystemOutputPort (std::unique_ptr<juce::MidiOutput> o)
            : SystemOutputPort (std::shared_ptr<juce::MidiOutput> (std::move (o))) {}

        SystemOutputPort (const juce::String& n, SystemMidiWire w)
            : juce::Thread ("Tessaline MIDI out"), name (n), wire (std::move (w)), queue (pendingCapacity) {}

        // The thread has to end here: run() uses the queue, the locks and the output, which are
        // destroyed straight after this body.
        ~SystemOutputPort() override
        {
            stopBackgroundThread();
        }

        juce::String getName() const override { return name; }

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            const juce::ScopedLock wl (wireLock);

            juce::Array<juce::MidiMessage> due;
            if (isThreadRunning())
                takeDue (due);

            for (const auto& m : due)
                wire.send (m);
            wire.send (message);
        }

        void sendMessageAt (const juce::uint8* data, int numBytes, double dueMs) override
        {
            {
                const juce::ScopedLock sl (lock);
                queue.add (data, numBytes, dueMs);
            }
            // Matters when the new message is due before the one the thread is sleeping for;
            // without it the message could leave up to about 100 ms late.
            wake.signal();
        }

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
        {
            {
                const juce::ScopedLock sl (lock);
                queue.addBlock (buffer, startMs, samplesPerSecond, [] (const juce::uint8*, int, double) {});
            }
            wake.signal();
        }

        void clearAllPendingMessages() override
        {
            // Reaches queued messages only; those run() has already moved to leaving are still
            // sent.
            const juce::ScopedLock sl (lock);
            queue.clear();
        }

        bool isConnected() const override { return wire.connected == nullptr || wire.connected(); }

        void startBackgroundThread() override { startThread (juce::Thread::Priority::high); }
        bool isBackgroundThreadRunning() const override { return isThreadRunning(); }

        void stopBackgroundThread() override
        {
            // The flag is set before the signal, so the woken thread finds it and leaves its loop.
            // The loop sleeps on wake, and without the signal it could sleep out its wait of up to
            // 100 ms first.
            signalThreadShouldExit();
            wake.signal();
            stopThread (5000);
        }

    private:
        explicit SystemOutputPort (const std::shared_ptr<juce::MidiOutput>& output)
            : SystemOutputPort (output->getName(), wireOf (output)) {}

        static SystemMidiWire wireOf (const std::shared_ptr<juce::MidiOutput>& output)
        {
            const auto identifier = output->getIdentifier();

            SystemMidiWire w;
            w.send = [output] (const juce::MidiMessage& m) { output->sendMessageNow (m); };
            // The system takes a vanished device's port out of its list; a
            // device plugged in again is another port.
            w.connected = [identifier] {
                for (const auto& device : juce::MidiOutput::getAvailableDevices())
                    if (device.identifier == identifier)
                        return true;
                return false;
            };
            return w;
        }

        // Takes every message due by now, in due order; the caller holds wireLock.
        double takeDue (juce::Array<juce::MidiMessage>& into)
        {
            const juce::ScopedLock sl (lock);
            const double now = Clock::nowMs();

            const auto take = [&into] (const juce::uint8* data, int size, double due) {
                into.add (juce::MidiMessage (data, size, due));
            };

            while (queue.popDue (now, take))
            {
            }

            return juce::jlimit (1.0, 100.0, queue.nextDueMs() - now);
        }

        void run() override
        {
            while (! threadShouldExit())
            {
                double waitMs = 100.0;

                // Sent from this thread, so once stopThread has returned no
                // timed message can slip onto the wire.
                {
                    const juce::ScopedLock wl (wireLock);
                    waitMs = takeDue (leaving);
                    for (const auto& message : leaving)
                        wire.send (message);
                }
                leaving.clearQuick();

                wake.wait ((int) std::ceil (waitMs));
            }
        }

        const juce::String name;
        const SystemMidiWire wire;
        juce::CriticalSection lock;       // the queue
        juce::CriticalSection wireLock;   // one writer on the device at a time; taken before lock
        PendingMidiQueue queue;
        juce::Array<juce::MidiMessage> leaving;   // background thread only
        juce::WaitableEvent wake;
    };

    class SystemMidiDevices final : public MidiDevices
    {
    public:
        juce::StringArray getInputNames() override { return namesOf (juce::MidiInput::getAvailableDevices()); }
        juce::StringArray getOutputNames() override { return namesOf (juce::MidiOutput::getAvailableDevices()); }

        std::unique_ptr<MidiInputPort> openInput (const juce::String& name, int position, MidiInputReceiver& receiver) override
        {
            const auto devices = juce::MidiInput::getAvailableDevices();
            const int index = findDevice (namesOf (devices), name, position);
            if (index < 0)
                return {};

#if defined(__linux__)
            return openSequencerInput (devices.getReference (index), receiver);
#else
            auto port = std::make_unique<SystemInputPort> (receiver);
            if (! port->open (devices.getReference (index).identifier))
                return {};

            return port;
#endif
        }

        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name, int position) override
        {
            const auto devices = juce::MidiOutput::getAvailableDevices();
            const int index = findDevice (namesOf (devices), name, position);
            if (index < 0)
                return {};

            auto output = juce::MidiOutput::openDevice (devices.getReference (index).identifier);
            if (output == nullptr)
                return {};

            return std::make_unique<SystemOutputPort> (std::move (output));
        }
    };
}

int MidiDevices::findDevice (const juce::StringArray& names, const juce::String& name, int position)
{
    if (name.isEmpty())
        return -1;

    if (juce::isPositiveAndBelow (position, names.size()) && names[position] == name)
        return position;

    return names.indexOf (name);
}

std::shared_ptr<MidiDevices> MidiDevices::current()
{
    const std::lock_guard<std::mutex> guard (currentMutex);

    // True on first use and again after setCurrent (nullptr).
    if (currentDevices == nullptr)
        currentDevices = createSystemDevices();

    // The caller gets its own reference, which keeps this set alive even if setCurrent() replaces
    // it meanwhile.
    return currentDevices;
}

void MidiDevices::setCurrent (std::shared_ptr<MidiDevices> devices)
{
    const std::lock_guard<std::mutex> guard (currentMutex);
    currentDevices = std::move (devices);
}

std::shared_ptr<MidiDevices> MidiDevices::createSystemDevices()
{
    return std::make_shared<SystemMidiDevices>();
}

std::unique_ptr<MidiOutputPort> createSystemOutputPort (const juce::String& name, SystemMidiWire wire)
{
    return std::make_unique<SystemOutputPort> (name, std::move (wire));
}
