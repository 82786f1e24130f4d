/*
 * Builds and runs the on-screen keyboard panel: velocity fader, key pad, two wheels, octave
 * control and player, on a background with a grip strip along the top. The constructor creates the
 * children at unscaled positions, and ScaleMe later passes the current scale to five of them, so
 * they must exist before it is called. Dragging the strip moves the whole panel vertically within
 * limits taken from the shared state. Listeners hear of each move and of the release, so that
 * others can follow the panel.
 */
#include "editor/KeyBrd.h"

#include "EmbeddedImages.h"
#include "controller/MidiCntrState.h"
#include "editor/OctaveKeyClass.h"
#include "editor/PianoPad.h"
#include "editor/VelIndClass.h"
#include "editor/WheelCnt.h"
#include "widgets/KeyPlayClass.h"
#include "widgets/KroResor.h"

const char* const KeyBrd::topSide_png = reinterpret_cast<const char*> (EmbeddedImages::topSide);
const int KeyBrd::topSide_pngSize = EmbeddedImages::topSideSize;
const char* const KeyBrd::wheelShadow_bevel_png = reinterpret_cast<const char*> (EmbeddedImages::wheelShadow_bevel);
const int KeyBrd::wheelShadow_bevel_pngSize = EmbeddedImages::wheelShadow_bevelSize;

namespace
{
    const juce::Colour panelColour (0xFF111214);
    const juce::Colour captionColour (0xFFF0E5E5);
}

KeyBrd::KeyBrd (MidiCntrState& s)
    : topImage (KroResor::imageFromMemory (topSide_png, topSide_pngSize)),
      wheelBevelImage (KroResor::imageFromMemory (wheelShadow_bevel_png, wheelShadow_bevel_pngSize)),
      state (s)
{
    // Promises that paint covers every pixel, which the fillAll with an opaque panelColour does. A
    // translucent colour there would break this.
    setOpaque (true);

    fader = std::make_unique<VelIndClass> (state);
    fader->setPosition (35, 38, 70, 120);
    fader->setValue (state.keyboardVelocity);
    addAndMakeVisible (*fader);

    pad = std::make_unique<PianoPad> (state);
    pad->setPosition (232, 20, 900, 151);
    pad->ScaleMe (scale);
    addAndMakeVisible (*pad);

    pitch = std::make_unique<WheelCnt> (state, 0, 127, 64, true);
    pitch->setPosition (110, 45, 31, 112);
    addAndMakeVisible (*pitch);

    modulation = std::make_unique<WheelCnt> (state, 0, 127, 0, false);
    modulation->setPosition (170, 45, 31, 112);
    addAndMakeVisible (*modulation);

    octave = std::make_unique<OctaveKeyClass> (state, PianoPad::keyCount);
    octave->ScaleMe (0.5f * scale, 55, 37, (int) (269.0f * scale), 16);
    // The state counts octaves and the control takes keys, 12 to an octave: octave 2 becomes 24.
    octave->PutValue (state.keyboardOctave * 12);
    addAndMakeVisible (*octave);

    player = std::make_unique<KeyPlayClass> (state);
    player->setBounds (400, 4, 200, 12);
    player->backgroundColour = 0x000A0A0A;
    player->textColour = 0xFFFFFFFF;
    player->fontHeight = 10.0f;
    addAndMakeVisible (*player);
}

KeyBrd::~KeyBrd()
{
    // Children go in reverse order of creation, while the panel they belong to is still whole.
    player.reset();
    octave.reset();
    modulation.reset();
    pitch.reset();
    pad.reset();
    fader.reset();
}

