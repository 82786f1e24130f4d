/*
 * Sends mouse and wheel events to four track views and checks the values they show and the reports
 * their listener receives. For an edit, a report holds the track, code 68, 140 plus the step, and
 * the value. Two values are kept per step: shownValues is what is displayed, dragValues is what a
 * drag is compared with, and the two can differ after the wheel or SetValue. listener.take() hands
 * over the reports and empties the list, so a test that leaves it out carries earlier reports into
 * its next check.
 */
#include "sequencer/SeqClass.h"

#include "TrackFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using namespace TrackEvents;

    // Four tracks laid out one below the other as 522 by 155 views at scale 1, sharing one
    // listener; a report's first number tells them apart.
    class TrackView : public ::testing::Test
    {
    protected:
        TrackView()
        {
            for (int t = 0; t < 4; ++t)
            {
                tracks.push_back (std::make_unique<SeqClass> (controller.state, t));
                tracks.back()->MoveMe (158, 32 + 166 * t, 522, 155);
                tracks.back()->addListener (&listener);
            }
        }

        SeqClass& track (int t = 0) { return *tracks[(size_t) t]; }

        // The press arms the drag without changing a value; the drag that follows sets it.
        void dragStep (SeqClass& t, int step, int value)
        {
            TrackEvents::press (t, stepX (step), belowStrip);
            TrackEvents::drag (t, stepX (step), valueY (value));
        }

        std::vector<int> shown (int t = 0)
        {
            return { std::begin (track (t).shownValues), std::end (track (t).shownValues) };
        }

        ControllerState controller;
        std::vector<std::unique_ptr<SeqClass>> tracks;
        RecordingTrackListener listener;
    };
}

TEST_F (TrackView, OnlyTheFirstTrackHasAnOffState)
{
    // Track 0 can go up to 127, off; the others stop at 126, reset. The tests on clamping and on
    // the button's cycle rest on this limit.
    EXPECT_EQ (track (0).stepMax, 127);
    for (int t = 1; t < 4; ++t)
        EXPECT_EQ (track (t).stepMax, 126) << t;

    EXPECT_EQ (shown(), std::vector<int> (16, 0));
    EXPECT_EQ (track().currentStep, -1);
    EXPECT_TRUE (track().isOpaque());
}

TEST_F (TrackView, GeometryOfTheThreeViewKinds)
{
    struct Case
    {
        int w, h;
        float scale;
        juce::Rectangle<int> bounds;
        int stepWidth;
        float scaleX, scaleY;
    };
    // Sizes are multiplied by the scale and cut to whole pixels for the bounds: 976 * 0.85 = 829.6
    // gives 829. The step width is cut as well, 829.6 / 16 = 51.85 to 51, while W keeps its
    // fraction. scaleX and scaleY are relative to 522 by 155, for example 829.6 / 522 = 1.589.
    const Case cases[] = {
        // clang-format off
        { 522, 155, 1.0f,  { 158, 32, 522, 155 },   32, 1.0f,   1.0f },
        { 976, 522, 0.85f, { 100, 163, 829, 443 },  51, 1.589f, 2.8626f },
        { 136,  60, 0.85f, { 226, 79, 115, 51 },     7, 0.2215f, 0.3290f },
        // clang-format on
    };

    // Each origin is scaled too: 266 * 0.85 = 226.1 gives x = 226, and 94 * 0.85 = 79.9 gives y =
    // 79.
    const juce::Point<int> origins[] = { { 158, 32 }, { 118, 192 }, { 266, 94 } };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        auto& t = track();
        t.MoveMe (origins[i].x, origins[i].y, c.w, c.h);
        t.ScaleMe (c.scale);

        EXPECT_EQ (t.getBounds(), c.bounds) << i;
        EXPECT_EQ (t.stepWidth, c.stepWidth) << i;
        EXPECT_NEAR (t.scaleX, c.scaleX, 0.001f) << i;
        EXPECT_NEAR (t.scaleY, c.scaleY, 0.001f) << i;
        EXPECT_FLOAT_EQ (t.W, (float) c.w * c.scale) << i;
    }
}

