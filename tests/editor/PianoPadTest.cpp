// The on-screen piano: the keys' layout, which key a click finds, the
// velocity by click height, the notes a press, a glissando and a release play.
#include "editor/KeyboardFixture.h"
#include "editor/PianoPad.h"

#include "support/RecordingGraphics.h"
#include "support/RepaintCounter.h"
#include "widgets/WidgetEvents.h"

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;

    class Piano : public KeyboardLink
    {
    protected:
        Piano()
        {
            pad.setPosition (232, 20, 900, 151);
            pad.ScaleMe (1.0f);
        }

        KeyOverlay& overlay() { return pad.getOverlay(); }

        PianoPad pad { state() };
    };
}

TEST_F (Piano, LaysOutFiveOctavesAndAThirdOfWhiteAndBlackKeys)
{
    EXPECT_EQ (pad.getBounds(), Rect (232, 20, 38 * 25, 151));
    EXPECT_EQ (pad.key (0).getBounds(), Rect (0, 0, 25, 152));
    EXPECT_EQ (pad.key (1).getBounds(), Rect (15, 0, 16, 100));
    EXPECT_EQ (pad.key (13).getBounds(), Rect (175 + 15, 0, 16, 100));
    EXPECT_EQ (pad.key (64).getBounds(), Rect (37 * 25, 0, 25, 152));
    EXPECT_EQ (overlay().getBounds(), Rect (0, 0, 950, 152));

    pad.ScaleMe (0.5f);
    EXPECT_EQ (pad.getBounds(), Rect (116, 10, 38 * 12, 75));
    EXPECT_EQ (pad.key (2).getBounds(), Rect (12, 0, 12, 76));
    EXPECT_EQ (pad.key (3).getBounds(), Rect (22, 0, 8, 50));   // int(44 x 0.5)
    EXPECT_EQ (pad.key (15).getBounds(), Rect (84 + 22, 0, 8, 50));
    EXPECT_FLOAT_EQ (pad.key (4).upperLeft, 22.0f + 8.0f + 1.0f);
}

