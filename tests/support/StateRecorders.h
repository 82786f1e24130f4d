#pragma once

#include "controller/CableClass.h"
#include "controller/MidiCntrState.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// A view standing in for the root view: counts the "codes are waiting" calls
// and the refreshes, and keeps every code it is handed when it drains.
class RecordingView : public stateListener
{
public:
    void update_GUI_asyn() override { ++asyncCalls; }
    void update_GUI_norm (unsigned int code) override
    {
        codes.push_back (code);
        if (onCode)
            onCode (code);
    }

    void refreshAll() override { ++refreshes; }

    // Drains the controller state's queue and returns what this drain took.
    std::vector<juce::uint32> drain (MidiCntrState& state)
    {
        codes.clear();
        state.drainGuiQueue (*this);
        return codes;
    }

    std::atomic<int> asyncCalls { 0 };
    int refreshes = 0;
    std::vector<juce::uint32> codes;
    std::function<void (juce::uint32)> onCode;
};

// The processor's side of the controller state, recording what reaches it.
class RecordingCable : public CableListener
{
public:
    using Pair = std::pair<int, int>;

    void ParValueChanged (int id, int value) override
    {
        const std::lock_guard<std::mutex> g (mutex);
        reported.emplace_back (id, value);
    }

    void PARAMETER_CHANGE (int id, int value, bool, bool, bool, bool) override
    {
        const std::lock_guard<std::mutex> g (mutex);
        edits.emplace_back (id, value);
    }

    std::vector<Pair> takeReported()
    {
        const std::lock_guard<std::mutex> g (mutex);
        auto r = std::move (reported);
        reported.clear();
        return r;
    }

    std::mutex mutex;
    std::vector<Pair> reported;
    std::vector<Pair> edits;
};
