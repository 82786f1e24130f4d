#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The listener list of the kit's widgets: plain pointers, each added once under
// a lock, never removed (a listener outlives the widget it listens to), and
// told from the last registered to the first without the lock.
template <typename Listener>
class KroListenerList
{
public:
    void add (Listener* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    int size() const noexcept { return listeners.size(); }

    // Calls `call` on each listener, last registered first. A listener may
    // delete the widget (a close button's window goes with it): the walk stops
    // then, and touches neither the widget nor its list again.
    template <typename Call>
    void callLastFirst (juce::Component& widget, Call&& call)
    {
        juce::Component::SafePointer<juce::Component> alive (&widget);

        for (int i = listeners.size(); --i >= 0;)
        {
            call (*listeners.getUnchecked (i));

            if (alive == nullptr)
                return;
        }
    }

private:
    juce::Array<Listener*> listeners;
    juce::CriticalSection lock;
};
