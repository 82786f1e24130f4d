#pragma once

#include "controller/MidiCntrState.h"
#include "platform/VirtualMidiDevices.h"
#include "sequencer/SeqClass.h"
#include "support/TempSettingsFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <ostream>
#include <vector>

// Mouse and wheel events for a track view at any point, made without a
// window: the test calls the view's handlers with them directly.
namespace TrackEvents
{
    inline juce::MouseEvent at (juce::Component& c, float x, float y,
                                juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> pos { x, y };
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, pos, now, 1, false);
    }

    // clang-format off
    inline void press (juce::Component& c, float x, float y)    { c.mouseDown (at (c, x, y)); }
    inline void drag (juce::Component& c, float x, float y)     { c.mouseDrag (at (c, x, y)); }
    inline void release (juce::Component& c, float x, float y)  { c.mouseUp (at (c, x, y, {})); }
    // clang-format on

    // Positive deltaY turns the wheel up.
    inline void wheel (juce::Component& c, float x, float y, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        c.mouseWheelMove (at (c, x, y, {}), details);
    }

    // At scale 1 in the overview a value v lies under y = 148 - v, and step s
    // is centred at x = 32 s + 16.
    constexpr float stepX (int s) { return 32.0f * (float) s + 16.0f; }
    constexpr float valueY (int v) { return 148.0f - (float) v; }
    constexpr float belowStrip = 60.0f;
    constexpr float inStrip = 8.0f;
}

// A controller state in a fresh settings folder, with no MIDI devices.
struct ControllerState
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    ScopedVirtualMidiDevices devices;
    MidiCntrState state;
};

struct TrackReport
{
    int track, code, index, value;

    bool operator== (const TrackReport& o) const
    {
        return track == o.track && code == o.code && index == o.index && value == o.value;
    }
};

inline std::ostream& operator<< (std::ostream& os, const TrackReport& r)
{
    return os << "{" << r.track << ", " << r.code << ", " << r.index << ", " << r.value << "}";
}

class RecordingTrackListener : public seqCListener
{
public:
    void SeqC_Action (int track, int code, int index, int value) override
    {
        reports.push_back ({ track, code, index, value });
    }

    std::vector<TrackReport> take()
    {
        auto r = std::move (reports);
        reports.clear();
        return r;
    }

    std::vector<TrackReport> reports;
};

inline juce::Array<juce::uint8> stepBytes (std::initializer_list<int> values)
{
    juce::Array<juce::uint8> a;
    for (int v : values)
        a.add ((juce::uint8) v);
    return a;
}
