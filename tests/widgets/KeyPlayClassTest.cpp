// The computer-keyboard player: which keys play which notes, the octave and
// velocity keys and their captions, releases, the space bar and the caption's
// timeout.
#include "editor/KeyboardFixture.h"
#include "widgets/KeyPlayClass.h"

#include "support/RecordingGraphics.h"

#include <set>

namespace
{
    // The framework's key-state callback does not say which key changed, so the player asks
    // whether each key is down. The fixture answers from its own set of held keys, and a test has
    // to keep that set in step with the events it sends.
    class KeyPlayer : public KeyboardLink
    {
    protected:
        // Presses a key (a letter as the framework codes it, in capitals) and
        // keeps it held until release().
        bool hit (int code)
        {
            // Letters alone are recorded as held. The space bar, digits and arrow keys are pressed
            // without a matching release.
            if (code >= 'A' && code <= 'Z')
                held.insert (code);
            return player.keyPressed (juce::KeyPress (code));
        }

        bool hit (char c) { return hit ((int) c); }

        bool release (char c)
        {
            // The key must leave the set before the callback runs, otherwise the player would
            // still find it down and keep its note sounding.
            held.erase ((int) c);
            return player.keyStateChanged (false);
        }

        std::set<int> held;
        // Declared after the set it reads and before the player that asks it, so the query is in
        // place for the player's whole life.
        KeyPlayClass::ScopedKeyDownQuery keys { [this] (int code) { return held.count (code) > 0; } };
        KeyPlayClass player { state() };
    };
}

TEST_F (KeyPlayer, NoteKeysPlayTheOctaveFromTheBaseNoteOnTheSynthesizerOnly)
{
    state().synthChannel = 3;
    // The keys are listed in semitone order, so position i plays base note 36 + i: Z is 36, S is
    // 37 and M is 47.
    const char* keys = "ZSXDCVGBHNJM";
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_TRUE (hit (keys[i]));
        // synth() returns what was sent since its last call, so this comparison also clears the
        // way for the note-off check below.
        EXPECT_EQ (synth(), (Bytes { noteOn (3, 36 + i, 100) })) << keys[i];
        release (keys[i]);
        EXPECT_EQ (synth(), (Bytes { noteOff (3, 36 + i) })) << keys[i];
    }
    EXPECT_TRUE (host().empty());

    hit ('Z');
    // The note name counts octaves as 36 / 12 = 3. The octave caption counts differently and
    // subtracts 2.
    EXPECT_EQ (player.caption, "Play Chn: 3 Key: C3 Vel: 100");
    EXPECT_FALSE (hit ('Q'));        // not the player's: goes on to the parents
    EXPECT_FALSE (hit ('1'));
    EXPECT_FALSE (hit ((int) juce::KeyPress::returnKey));
}

TEST_F (KeyPlayer, HeldKeysRepeatNothingAndAReleaseLetsGoOfItsOwnNoteOnly)
{
    hit ('Z');
    hit ('X');
    hit ('Z');                       // key repeat of a held key
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 36, 100), noteOn (1, 38, 100) }));

    EXPECT_TRUE (release ('Z'));
    EXPECT_EQ (synth(), (Bytes { noteOff (1, 36) }));
    // A change in key state that releases none of the player's keys is not consumed and returns
    // false.
    EXPECT_FALSE (player.keyStateChanged (true));   // X is still down
    EXPECT_TRUE (synth().empty());
    EXPECT_TRUE (release ('X'));
    EXPECT_EQ (synth(), (Bytes { noteOff (1, 38) }));
}

TEST_F (KeyPlayer, OctaveKeysMoveTheBaseNoteWithinItsRange)
{
    // Each press lowers the base note by 12, from 36 to 24, 12 and 0, where it stays. At 0 the
    // caption reads "Octave -2". The key is still taken at the limit.
    for (const int expected : { 24, 12, 0, 0 })
    {
        EXPECT_TRUE (hit ('O'));
        EXPECT_EQ (player.baseNote, expected);
        EXPECT_EQ (player.caption, "Octave " + juce::String (expected / 12 - 2));
    }

    player.baseNote = 36;
    // Seven steps of 12 lead from 36 to 120, the upper limit.
    for (int i = 0; i < 7; ++i)
        hit ('P');
    EXPECT_EQ (player.baseNote, 120);
    EXPECT_EQ (player.caption, "Octave 8");
    hit ('P');
    EXPECT_EQ (player.baseNote, 120);

    // J is 10 and M is 11 semitones above the base note. From 120 both pass 127, the highest MIDI
    // note, so the player drops them.
    hit ('J');                       // 130
    hit ('M');                       // 131
    EXPECT_TRUE (synth().empty());
    hit ('Z');
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 120, 100) }));
}

