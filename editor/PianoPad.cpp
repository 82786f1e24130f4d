/*
 * Plays the on-screen piano with the mouse. The overlay lies over the keys and takes the events:
 * it finds the key under the pointer, and that key sends its note through the controller state and
 * starts a timer that later brings its image into line. The keys know nothing of each other; a
 * glide is the overlay's work. The pad shares one scale with its keys and sets every position in
 * ScaleMe, so setPosition has to come first. Until ScaleMe has run, the overlay's key count is 0
 * and no press finds a key.
 */
#include "editor/PianoPad.h"

#include "controller/MidiCntrState.h"

namespace
{
    constexpr int whiteWidth = 25, whiteHeight = 152;
    constexpr int blackWidth = 16, blackHeight = 100;
    constexpr int whiteSilentTop = 52;   // a white key's top plays the softest velocity
    constexpr int softest = 5;
}

//==============================================================================
PianoKey::PianoKey (MidiCntrState& s, int offset, int k)
    : kind (k), noteOffset (offset), state (s)
{
    // JUCE paints nothing behind an opaque component, so paint has to cover the whole key.
    setOpaque (true);
}

PianoKey::~PianoKey() = default;

void PianoKey::setKPosition (int x, int y, int width, int height)
{
    posX = (float) x;
    posY = (float) y;
    posWidth = (float) width;
    posHeight = (float) height;
    setBounds (x, y, width, height);
}

int PianoKey::currentNote() const
{
    return state.keyboardOctave * 12 + noteOffset;
}

// Dividing by the scale turns the click into unscaled key units, so the same spot gives the same
// velocity at any size. On a white key, height 102 gives (102 - 52) x 1.27 = 63 and the bottom
// edge, 152, gives 127. On a black key height 50 gives 63, and anything below 100 counts as full
// velocity.
int PianoKey::GetVelocity (int y) const
{
    if (scale <= 0.0f)
        return -1;

    const int h = (int) ((float) y / scale);
    if (h > whiteHeight)
        return -1;

    int r;
    if (kind == white)
        r = juce::jmax (0, h - whiteSilentTop);
    else
        r = h <= blackHeight ? h : 127;

    return juce::jlimit (softest, 127, (int) (r * 1.27));
}

void PianoKey::NoteON (int y)
{
    // A key already down ignores further calls, so the first drag event over the pressed key does
    // not strike it twice.
    if (down)
        return;

    int v = state.keyboardVelocity;
    if (v <= softest)
    {
        v = GetVelocity (y);
        if (v < 0)
            return;
    }
    velocity = v;

    const int note = currentNote();
    // At octave 6 the key with offset 55 plays 127, the last MIDI note; the keys above it stay
    // silent and are not marked down.
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    state.Send_NoteOn_Message (state.synthChannel, note, v, true, false);
    down = true;
    // Press and release share one timer, and starting it again replaces the pending delay. A
    // release 10 ms after the press therefore leads to one callback, which finds the image already
    // right and repaints nothing.
    startTimer (noteOnDelayMs);
}

void PianoKey::NoteOFF()
{
    if (! down)
        return;

    velocity = 0;
    const int note = currentNote();
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    state.Send_NoteOff_Message (state.synthChannel, note, true, false);
    down = false;
    startTimer (noteOffDelayMs);
}

void PianoKey::timerCallback()
{
    // A JUCE timer repeats until stopped; this makes it fire once.
    stopTimer();
    if (down != paintedDown)
        repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    if (kind == white)
        state.resources.Paint_Key_White (g, scale, down);
    else
        state.resources.Paint_Key_Black (g, scale, down);
    paintedDown = down;
}

//==============================================================================
KeyOverlay::KeyOverlay() = default;
KeyOverlay::~KeyOverlay() = default;

