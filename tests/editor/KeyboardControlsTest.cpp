// The keyboard's wheels, velocity fader and octave strip: what a drag, a wheel
// step or a click sends, shows and leaves in the controller state.
#include "editor/KeyboardFixture.h"
#include "editor/OctaveKeyClass.h"
#include "editor/VelIndClass.h"
#include "editor/WheelCnt.h"

#include "support/RecordingGraphics.h"
#include "support/RepaintCounter.h"
#include "widgets/WidgetEvents.h"

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;
}

TEST_F (KeyboardLink, PitchWheelBendsUpToTheTopAndSpringsBackToTheCentre)
{
    WheelCnt wheel (state(), 0, 127, 64, true);
    wheel.setPosition (110, 45, 31, 112);
    // Values 0 to 127 are spread over frames 0 to 34, so the centre value 64 shows the middle
    // frame, 17.
    EXPECT_EQ (wheel.getFrame(), 17);
    EXPECT_TRUE (synth().empty());   // the start value is not sent

    press (wheel, 10, 250);
    // One pixel up is one step, from 64 to 65. The later position is 200 pixels above the press,
    // which would pass the top and is held at 127.
    drag (wheel, 10, 249);
    drag (wheel, 10, 50);            // 200 pixels up from the press
    EXPECT_EQ (wheel.getValue(), 127);
    EXPECT_EQ (wheel.getFrame(), 34);
    // The 7-bit wheel value is sent as a 14-bit bend, value x 128: 65 gives 8320 and 127 gives
    // 16256. The centre 64 gives 8192, the bend that the release sends.
    const Bytes up { bend (1, 65 * 128), bend (1, 16256) };
    EXPECT_EQ (synth(), up);
    EXPECT_EQ (host(), up);

    drag (wheel, 10, 40);            // further up: still 127, nothing sent
    // Reading synth() also empties it, so the list checked after the release holds the spring-back
    // alone.
    EXPECT_TRUE (synth().empty());

    release (wheel, 10, 40);
    EXPECT_EQ (wheel.getValue(), 64);
    EXPECT_EQ (wheel.getFrame(), 17);
    EXPECT_EQ (synth(), (Bytes { bend (1, 8192) }));
    EXPECT_EQ (host(), (Bytes { bend (1, 8192) }));
}

TEST_F (KeyboardLink, ModulationWheelStepsSendsControllerOneAndStaysWhereReleased)
{
    link.state->synthChannel = 5;
    // A local called wheel would hide the wheel() event helper that this test calls further down.
    WheelCnt mod (state(), 0, 127, 0, false);

    mod.SetValue (40, false);      // shown from the synthesizer: nothing sent
    EXPECT_EQ (mod.getValue(), 40);
    EXPECT_TRUE (synth().empty());
    EXPECT_TRUE (host().empty());

    mod.SetValue (64, true);
    EXPECT_EQ (mod.getFrame(), 17);
    mod.SetValue (127, true);
    EXPECT_EQ (mod.getFrame(), 34);
    EXPECT_EQ (synth(), (Bytes { cc (5, 1, 64), cc (5, 1, 127) }));
    EXPECT_EQ (host(), (Bytes { cc (5, 1, 64), cc (5, 1, 127) }));

    // The counter starts here, after the changes above, so it sees only the two attempts to go
    // past or repeat 127.
    RepaintCounter repaints (mod);
    wheel (mod, 1.0f);             // above the top: nothing changes, nothing sent
    mod.SetValue (127, true);
    EXPECT_EQ (repaints.count(), 0);
    EXPECT_TRUE (synth().empty());

    wheel (mod, -1.0f);
    EXPECT_EQ (synth(), (Bytes { cc (5, 1, 126) }));
    // Without pitchBend a release neither moves the wheel nor sends anything, so the modulation
    // stays at 126.
    release (mod, 0, 0);
    EXPECT_EQ (mod.getValue(), 126);
    EXPECT_TRUE (synth().empty());

    mod.SetValue (0, false);
    wheel (mod, -1.0f);            // below the bottom
    EXPECT_TRUE (synth().empty());
    EXPECT_EQ (mod.getValue(), 0);
}