TEST_F (TrackView, TheStepUnderThePointerExcludesItsBoundaries)
{
    struct Case
    {
        int x;
        int step;
    };
    // Step s spans the pixels strictly between 32 s and 32 (s + 1), so 32 belongs to no step and
    // 33 to step 1. Sixteen steps end at 512, which leaves the last pixels of the 522 wide view
    // without a step.
    const Case cases[] = { { 0, -1 }, { 1, 0 }, { 31, 0 }, { 32, -1 }, { 33, 1 }, { 511, 15 }, { 512, -1 }, { 600, -1 }, { -5, -1 } };

    for (const auto& c : cases)
        EXPECT_EQ (track().stepAt (c.x), c.step) << c.x;

    // With no width the step width is 0, and no x lies strictly between two equal bounds.
    track().MoveMe (0, 0, 0, 0);
    EXPECT_EQ (track().stepAt (0), -1);
    EXPECT_EQ (track().stepAt (1), -1);
}

TEST_F (TrackView, APressOnABoundaryChangesNothingAndItsSliderDragNeither)
{
    // 64 is the boundary between steps 1 and 2. The press leaves no drag armed, so even the later
    // drag over step 2 sets nothing.
    TrackEvents::press (track(), 64.0f, belowStrip);
    EXPECT_EQ (track().currentStep, -1);
    EXPECT_FALSE (track().dragArmed);
    TrackEvents::drag (track(), 64.0f, valueY (90));
    TrackEvents::drag (track(), stepX (2), valueY (90));

    TrackEvents::press (track(), 64.0f, inStrip);
    EXPECT_EQ (shown(), std::vector<int> (16, 0));
    EXPECT_TRUE (listener.take().empty());
}

TEST_F (TrackView, APressBelowTheStripAndAReleaseChangeNoValue)
{
    track().SetValueS (stepBytes ({ 40, 41, 42 }));
    // The pointer is at the height of 100, yet step 1 keeps its 41: a press below the strip only
    // chooses the step and arms the drag.
    TrackEvents::press (track(), stepX (1), valueY (100));
    TrackEvents::release (track(), stepX (1), valueY (100));

    EXPECT_TRUE (track().dragArmed);
    EXPECT_EQ (track().currentStep, 1);
    EXPECT_EQ (track().shownValues[1], 41);
    EXPECT_TRUE (listener.take().empty());
}

TEST_F (TrackView, TheButtonCyclesValueResetOffOnTrackZeroAndStaysAtResetElsewhere)
{
    for (int t = 0; t < 4; ++t)
    {
        track (t).SetValueS (stepBytes ({ 0, 0, 0, 37 }));
        for (int i = 0; i < 3; ++i)
            TrackEvents::press (track (t), stepX (3), inStrip);
    }

    const auto reports = listener.take();
    ASSERT_EQ (reports.size(), 12u);

    const std::vector<TrackReport> first { { 0, 68, 143, 126 }, { 0, 68, 143, 127 }, { 0, 68, 143, 37 } };
    EXPECT_EQ (std::vector<TrackReport> (reports.begin(), reports.begin() + 3), first);
    EXPECT_EQ (track (0).shownValues[3], 37);
    EXPECT_EQ (track (0).captionOf (3), "37");

    // Presses on tracks 1 to 3 report 126 each time, changed or not; track t's three reports start
    // at index 3 t.
    for (int t = 1; t < 4; ++t)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (reports[(size_t) (3 * t + i)], (TrackReport { t, 68, 143, 126 })) << t << " " << i;
        EXPECT_EQ (track (t).captionOf (3), "RST");
    }

    // A step that was off when loaded goes back to the saved value it never had: 0.
    track (0).SetValueS (stepBytes ({ 127 }));
    TrackEvents::press (track (0), stepX (0), inStrip);
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 0, 68, 140, 0 } }));
}

TEST_F (TrackView, DraggingFollowsThePointerAndClampsAboveAndBelow)
{
    struct Case
    {
        float y;
        int value;
    };
    // The value is 125 - (y - 23) at scale 1, so y = -200 gives 348 and y = 400 gives -252, which
    // are held to 125 and 0. A drag thus cannot reach reset or off.
    const Case cases[] = {
        // clang-format off
        { valueY (90), 90 }, { valueY (0), 0 }, { valueY (125), 125 },
        { -200.0f, 125 },        // above the track
        { 10.0f, 125 },          // in the strip: 138 before clamping
        { 400.0f, 0 },           // below the track
        { valueY (0) + 0.5f, 0 },
        // clang-format on
    };

    // The seven drag events give four reports: the three 125s in a row count once, and so do the
    // two zeros at the end.
    TrackEvents::press (track(), stepX (5), belowStrip);
    for (const auto& c : cases)
    {
        TrackEvents::drag (track(), stepX (5), c.y);
        EXPECT_EQ (track().shownValues[5], c.value) << c.y;
    }

    // Every change is reported once; an event that gives the last value again is not.
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 0, 68, 145, 90 }, { 0, 68, 145, 0 }, { 0, 68, 145, 125 }, { 0, 68, 145, 0 } }));
}