TEST_F (Piano, FindsTheBlackKeyOverItsWhiteNeighboursUpperParts)
{
    struct Case
    {
        int x, y, key;
    };
    const Case cases[] = {
        // clang-format off
        { 28, 20, 1 }, { 32, 20, 1 }, { 33, 20, 2 }, { 28, 120, 2 }, { 14, 20, 0 }, { 14, 120, 0 },
        { 949, 150, 64 }, { 0, 99, 0 }, { 0, 100, 0 }, { -5, 120, -1 },
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ (overlay().getKey (c.x, c.y), c.key) << c.x << ", " << c.y;
}

TEST_F (Piano, VelocityComesFromTheClickHeightOnlyAtFiveOrBelow)
{
    struct Case
    {
        int keyboardVelocity, key, y, sent;
    };
    const Case cases[] = {
        // clang-format off
        { 100, 0, 10, 100 }, { 6, 1, 90, 6 },
        { 5, 0, 152, 127 }, { 5, 0, 60, 10 }, { 5, 0, 30, 5 }, { 0, 1, 50, 63 }, { 0, 1, 100, 127 },
        // clang-format on
    };
    for (const auto& c : cases)
    {
        state().keyboardVelocity = c.keyboardVelocity;
        pad.key (c.key).NoteON (c.y);
        pad.key (c.key).NoteOFF();
        EXPECT_EQ (synth(), (Bytes { noteOn (1, 24 + c.key, c.sent), noteOff (1, 24 + c.key) }))
            << c.keyboardVelocity << " at " << c.y;
    }

    state().keyboardVelocity = 0;
    pad.key (0).NoteON (153);        // below the key: nothing
    EXPECT_FALSE (pad.key (0).down);
    EXPECT_TRUE (synth().empty());
}

TEST_F (Piano, KeysPlayTheOctavesNotesOnTheSynthesizerOnly)
{
    state().synthChannel = 4;
    state().keyboardOctave = 0;
    press (overlay(), 2, 120);
    press (overlay(), 949, 120);
    release (overlay(), 949, 120);
    EXPECT_EQ (synth(), (Bytes { noteOn (4, 0, 100), noteOn (4, 64, 100), noteOff (4, 0), noteOff (4, 64) }));
    EXPECT_TRUE (host().empty());

    state().keyboardOctave = 6;      // notes 72 to 136: from offset 56 nothing plays
    pad.key (55).NoteON (10);
    pad.key (56).NoteON (10);
    pad.key (64).NoteON (10);
    EXPECT_TRUE (pad.key (55).down);
    EXPECT_FALSE (pad.key (56).down);
    EXPECT_FALSE (pad.key (64).down);
    EXPECT_EQ (synth(), (Bytes { noteOn (4, 127, 100) }));

    pad.key (55).NoteON (10);        // already down
    EXPECT_TRUE (synth().empty());
}

TEST_F (Piano, GlissandoLetsTheOldKeyGoThenPlaysTheNewAndReleaseSilencesAll)
{
    press (overlay(), 2, 120);       // C
    drag (overlay(), 3, 120);        // still C: it becomes the glide key
    drag (overlay(), 27, 120);       // over D: C goes
    drag (overlay(), 28, 120);       // D plays
    drag (overlay(), 52, 120);       // over E: D goes
    drag (overlay(), 53, 120);       // E plays
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 24, 100), noteOff (1, 24), noteOn (1, 26, 100),
                                 noteOff (1, 26), noteOn (1, 28, 100) }));

    pad.key (40).NoteON (10);        // another key still down
    release (overlay(), 53, 120);
    EXPECT_EQ (synth(), (Bytes { noteOn (1, 64, 100), noteOff (1, 28), noteOff (1, 64) }));
    for (int k = 0; k < PianoPad::keyCount; ++k)
        EXPECT_FALSE (pad.key (k).down) << k;
}

TEST_F (Piano, KeyImageFollowsTheNoteAfterItsDelay)
{
    auto& key = pad.key (1);
    key.NoteON (10);

    RecordingGraphics rec;
    rec.paint (key);
    EXPECT_TRUE (key.paintedDown);
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, 16, 100));

    pad.ScaleMe (0.5f);
    key.NoteOFF();
    rec.clear();
    rec.paint (key);
    EXPECT_FALSE (key.paintedDown);
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, 8, 50));
}

TEST_F (Piano, KeyRepaintsOnlyOnceItsDelayHasPassed)
{
    auto& key = pad.key (0);
    pad.setVisible (true);
    RepaintCounter repaints (key);

    // The delays are the key's timer; the test fires it instead of waiting.
    key.NoteON (120);
    EXPECT_EQ (repaints.count(), 0);   // the image follows 20 ms later
    ASSERT_TRUE (key.isTimerRunning());
    EXPECT_EQ (key.getTimerInterval(), PianoKey::noteOnDelayMs);
    key.timerCallback();
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_FALSE (key.isTimerRunning());

    // Down and up again before the image caught up: nothing left to show
    // once it is painted as it stands.
    RecordingGraphics rec;
    rec.paint (key);
    repaints.reset();
    key.NoteOFF();
    EXPECT_EQ (key.getTimerInterval(), PianoKey::noteOffDelayMs);
    key.NoteON (120);
    EXPECT_EQ (key.getTimerInterval(), PianoKey::noteOnDelayMs);
    key.timerCallback();
    EXPECT_EQ (repaints.count(), 0);
    EXPECT_FALSE (key.isTimerRunning());

    // Released and left: the image follows 30 ms later.
    key.NoteOFF();
    EXPECT_EQ (repaints.count(), 0);
    key.timerCallback();
    EXPECT_EQ (repaints.count(), 1);
}