TEST_F (KeyboardLink, WheelDrawsItsFrameFromTheFilmStripAtItsScale)
{
    WheelCnt wheel (state(), 0, 127, 127, false);
    wheel.setPosition (170, 45, 31, 112);
    // setPosition gives the unscaled place and ScaleMe applies the factor, cutting fractions: 45 x
    // 0.5 = 22.5 becomes 22 and 31 x 0.5 = 15.5 becomes 15.
    wheel.ScaleMe (0.5f);
    EXPECT_EQ (wheel.getBounds(), Rect (85, 22, 15, 56));

    RecordingGraphics rec;
    rec.paint (wheel);
    ASSERT_EQ (rec.images.size(), 1u);
    ASSERT_TRUE (wheel.filmStrip.isValid());
    EXPECT_EQ (wheel.filmStrip.getWidth(), 1888);
    // Frame 34 starts at 1836; its last three columns lie past the strip.
    EXPECT_EQ (rec.images[0].sourceIn (wheel.filmStrip), Rect (1836, 0, 52, 200));
}

TEST_F (KeyboardLink, VelocityFaderFollowsTheDragOnItsTrackOnly)
{
    VelIndClass fader (state());
    fader.setPosition (35, 38, 70, 120);
    fader.ScaleMe (1.0f);
    EXPECT_EQ (fader.getBounds(), Rect (35, 38, 70, 120));
    fader.setValue (state().keyboardVelocity);
    EXPECT_EQ (fader.getValue(), 100);

    struct Step
    {
        int y, expected;
    };
    press (fader, 10, 30);
    // At scale 1 the value is 127 - y, held to 0..127: 27 gives 100, 67 gives 60, 200 falls below
    // 0 and -10 rises above 127. Each drag also writes the controller state, where the velocity is
    // kept.
    for (const auto& s : { Step { 27, 100 }, Step { 200, 0 }, Step { -10, 127 }, Step { 67, 60 } })
    {
        drag (fader, 10, s.y);
        EXPECT_EQ (fader.getValue(), s.expected) << s.y;
        EXPECT_EQ (state().keyboardVelocity, s.expected) << s.y;
    }

    press (fader, 45, 30);           // right of the track
    // The press decides whether the fader follows. A drag that began on the track would give 127 -
    // 100 = 27 here, but this one leaves 60 in place.
    drag (fader, 45, 100);
    EXPECT_EQ (fader.getValue(), 60);

    fader.ScaleMe (0.5f);
    EXPECT_EQ (fader.getBounds(), Rect (17, 19, 35, 60));
    press (fader, 21, 30);           // beyond 40 x 0.5
    drag (fader, 21, 100);
    EXPECT_EQ (fader.getValue(), 60);
    // The velocity lives in the state alone; moving the fader sends no MIDI to the synthesizer.
    EXPECT_TRUE (synth().empty());
}

TEST_F (KeyboardLink, VelocityFaderLightsItsTrackFromTheBottomAndShowsTheValue)
{
    VelIndClass fader (state());
    fader.setValue (27);
    RecordingGraphics rec;
    rec.paint (fader);

    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].destInt(), Rect (26, 16, 27, 13));
    ASSERT_GE (rec.fills.size(), 3u);
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0x66374C53));
    EXPECT_EQ (rec.fills[0].bounds.toNearestInt(), Rect (0, 16, 15, 103));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0xFF101010));
    // This fill stands for the 127 - 27 = 100 steps above the value: 100 x 103 / 127 is about 81.1
    // pixels of the 103-pixel track, leaving about 21.9 for the value itself.
    EXPECT_NEAR (rec.fills[1].bounds.getHeight(), 100.0f * 103.0f / 127.0f, 0.01f);
    EXPECT_EQ (rec.fills[2].colour(), juce::Colour (0xFF4D5051));
    ASSERT_NE (rec.findText ("27"), nullptr);
    EXPECT_EQ (rec.findText ("27")->colour(), juce::Colour (0xFF76BDD2));
    ASSERT_NE (rec.findText ("Note Velocity"), nullptr);
}

