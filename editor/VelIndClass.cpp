/*
 * Draws the velocity fader and turns drags on it into the keys' velocity. A press only decides
 * whether the fader is grabbed; the drags that follow go through setValue, which writes the value
 * both here and into the controller state, where the piano keys read it at each press. Paint works
 * from the local value and the scale alone.
 */
#include "editor/VelIndClass.h"

#include "EmbeddedImages.h"
#include "controller/MidiCntrState.h"
#include "widgets/KroResor.h"

const char* const VelIndClass::lab_png = reinterpret_cast<const char*> (EmbeddedImages::lab);
const int VelIndClass::lab_pngSize = EmbeddedImages::labSize;

namespace
{
    const juce::Colour trackColour (0x66374C53);
    const juce::Colour unlitColour (0xFF101010);
    const juce::Colour outlineColour (0xFF4D5051);
    const juce::Colour valueColour (0xFF76BDD2);

    // Presses right of the track, on the value and the title, move nothing.
    constexpr float trackGrabWidth = 40.0f;
}

VelIndClass::VelIndClass (MidiCntrState& s)
    : labelImage (KroResor::imageFromMemory (lab_png, lab_pngSize)),
      state (s)
{
    setSize (70, 118);
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::setPosition (int x, int y, int width, int height)
{
    unscaledX = x;
    unscaledY = y;
    unscaledWidth = width;
    unscaledHeight = height;
}

void VelIndClass::ScaleMe (float s)
{
    scale = s;
    setBounds ((int) ((float) unscaledX * s), (int) ((float) unscaledY * s),
               (int) ((float) unscaledWidth * s), (int) ((float) unscaledHeight * s));
}

void VelIndClass::setValue (int v)
{
    // Clamping comes before the comparison, so a drag that goes on past either end counts as no
    // change and causes no further repaint. JUCE keeps sending drag events outside the component,
    // so e.y = -10 arrives here as 137 and becomes 127.
    v = juce::jlimit (0, 127, v);
    if (v == value)
        return;

    value = v;
    state.keyboardVelocity = v;

    const float s = scale;
    // The area covers the track and the value box, both of which start at 16; the title above them
    // never changes and is left alone.
    repaint (0, (int) (16.0f * s), (int) (60.0f * s), (int) (102.0f * s));
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // The limit grows with the scale: 40 pixels at scale 1, 60 at 1.5.
    dragging = (float) e.x < trackGrabWidth * scale;
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setValue (127 - e.y);
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    auto scaled = [s] (int v) { return (int) ((float) v * s); };

    // JUCE draws images with the opacity of the current colour, so an opaque one is set first.
    g.setColour (juce::Colours::black);
    g.drawImage (labelImage, scaled (26), scaled (16), scaled (27), scaled (13),
                 0, 0, labelImage.getWidth(), labelImage.getHeight());

    const float top = 16.0f * s, width = 15.0f * s, height = 103.0f * s, corner = 3.0f * s;

    g.setColour (trackColour);
    g.fillRoundedRectangle (0.0f, top, width, height, corner);

    // The unlit part hangs from the top, so the lit part grows from the bottom.
    g.setColour (unlitColour);
    // At scale 1 and value 64 the dark part is 63 x 103 / 127, about 51 high; at 127 it vanishes
    // and at 0 it covers the whole track.
    g.fillRoundedRectangle (0.0f, top, width, (float) (127 - value) * (height / 127.0f), corner);

    g.setColour (outlineColour);
    g.drawRoundedRectangle (0.0f, top, width, height, corner, 1.6f * s);

    g.setColour (valueColour);
    g.setFont (juce::Font ("Arial", 11.0f * s, juce::Font::plain));
    g.drawText (juce::String (value), scaled (26), scaled (16), scaled (25), scaled (13),
                juce::Justification::centred, true);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 10.0f * s, juce::Font::plain));
    g.drawText ("Note Velocity", 0, 0, scaled (80), scaled (13), juce::Justification::centredLeft, true);
}
