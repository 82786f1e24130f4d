#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    inline void press (juce::Component& c, float x, float y)    { c.mouseDown (at (c, x, y)); }
    inline void drag (juce::Component& c, float x, float y)     { c.mouseDrag (at (c, x, y)); }
    inline void release (juce::Component& c, float x, float y)  { c.mouseUp (at (c, x, y, {})); }

    // Positive deltaY turns the wheel up.
    inline void wheel (juce::Component& c, float x, float y, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        c.mouseWheelMove (at (c, x, y, {}), details);
    }
}