TEST_F (KeyboardLink, OctaveStripRoundsItsWindowDownToAC)
{
    OctaveKeyClass strip (state(), 65);
    struct Case
    {
        int n, value;
    };
    // The value is cut to a multiple of 12 and held to 0..72: 71 gives 60, 83 gives 72, and 100
    // would give 96 but stops at 72.
    for (const auto& c : { Case { 11, 0 }, Case { 12, 12 }, Case { 100, 72 }, Case { 83, 72 }, Case { 71, 60 }, Case { -3, 0 } })
    {
        strip.PutValue (c.n);
        EXPECT_EQ (strip.value, c.value) << c.n;
    }
    EXPECT_EQ (state().keyboardOctave, 2);   // display only
}

TEST_F (KeyboardLink, OctaveStripClickPicksTheOctaveUnderThePointer)
{
    OctaveKeyClass strip (state(), 65);
    strip.ScaleMe (0.7f, 55, 37, 269, 16);
    EXPECT_EQ (strip.getBounds(), Rect (38, 25, 188, 11));

    // 100 / 0.7 - 17.5 = 125.357, which GetNum turns into note 60; the octave stored is 60 / 12 =
    // 5. Unlike PutValue alone, a click writes keyboardOctave.
    press (strip, 100, 5);
    EXPECT_EQ (strip.value, 60);
    EXPECT_EQ (state().keyboardOctave, 5);

    drag (strip, 10, 5);             // 10 / 0.7 - 17.5 lies in the first octave
    EXPECT_EQ (strip.value, 0);
    EXPECT_EQ (state().keyboardOctave, 0);

    // 188 equals the strip's width and is still accepted. It gives 251.07, far above the last
    // window, so the value is held at 72; 189 is the first position ignored.
    drag (strip, 188, 5);            // the right edge: the highest window
    EXPECT_EQ (strip.value, 72);
    EXPECT_EQ (state().keyboardOctave, 6);

    drag (strip, 189, 5);            // outside: ignored
    drag (strip, -1, 5);
    EXPECT_EQ (strip.value, 72);
    EXPECT_EQ (state().keyboardOctave, 6);
}

TEST (OctaveKeyClassGetNum, WhiteKeysOfTheMiniatureGiveTheirNotes)
{
    struct Case
    {
        float p;
        int note;
    };
    const float w = 3.573f;
    // Each white key is 3.573 wide and the first eight cases hit the key centres. 125.357 / 3.573
    // is just over 35, five octaves of seven white keys, hence 60. A position left of the strip
    // gives a negative number, which PutValue raises to 0.
    const Case cases[] = { { 0.5f * w, 0 }, { 1.5f * w, 2 }, { 2.5f * w, 4 }, { 3.5f * w, 5 }, { 4.5f * w, 7 }, { 5.5f * w, 9 }, { 6.5f * w, 11 }, { 7.5f * w, 12 }, { 125.357f, 60 }, { -10.0f, -2 } };
    for (const auto& c : cases)
        EXPECT_EQ (OctaveKeyClass::GetNum (c.p), c.note) << c.p;
}

TEST_F (KeyboardLink, OctaveStripShadesEverythingOutsideItsWindow)
{
    OctaveKeyClass strip (state(), 65);
    strip.ScaleMe (1.0f, 0, 0, 269, 18);

    struct Case
    {
        int value;
        std::vector<Rect> shades;
    };
    // The right shade is painted first. It starts at the column of the value plus 65 keys and
    // keeps a width of 270 wherever it starts, so it reaches past the strip's right edge. The left
    // shade ends at the column of the value and is not painted at all when that is 0.
    const Case cases[] = {
        { 24, { { 186, 0, 270, 18 }, { 0, 0, 50, 18 } } },   // x(89) = 175 + 11; x(24) = 50
        { 0, { { 136, 0, 270, 18 } } },                      // x(65) = 125 + 11; nothing left of note 0
    };

    for (const auto& c : cases)
    {
        strip.PutValue (c.value);
        // A new recorder for each case keeps the fills of the previous paint out of the count.
        RecordingGraphics rec;
        rec.paint (strip);
        ASSERT_EQ (rec.images.size(), 1u);
        EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, 269, 18));
        ASSERT_EQ (rec.fills.size(), c.shades.size()) << c.value;
        for (size_t i = 0; i < c.shades.size(); ++i)
        {
            EXPECT_EQ (rec.fills[i].bounds.toNearestInt(), c.shades[i]) << c.value;
            EXPECT_EQ (rec.fills[i].colour(), juce::Colour (0x66000000));
        }
    }
}
