#pragma once

#include <juce_core/juce_core.h>

// The processor's side of the controller state: every edit a view makes leaves
// through PARAMETER_CHANGE, and every value the controller state changes on its
// own comes back through ParValueChanged. Called on the message thread only.
class CableListener
{
public:
    virtual ~CableListener() = default;

    // A value the controller state changed itself; the listener reports it to
    // the host as automation.
    virtual void ParValueChanged (int id, int value) = 0;

    // An edit made in a view. With notifyHost the view has stored the value
    // already; otherwise the listener stores it. toHost has no effect.
    virtual void PARAMETER_CHANGE (int id, int value, bool toSynth, bool toHost,
                                   bool notifyHost, bool updateGui) = 0;
};

// The list of CableListeners. It is complete once the processor is built, so
// the lock guards additions only and a notification pass walks it without one.
class CableClass
{
public:
    void addListener (CableListener* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    // Calls fn on every listener, the last added first.
    template <typename Fn>
    void callListeners (Fn&& fn) const
    {
        for (int i = listeners.size(); --i >= 0;)
            if (auto* l = listeners.getUnchecked (i))
                fn (*l);
    }

    int size() const noexcept { return listeners.size(); }

    juce::Array<CableListener*> listeners;
    juce::CriticalSection lock;
};

// The views' side of the controller state (the root view implements it).
class stateListener
{
public:
    virtual ~stateListener() = default;

    // Message thread, when codes wait in the GUI queue (at once for a code
    // posted on the message thread, from the controller state's timer for
    // the others): only schedule a drain and return.
    virtual void update_GUI_asyn() = 0;

    // Message thread: one code, while the queue is drained.
    virtual void update_GUI_norm (unsigned int code) = 0;

    // Message thread, at the end of a drain after codes were lost to a full
    // queue: show every value from the controller state again, so that no
    // control keeps showing a value a lost code would have changed.
    virtual void refreshAll() = 0;
};
