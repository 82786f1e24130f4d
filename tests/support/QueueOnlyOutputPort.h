#pragma once

#include "platform/MidiDevices.h"
#include "platform/PendingMidiQueue.h"

// An output that keeps its timed messages in the same fixed queue as the
// system's port, records nothing and lets them go unseen once it is half full,
// so a test can count the allocations of the sends around it.
class QueueOnlyOutputPort : public MidiOutputPort
{
public:
    explicit QueueOnlyOutputPort (juce::String portName = "ZEZ2 Out") : name (std::move (portName)) {}

    juce::String getName() const override { return name; }
    void sendMessageNow (const juce::MidiMessage&) override {}

    void sendMessageAt (const juce::uint8* data, int numBytes, double dueMs) override
    {
        const juce::ScopedLock sl (lock);
        makeRoom();
        queue.add (data, numBytes, dueMs);
    }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double rate) override
    {
        const juce::ScopedLock sl (lock);
        makeRoom();
        queue.addBlock (buffer, startMs, rate, [] (const juce::uint8*, int, double) {});
    }

    // clang-format off
    void clearAllPendingMessages() override   { const juce::ScopedLock sl (lock); queue.clear(); }
    void startBackgroundThread() override     {}
    void stopBackgroundThread() override      {}
    // clang-format on
    bool isBackgroundThreadRunning() const override { return true; }

    int pendingCount() const
    {
        const juce::ScopedLock sl (lock);
        return queue.size();
    }

private:
    void makeRoom()
    {
        if (queue.size() > pendingCapacity / 2)
            queue.clear();
    }

    const juce::String name;
    juce::CriticalSection lock;
    PendingMidiQueue queue { pendingCapacity };
};