TEST_F (TrackView, DraggingInTheEnlargedViewScalesByTheViewsHeight)
{
    auto& t = track (2);
    t.MoveMe (118, 192, 976, 522);
    t.ScaleMe (0.85f);
    t.viewKind = SeqClass::enlarged;

    // r = 125 - (y / scaleY - 23): y = 148 - v units, times scaleY.
    TrackEvents::press (t, 51.0f * 4 + 25.0f, 200.0f);
    // Half a pixel less than the exact height gives 70.17 instead of 70, so a rounding error
    // cannot push the value down to 69.
    TrackEvents::drag (t, 51.0f * 4 + 25.0f, (148.0f - 70.0f) * t.scaleY - 0.5f);
    EXPECT_EQ (t.shownValues[4], 70);

    // The strip is 15 units high in this view too.
    TrackEvents::press (t, 51.0f * 4 + 25.0f, 15.0f * t.scaleY - 1.0f);
    // The press at 14.65 units is just inside the strip, so step 4 goes from 70 to reset.
    EXPECT_EQ (t.shownValues[4], 126);
}

TEST_F (TrackView, SlidersFollowThePressedStepPenTheStepUnderThePointer)
{
    // Sliders: the pressed step follows the pointer wherever it goes.
    TrackEvents::press (track(), stepX (2), belowStrip);
    TrackEvents::drag (track(), stepX (9), valueY (30));
    TrackEvents::drag (track(), 1000.0f, valueY (31));
    EXPECT_EQ (shown(), (std::vector<int> { 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    // Drops the sliders' reports, so that the next check holds just the pen's.
    listener.take();

    // Pen: each drag event sets the step under it; steps passed over keep their values.
    for (auto& t : tracks)
        t->drawMode = SeqClass::pen;

    TrackEvents::press (track(), stepX (3), belowStrip);
    TrackEvents::drag (track(), stepX (3), valueY (50));
    TrackEvents::drag (track(), stepX (5), valueY (60));
    TrackEvents::drag (track(), 192.0f, valueY (70));      // on a boundary: nothing
    TrackEvents::drag (track(), stepX (7), valueY (70));
    EXPECT_EQ (shown(), (std::vector<int> { 0, 0, 31, 50, 0, 60, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (track().currentStep, 7);
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 0, 68, 143, 50 }, { 0, 68, 145, 60 }, { 0, 68, 147, 70 } }));

    // A draw mode that is neither does nothing.
    track().drawMode = 5;
    dragStep (track(), 10, 99);
    EXPECT_EQ (track().shownValues[10], 0);
    EXPECT_TRUE (listener.take().empty());
}

TEST_F (TrackView, QuantizeLowersOddPlainValuesAndTheWheelMovesByTwo)
{
    for (auto& t : tracks)
        t->quantize = true;

    struct Case
    {
        int dragTo;
        int shownAfter;
    };
    const Case cases[] = { { 51, 50 }, { 1, 0 }, { 125, 124 }, { 88, 88 } };
    for (const auto& c : cases)
    {
        dragStep (track(), 0, c.dragTo);
        EXPECT_EQ (track().shownValues[0], c.shownAfter) << c.dragTo;
    }

    // Reported values are the shown ones; 1 gives the 0 already shown, and is still reported.
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 0, 68, 140, 50 }, { 0, 68, 140, 0 }, { 0, 68, 140, 124 }, { 0, 68, 140, 88 } }));

    // Reset and off are untouched.
    TrackEvents::press (track(), stepX (0), inStrip);
    EXPECT_EQ (track().shownValues[0], 126);
    TrackEvents::press (track(), stepX (0), inStrip);
    EXPECT_EQ (track().shownValues[0], 127);
    TrackEvents::press (track(), stepX (0), inStrip);
    EXPECT_EQ (track().shownValues[0], 88);

    TrackEvents::wheel (track(), stepX (0), belowStrip, 1.0f);
    EXPECT_EQ (track().shownValues[0], 90);
    // The size of the wheel's delta does not count, only its sign: -0.5 still moves by two, from
    // 90 to 88.
    TrackEvents::wheel (track(), stepX (0), belowStrip, -0.5f);
    EXPECT_EQ (track().shownValues[0], 88);

    // A loaded odd value stays as it is, captioned as the quarter tone.
    track().SetValueS (stepBytes ({ 51 }));
    track().SetCaptionMode (1);
    EXPECT_EQ (track().shownValues[0], 51);
    // 51 is 2 * 24 + 3: octave 2 and the fourth quarter tone in it, C#+.
    EXPECT_EQ (track().captionOf (0), "C#+2");
}

