#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <vector>

// The message-thread hop: carries (parameter index, value) pairs from the MIDI
// input thread, the audio thread and the host's threads to the processor on
// the message thread. Producers append under hopLock and send a change
// message; the framework delivers one change callback for any number of them,
// and the consumer takes every pending pair in the order they were handed over.
//
// The arrays keep their capacity across hand-overs (the consumer swaps in a
// spare of the same size), so handing a pair over from the audio or MIDI thread
// does not allocate in steady state. It has no view of its own, so the
// controller state runs without a display.
class HandlerComp : public juce::ChangeBroadcaster
{
public:
    static constexpr size_t reservedPairs = 4096;

    HandlerComp();
    ~HandlerComp() override;

    // Any thread.
    void Send_ParamInt (int id, int value);

    // Message thread: calls fn (id, value) for every pair handed over so far,
    // in order. Pairs handed over while fn runs wait for the next call.
    template <typename Fn>
    void takePairs (Fn&& fn)
    {
        std::vector<int> ids, values;
        ids.swap (spareIds);
        values.swap (spareValues);

        {
            const juce::ScopedLock sl (hopLock);
            ids.swap (pendingIds);
            values.swap (pendingValues);
        }

        for (size_t k = 0; k < ids.size() && k < values.size(); ++k)
            fn (ids[k], values[k]);

        ids.clear();
        values.clear();

        // A nested call (fn running a modal loop) may have left its own spare;
        // keep whichever holds more.
        if (spareIds.capacity() < ids.capacity())      spareIds.swap (ids);
        if (spareValues.capacity() < values.capacity()) spareValues.swap (values);
    }

    int numPending() const;

    std::vector<int> pendingIds;
    std::vector<int> pendingValues;
    juce::CriticalSection hopLock;

private:
    std::vector<int> spareIds, spareValues;

    JUCE_DECLARE_NON_COPYABLE (HandlerComp)
};