// Both searches keep the last key that starts at or left of x, so they need the starts to rise
// with the key index, which ScaleMe's layout gives. At scale 1, x = 30 is the black key 1 (15 up
// to 33) at y = 50, but the white key 2 (from 25) at y = 120.
int KeyOverlay::getKey (int x, int y) const
{
    if (keyCount < 2 || keys.size() < 2)
        return -1;

    const int n = juce::jmin (keyCount, keys.size());

    // Above the black keys' bottom the black keys and the narrowed upper
    // parts of the white keys meet; below it only the white keys count.
    if ((float) y < keys[1]->posHeight)
    {
        int result = 0;
        for (int k = 0; k < n; ++k)
            if (keys[k]->upperLeft <= (float) x)
                result = k;
        return result;
    }

    int result = -1;
    for (int k = 0; k < n; ++k)
        if (keys[k]->kind == PianoKey::white && keys[k]->posX <= (float) x)
            result = k;
    return result;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    // The overlay and the keys all have their top at 0 in the pad, so e.y needs no conversion for
    // the key.
    const int k = getKey (e.x, e.y);
    if (isKey (k))
        keys[k]->NoteON (e.y);
}

// Traced from key 0 to key 2: the press sounds key 0, and the first drag event there only records
// it in glideKey. The first event over key 2 releases key 0 and sets glideKey back to -1; the next
// one plays key 2.
void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const int k = getKey (e.x, e.y);
    if (! isKey (k) || k == glideKey)
        return;

    // A glissando lets the old key go on the first event over a new key and
    // plays the new one at the next.
    if (glideKey < 0)
    {
        glideKey = k;
        keys[k]->NoteON (e.y);
    }
    else
    {
        if (isKey (glideKey))
            keys[glideKey]->NoteOFF();
        glideKey = -1;
    }
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    for (auto* k : keys)
        k->NoteOFF();
}

//==============================================================================
PianoPad::PianoPad (MidiCntrState& s)
    : state (s)
{
    setOpaque (true);

    for (size_t i = 0; i < keyKind.size(); ++i)
    {
        keyKind[i] = kindPattern[i % 12];
        blackOffset[i] = offsetPattern[i % 12];
    }

    // The overlay is added before the keys and so starts beneath them; ScaleMe brings it to the
    // front.
    addAndMakeVisible (overlay);
    overlay.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    for (int k = 0; k < keyCount; ++k)
    {
        auto* key = keys.add (new PianoKey (state, k, keyKind[(size_t) k]));
        addAndMakeVisible (key);
        overlay.keys.add (key);
    }
}

PianoPad::~PianoPad()
{
    // The keys go before the overlay that lists them.
    overlay.keys.clear();
    keys.clear();
}

void PianoPad::setPosition (int x, int y, int width, int height)
{
    padX = (float) x;
    padY = (float) y;
    padWidth = (float) width;
    padHeight = (float) height;
    setBounds (x, y, width, height);
}

void PianoPad::ScaleMe (float s)
{
    scale = s;
    const int a = (int) (whiteWidth * s);
    // The width comes from whole white keys and not from padWidth, so rounding leaves no gap at
    // the right: at scale 1.5 a key is 37 wide and the pad 38 x 37 = 1406.
    setBounds ((int) (padX * s), (int) (padY * s), whiteKeyCount * a, (int) (padHeight * s));

    for (auto* key : keys)
        key->scale = s;

    int n = 0;
    for (int k = 0; k < keyCount; ++k)
    {
        if (keyKind[(size_t) k] != PianoKey::white)
            continue;
        auto& key = *keys[k];
        key.setKPosition (n++ * a, 0, a, (int) (whiteHeight * s));
        key.upperLeft = key.posX;
    }

    // The black keys need a second pass: each one overwrites the upperLeft that the first pass
    // gave the white key after it, and has to be raised above the white keys. At scale 1 key 13
    // stands at 7 x 25 + 15 = 190, and key 14 starts at 190 + 16 + 2 = 208 in the upper part.
    for (int k = 0; k < keyCount; ++k)
    {
        if (keyKind[(size_t) k] != PianoKey::black)
            continue;
        auto& key = *keys[k];
        key.setKPosition ((int) ((float) ((k / 12) * 7 * a) + (float) blackOffset[(size_t) k] * s), 0,
                          (int) (blackWidth * s), (int) (blackHeight * s));
        key.upperLeft = key.posX;
        if (k + 1 < keyCount)
            keys[k + 1]->upperLeft = key.posX + key.posWidth + 2.0f * s;
        key.toFront (false);
    }

    overlay.setBounds (0, 0, getWidth(), (int) (whiteHeight * s));
    overlay.toFront (false);
    overlay.keyCount = keyCount;
}

void PianoPad::NoteON_Rec (int) {}
void PianoPad::NoteOFF_Rec (int) {}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF111111));
}