TEST_F (TrackView, TheWheelStepsPlainValuesOnlyAndNeverIntoResetOrOff)
{
    struct Case
    {
        int track;
        int start;
        bool quantize;
        float delta;
        int after;
        bool reported;
    };
    // The wheel moves by 1, or by 2 under quantize. Upwards, a result above 125 is dropped rather
    // than clamped, so 124 + 2 = 126 leaves 124; a result below 0 is dropped as well. Downwards,
    // reset counts as 126, so 126 - 2 = 124, and off under quantize goes to 127 - 2 = 125 and is
    // then lowered to 124.
    const Case cases[] = {
        // clang-format off
        { 0, 40,  false,  1.0f, 41,  true },
        { 0, 40,  false, -1.0f, 39,  true },
        { 0, 125, false,  1.0f, 125, false },     // 126 would be reset
        { 0, 124, true,   1.0f, 124, false },
        { 0, 0,   false, -1.0f, 0,   false },
        { 0, 1,   true,  -1.0f, 1,   false },     // -1 is below 0
        { 0, 126, false, -1.0f, 125, true },
        { 0, 126, true,  -1.0f, 124, true },
        { 0, 127, false, -1.0f, 126, true },      // off turned down is reset
        { 0, 127, true,  -1.0f, 124, true },      // 125, lowered by Quantize
        { 0, 127, false,  1.0f, 127, false },
        { 1, 126, false, -1.0f, 125, true },
        { 0, 40,  false,  0.0f, 40,  false },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        auto& t = track (c.track);
        t.quantize = c.quantize;
        t.SetValueS (stepBytes ({ 0, 0, 0, 0, 0, 0, c.start }));
        TrackEvents::wheel (t, stepX (6), belowStrip, c.delta);

        EXPECT_EQ (t.shownValues[6], c.after) << c.start << " " << c.delta;
        EXPECT_EQ (t.dragValues[6], c.start) << "the wheel leaves the drag memory";
        EXPECT_EQ (listener.take().size(), c.reported ? 1u : 0u) << c.start << " " << c.delta;
    }

    TrackEvents::wheel (track(), 32.0f * 7, belowStrip, 1.0f);
    EXPECT_EQ (track().currentStep, -1);
    EXPECT_TRUE (listener.take().empty());
}

TEST_F (TrackView, AThumbnailEnlargesOnAPressAndEditsOnTheWheel)
{
    auto& t = track (1);
    t.MoveMe (409, 94, 136, 60);
    t.ScaleMe (0.85f);
    t.viewKind = SeqClass::thumbnail;
    t.SetValueS (stepBytes ({ 10, 20, 30 }));

    // With steps 7 pixels wide, x = 17 lies in step 2. Neither press touches that step: each
    // reports code 69 with 140 and 0, and the drag adds nothing.
    TrackEvents::press (t, 7.0f * 2 + 3.0f, 5.0f);
    TrackEvents::press (t, 7.0f * 2 + 3.0f, 40.0f);
    TrackEvents::drag (t, 7.0f * 2 + 3.0f, 1.0f);
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 1, 69, 140, 0 }, { 1, 69, 140, 0 } }));
    EXPECT_EQ (t.shownValues[2], 30);

    TrackEvents::wheel (t, 7.0f * 2 + 3.0f, 40.0f, 1.0f);
    EXPECT_EQ (t.shownValues[2], 31);
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 1, 68, 142, 31 } }));

    t.SwitchMe();
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 1, 69, 140, 0 } }));
}