void KeyBrd::ScaleMe (float s, int x, int y, int width, int height)
{
    // A scale of 0 or below (a damaged settings file) would leave nothing to
    // click and divide the keys' velocity heights by zero; it is refused.
    if (s > 0.0f && s <= 1.0f)
        scale = s;

    // y is used as given, in real pixels, whereas x and height are design units multiplied by the
    // scale.
    setBounds ((int) ((float) x * scale), y, juce::jmax (0, (int) ((float) width * s)), (int) ((float) height * scale));

    octave->ScaleMe (0.7f * scale, 55, 37, 269, 16);
    pitch->ScaleMe (scale);
    modulation->ScaleMe (scale);
    pad->ScaleMe (scale);
    fader->ScaleMe (scale);
    toFront (false);
}

void KeyBrd::addListener (KeyBrdListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    // Registering the same listener twice has no effect, so each is called once per event.
    listeners.addIfNotAlreadyThere (listener);
}

void KeyBrd::removeListener (KeyBrdListener* listener)
{
    // Removal counts from the next round of callbacks, as a running round works on its own copy of
    // the list.
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    toFront (false);
    dragging = false;
    // Only a press on the top strip starts a drag; a press lower down just brings the panel to the
    // front.
    if ((float) e.y < (float) stripHeight * scale)
    {
        dragStartY = e.y;
        dragging = true;
    }
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    // Reaching the right margin ends the drag for good: moving back does not resume it, and
    // mouseUp then reports nothing.
    if (e.x > getWidth() - stripRightMargin)
    {
        dragging = false;
        return;
    }

    if (! dragging)
        return;

    // e.y is relative to the panel, which moves along with the mouse, so the offset is added to
    // the current top. With the top at 300, a grab at 5 and the mouse now at 12, the new top is
    // 307.
    int top = getY() + (e.y - dragStartY);
    // The lower limit is applied first and the toolbar's height second, so the toolbar wins if the
    // two ever cross.
    top = juce::jmin (top, (int) ((float) state.Piano_Top() * scale));
    top = juce::jmax (top, state.TBar_Height());
    setTopLeftPosition (0, top);

    // The list is copied under the lock and called without it, so a listener may add or remove
    // listeners from its callback. Calls run from the last registered to the first.
    juce::Array<KeyBrdListener*> toCall;
    {
        const juce::ScopedLock sl (listenerLock);
        toCall = listeners;
    }
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->KeyBrd_mouseDrag (0, top);
}

void KeyBrd::mouseUp (const juce::MouseEvent&)
{
    // A press on the strip counts even without movement. The flag stays set here and is cleared by
    // the next mouseDown.
    if (! dragging)
        return;

    juce::Array<KeyBrdListener*> toCall;
    {
        const juce::ScopedLock sl (listenerLock);
        toCall = listeners;
    }
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->KeyBrd_mouseUp();
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // Combines the strip height tested in mouseDown with the right margin tested in mouseDrag, so
    // the resize cursor shows only where a drag can go on.
    const bool onStrip = (float) e.y < (float) stripHeight * scale && e.x < getWidth() - stripRightMargin;
    setMouseCursor (onStrip ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    auto scaled = [s] (int v) { return (int) ((float) v * s); };

    g.fillAll (panelColour);
    // Images are drawn with the current colour's opacity, so an opaque colour is set before them.
    g.setColour (juce::Colours::black);

    g.drawImage (topImage, 0, 0, getWidth(), scaled (stripHeight), 0, 0, topImage.getWidth(), topImage.getHeight());

    // Each bevel starts 1 unit left of its wheel (110 and 170 in the constructor) and 2 above it,
    // and is larger, so it surrounds the wheel. Move them together.
    for (const int x : { 109, 169 })
        g.drawImage (wheelBevelImage, scaled (x), scaled (43), scaled (43), scaled (116),
                     0, 0, wheelBevelImage.getWidth(), wheelBevelImage.getHeight());

    g.setColour (captionColour);
    g.setFont (juce::Font ("Arial", 12.0f * s, juce::Font::plain));
    g.drawText (caption, scaled (20), 0, scaled (200), scaled (stripHeight), juce::Justification::centredLeft, true);
}
