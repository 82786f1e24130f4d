#pragma once

#include "controller/CableClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

// Mouse events and change-message recording for driving widgets without a
// window: events are built as the framework would hand them to the
// component, and change messages are delivered by hand.
namespace WidgetEvents
{
    inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
    inline const juce::ModifierKeys ctrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

    inline juce::MouseEvent at (juce::Component& c, int x, int y, juce::ModifierKeys mods = left)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> p ((float) x, (float) y);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false);
    }

    // clang-format off
    inline void press (juce::Component& c, int x, int y, juce::ModifierKeys mods = left)    { c.mouseDown (at (c, x, y, mods)); }
    inline void drag (juce::Component& c, int x, int y, juce::ModifierKeys mods = left)     { c.mouseDrag (at (c, x, y, mods)); }
    // A release carries no button of its own, but the keys held stay.
    inline void release (juce::Component& c, int x, int y, juce::ModifierKeys mods = left)  { c.mouseUp (at (c, x, y, mods)); }
    // clang-format on

    inline void wheel (juce::Component& c, float deltaY)
    {
        juce::MouseWheelDetails w {};
        w.deltaY = deltaY;
        c.mouseWheelMove (at (c, 1, 1, {}), w);
    }

    // Records, each time a widget's change message is delivered, what the
    // given reader finds in the widget then (its lastAction, its state ...).
    struct ChangeRecorder : public juce::ChangeListener
    {
        ChangeRecorder (juce::ChangeBroadcaster& b, std::function<int()> readField)
            : broadcaster (b), read (std::move (readField))
        {
            broadcaster.addChangeListener (this);
        }

        ~ChangeRecorder() override { broadcaster.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override { seen.push_back (read()); }

        // Delivers a pending change message, if any, and returns what was
        // seen since the last call.
        std::vector<int> take()
        {
            broadcaster.dispatchPendingMessages();
            auto r = seen;
            seen.clear();
            return r;
        }

        juce::ChangeBroadcaster& broadcaster;
        std::function<int()> read;
        std::vector<int> seen;
    };
}

// What a widget hands on: every argument of each PARAMETER_CHANGE it makes, and
// the items of a popup menu it builds.
namespace WidgetRecords
{
    struct Edit
    {
        int listener, id, value;
        bool toSynth, toHost, notifyHost, updateGui;

        bool operator== (const Edit& o) const
        {
            return std::tie (listener, id, value, toSynth, toHost, notifyHost, updateGui)
                   == std::tie (o.listener, o.id, o.value, o.toSynth, o.toHost, o.notifyHost, o.updateGui);
        }
    };

    inline std::ostream& operator<< (std::ostream& os, const Edit& e)
    {
        return os << "{" << e.listener << ": " << e.id << ", " << e.value << ", " << e.toSynth << e.toHost
                  << e.notifyHost << e.updateGui << "}";
    }

    // A CableListener that logs each edit with its own number, so a test sees
    // the order in which the listeners were called.
    struct EditCable : public CableListener
    {
        EditCable (std::vector<Edit>& l, int n) : log (l), number (n) {}

        void ParValueChanged (int, int) override {}
        void PARAMETER_CHANGE (int id, int value, bool toSynth, bool toHost, bool notifyHost, bool updateGui) override
        {
            log.push_back ({ number, id, value, toSynth, toHost, notifyHost, updateGui });
        }

        std::vector<Edit>& log;
        int number;
    };

    struct MenuItem
    {
        int id;
        juce::String text;
        bool enabled, ticked;
    };

    inline std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
        }
        return items;
    }
}
