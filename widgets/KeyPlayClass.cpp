/*
 * Turns computer key presses into note messages for the synthesizer and shows a short-lived
 * caption for note starts and setting changes. keyPressed starts notes or shifts octave and
 * velocity, and keyStateChanged ends notes whose key has come up. Two tables tie them together:
 * keyNote remembers which note each key started, heldNotes which notes this player holds, and both
 * are updated on start, release and the all-off command. Captions go through showCaption, whose
 * timer clears them again.
 */
#include "widgets/KeyPlayClass.h"

#include "controller/MidiCntrState.h"

namespace
{
    KeyPlayClass::KeyDownQuery& keyDownQuery()
    {
        // Starts out empty, and isKeyDown asks the framework as long as it stays so.
        static KeyPlayClass::KeyDownQuery query;
        return query;
    }

    bool isKeyDown (int keyCode)
    {
        const auto& query = keyDownQuery();
        return query ? query (keyCode) : juce::KeyPress::isKeyCurrentlyDown (keyCode);
    }

    // Codes up to 255 are characters: letter keys come as capitals and are
    // looked up in lower case.
    int lookupCode (int keyCode)
    {
        return keyCode >= 'A' && keyCode <= 'Z' ? keyCode + 32 : keyCode;
    }

    // P raises the base note only up to 120, I the velocity only up to 125.
    constexpr int lowestBase = 0, highestRaisableBase = 114;
    // From the starting velocity of 100 the steps end at 125, since 125 is above 121, and at 0,
    // since 0 is below one step.
    constexpr int velocityStep = 5, highestRaisableVelocity = 121;

    // The arrow and function keys, handed to the controller state.
    struct Command
    {
        int keyCode;
        int code;
    };
}

KeyPlayClass::KeyDownQuery KeyPlayClass::setKeyDownQuery (KeyDownQuery query)
{
    // Moved out before the assignment overwrites it, so that the caller, such as
    // ScopedKeyDownQuery, can put it back.
    auto previous = std::move (keyDownQuery());
    keyDownQuery() = std::move (query);
    return previous;
}

KeyPlayClass::KeyPlayClass (MidiCntrState& s)
    : state (s)
{
    keyNote.fill (-1);
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

KeyPlayClass::~KeyPlayClass() = default;

juce::String KeyPlayClass::noteName (int note)
{
    static const char* const names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0)
        return {};
    // Note 61 gives index 1 and octave 5, so "C#5".
    return juce::String (names[note % 12]) + juce::String (note / 12);
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    const int raw = key.getKeyCode();
    const int code = lookupCode (raw);

    for (int i = 0; i < 12; ++i)
    {
        // noteKeys holds capitals while code is in lower case: 'Z' is 90, and 90 + 32 matches 122.
        if (code == noteKeys[i] + 32)
        {
            Set_Note_On (i);
            return true;
        }
    }

    switch (code)
    {
        case 'o':
            if (baseNote > lowestBase)
                baseNote -= 12;
            showCaption ("Octave " + juce::String (baseNote / 12 - 2));
            return true;

        case 'p':
            if (baseNote <= highestRaisableBase)
                baseNote += 12;
            showCaption ("Octave " + juce::String (baseNote / 12 - 2));
            return true;

        case 'u':
            if (velocity >= velocityStep)
                velocity -= velocityStep;
            showCaption ("Note Velocity: " + juce::String (velocity));
            return true;

        case 'i':
            if (velocity <= highestRaisableVelocity)
                velocity += velocityStep;
            showCaption ("Note Velocity: " + juce::String (velocity));
            return true;

        case ' ':
            allNotesOff();
            return true;

        default:
            break;
    }

    const Command commands[] = {
        // clang-format off
        { juce::KeyPress::upKey, 621 }, { juce::KeyPress::leftKey, 621 },
        { juce::KeyPress::downKey, 622 }, { juce::KeyPress::rightKey, 622 },
        { juce::KeyPress::F6Key, 623 }, { juce::KeyPress::F5Key, 624 },
        // clang-format on
    };

    for (const auto& c : commands)
    {
        if (raw == c.keyCode)
        {
            state.KeyPlayCommand (c.code, 0);
            return true;
        }
    }

    return false;
}

void KeyPlayClass::Set_Note_On (int index)
{
    const int note = baseNote + index;
    // The range test has to come first, because it keeps the index into heldNotes below 128: with
    // the base at 120, index 8 would be note 128. The keyNote test swallows the repeated presses
    // of a key held down.
    if (note > 127 || keyNote[(size_t) index] >= 0 || heldNotes[(size_t) note] != 0)
        return;

    heldNotes[(size_t) note] = 1;
    keyNote[(size_t) index] = note;

    const int channel = state.synthChannel;
    state.Send_NoteOn_Message (channel, note, velocity, true, false);
    showCaption ("Play Chn: " + juce::String (channel) + " Key: " + noteName (note) + " Vel: " + juce::String (velocity));
}

bool KeyPlayClass::keyStateChanged (bool)
{
    for (int i = 0; i < 12; ++i)
    {
        const int note = keyNote[(size_t) i];
        // Asks for the state of each sounding key, as the callback does not say which key changed.
        if (note < 0 || isKeyDown (noteKeys[i]))
            continue;

        keyNote[(size_t) i] = -1;
        if (heldNotes[(size_t) note] == 0)
            continue;   // already let go by the space bar

        heldNotes[(size_t) note] = 0;
        state.Send_NoteOff_Message (state.synthChannel, note, true, false);
        return true;
    }

    return false;
}

void KeyPlayClass::allNotesOff()
{
    const int channel = state.synthChannel;
    // Sent for all 128 notes, whether or not this player started them.
    for (int note = 0; note < 128; ++note)
    {
        heldNotes[(size_t) note] = 0;
        state.Send_NoteOff_Message (channel, note, true, false);
    }
    keyNote.fill (-1);
    showCaption ("All Notes OFF");
}

void KeyPlayClass::showCaption (const juce::String& text)
{
    caption = text;
    repaint();
    // Starting a running timer resets it, so a newer caption gets its full time.
    startTimer (captionMs);
}

void KeyPlayClass::timerCallback()
{
    // A JUCE timer repeats until it is stopped.
    stopTimer();
    caption.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (caption, 0, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}