TEST_F (TrackView, LoadingClampsToTheTracksRangeAndReportsNothing)
{
    // Bytes beyond a track's limit are held to it, so 200 loads as 127 on track 0 but as 126 on
    // the others, where a loaded off turns into reset.
    const auto loaded = stepBytes ({ 127, 126, 125, 200, 255, 0, 64 });
    for (auto& t : tracks)
        t->SetValueS (loaded);

    EXPECT_EQ (shown (0), (std::vector<int> { 127, 126, 125, 127, 127, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    for (int t = 1; t < 4; ++t)
    {
        EXPECT_EQ (shown (t), (std::vector<int> { 126, 126, 125, 126, 126, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0 })) << t;
        EXPECT_EQ (track (t).captionOf (0), "RST");
        EXPECT_EQ (track (t).dragValues[0], 126);
    }

    EXPECT_EQ (track (0).captionOf (0), "OFF");

    // A longer array loads its first sixteen bytes.
    juce::Array<juce::uint8> longer;
    for (int i = 0; i < 40; ++i)
        longer.add ((juce::uint8) i);
    track().SetValueS (longer);
    EXPECT_EQ (track().shownValues[15], 15);

    EXPECT_TRUE (listener.take().empty());
}

TEST_F (TrackView, AValueFromOutsideIsClampedKeepsTheDragMemoryAndReportsNothing)
{
    track (1).SetValueS (stepBytes ({ 40 }));
    // Track 1 ends at 126, so 127 becomes 126, and -9 becomes 0. SetValue changes shownValues
    // alone; dragValues keeps the loaded 40.
    track (1).SetValue (0, 127);
    EXPECT_EQ (track (1).shownValues[0], 126);
    track (1).SetValue (0, -9);
    EXPECT_EQ (track (1).shownValues[0], 0);
    EXPECT_EQ (track (1).dragValues[0], 40);

    // Without this refusal these steps would write outside the sixteen values.
    for (int step : { -1, 16, 1000 })
        track (1).SetValue (step, 50);
    EXPECT_EQ (shown (1), std::vector<int> (16, 0));
    EXPECT_TRUE (listener.take().empty());

    // The drag memory still holds the loaded 40, so a drag to 40 changes nothing.
    dragStep (track (1), 0, 40);
    EXPECT_EQ (track (1).shownValues[0], 0);
    EXPECT_TRUE (listener.take().empty());
}

TEST_F (TrackView, TheSetRuleRefusesStepsOutsideTheTrack)
{
    for (int step : { -1, 16 })
        track().ValueChanged (step, 50);
    EXPECT_TRUE (listener.take().empty());

    // The step is valid here but the value is not: 300 is held to stepMax, 127, and index 144 is
    // 140 + 4.
    track().ValueChanged (4, 300);
    EXPECT_EQ (listener.take(), (std::vector<TrackReport> { { 0, 68, 144, 127 } }));
}

TEST_F (TrackView, CaptionsAreNumbersOrQuarterToneNotes)
{
    struct Case
    {
        int value;
        const char* note;
    };
    // Notes count quarter tones, 24 to an octave from C0, and the + marks a quarter tone above the
    // named note: 125 is 5 * 24 + 5, so D+ in octave 5.
    const Case cases[] = { { 0, "C0" }, { 1, "C+0" }, { 24, "C1" }, { 51, "C#+2" }, { 125, "D+5" }, { 23, "B+0" } };

    for (int destination : { 1, 2, 3, 4, 0, -1, 200 })
    {
        track().SetCaptionMode (destination);
        const bool notes = destination >= 1 && destination <= 3;
        EXPECT_EQ (track().noteCaptions, notes) << destination;

        for (const auto& c : cases)
        {
            track().SetValueS (stepBytes ({ c.value }));
            EXPECT_EQ (track().captionOf (0), notes ? juce::String (c.note) : juce::String (c.value)) << destination;
        }

        track().SetValueS (stepBytes ({ 126, 127 }));
        EXPECT_EQ (track().captionOf (0), "RST");
        EXPECT_EQ (track().captionOf (1), "OFF");
    }

    // KeyListCap names a note by its number alone, so 126 is D#5 here, while captionOf shows RST
    // for a step at 126.
    EXPECT_EQ (SeqClass::KeyListCap (126), "D#5");
    EXPECT_EQ (SeqClass::KeyListCap (-1), juce::String());
    EXPECT_EQ (track().captionOf (16), juce::String());
}

TEST_F (TrackView, ListenersAreAddedOnceAndTheLastAddedHearsFirst)
{
    std::vector<int> order;
    struct Tagged : seqCListener
    {
        Tagged (std::vector<int>& o, int t) : order (o), tag (t) {}
        void SeqC_Action (int, int, int, int) override { order.push_back (tag); }
        std::vector<int>& order;
        int tag;
    };

    Tagged a (order, 1), b (order, 2);
    SeqClass t (controller.state, 3);
    t.addListener (&a);
    t.addListener (&b);
    // Adding the same listener again neither calls it twice nor moves it to the front, and a null
    // one is left out; otherwise the order would not be just 2, 1.
    t.addListener (&a);
    t.addListener (nullptr);
    t.SEQ_Action (68, 140, 5);
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
}