TEST_F (KeyPlayer, VelocityKeysStepByFiveBetweenZeroAndOneTwentyFive)
{
    // Starts at 100 and stops at 125, so the full MIDI velocity of 127 is not reached with these
    // keys.
    for (const int expected : { 105, 110, 115, 120, 125, 125 })
    {
        hit ('I');
        EXPECT_EQ (player.velocity, expected);
    }
    EXPECT_EQ (player.caption, "Note Velocity: 125");

    // 25 steps of 5 bring 125 down to 0; the other five show that it stays there.
    for (int i = 0; i < 30; ++i)
        hit ('U');
    EXPECT_EQ (player.velocity, 0);
    hit ('C');
    // C is 4 semitones above 36. The player still sends its note-on at velocity 0, which MIDI
    // receivers treat as a note-off.
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 40, 0) }));
}

// The release must use the note remembered for the key, not one worked out from the present base
// note. Otherwise note 36 would hang while 24 was switched off.
TEST_F (KeyPlayer, AKeyHeldAcrossAnOctaveChangeStillLetsGoOfItsNote)
{
    hit ('Z');
    hit ('O');
    EXPECT_TRUE (release ('Z'));
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 36, 100), noteOff (1, 36) }));
    hit ('Z');
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 24, 100) }));
}

TEST_F (KeyPlayer, SpaceBarLetsGoOfEveryNote)
{
    hit ('Z');
    hit ('M');
    // Discards the two note-ons, so the count below covers just the space bar's messages.
    synth();
    EXPECT_TRUE (hit (' '));
    const auto sent = synth();
    // A note-off goes out for each MIDI note number, not just the two held ones, which also
    // silences notes the player has lost track of.
    ASSERT_EQ (sent.size(), 128u);
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (sent[(size_t) n], noteOff (1, n));
    EXPECT_EQ (player.caption, "All Notes OFF");
    for (const auto held : player.heldNotes)
        EXPECT_EQ (held, 0);

    // The held notes were cleared by the space bar, so letting go of the key must not send a
    // second note-off.
    release ('Z');                   // already let go
    EXPECT_TRUE (synth().empty());
}

TEST_F (KeyPlayer, ArrowAndFunctionKeysAreTakenButPlayNothing)
{
    // Returning true keeps these keys from going on to parent components, even though they leave
    // the caption and the synthesizer alone.
    for (const int code : { juce::KeyPress::upKey, juce::KeyPress::leftKey, juce::KeyPress::downKey,
                            juce::KeyPress::rightKey, juce::KeyPress::F5Key, juce::KeyPress::F6Key })
        EXPECT_TRUE (hit (code)) << code;
    EXPECT_TRUE (synth().empty());
    EXPECT_TRUE (player.caption.isEmpty());
}

TEST_F (KeyPlayer, CaptionEmptiesAfterItsTimeAndPaintsInTheOwnersColours)
{
    player.setBounds (400, 4, 200, 12);
    player.backgroundColour = 0x000A0A0A;
    player.fontHeight = 10.0f;
    hit ('Z');

    RecordingGraphics rec;
    rec.paint (player);
    ASSERT_NE (rec.findText ("Play Chn: 1 Key: C3 Vel: 100"), nullptr);
    EXPECT_FLOAT_EQ (rec.texts[0].font.getHeight(), 10.0f);
    EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFFFFFFF));

    // The caption's time is the timer's; the test fires it instead of waiting.
    ASSERT_TRUE (player.isTimerRunning());
    EXPECT_EQ (player.getTimerInterval(), KeyPlayClass::captionMs);
    EXPECT_EQ (KeyPlayClass::captionMs, 750);

    // One call must both empty the caption and stop the timer, or it would go on firing every 750
    // ms.
    player.timerCallback();
    EXPECT_TRUE (player.caption.isEmpty());
    EXPECT_FALSE (player.isTimerRunning());
    rec.clear();
    rec.paint (player);
    EXPECT_EQ (rec.findText ("Play Chn: 1 Key: C3 Vel: 100"), nullptr);
}
