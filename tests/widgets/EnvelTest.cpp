/*
 * Drives an envelope graph with made-up mouse events and checks its corners, its handle boxes, the
 * stage values and the codes it sends. Stage values become corner points, corners become the
 * outline and the hit boxes, and a drag on a handle turns pixels back into stage values. A change
 * message carries no data, so the recorder reads lastAction when one arrives: 67 for a press on a
 * handle, 1 for a changed stage, 66 some time after a release and 100 for a context click. Tests
 * take the codes after a step so that the next check sees new ones only.
 */
#include "widgets/Envel.h"
#include "widgets/KroResor.h"

#include "support/RepaintCounter.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

using namespace WidgetEvents;

namespace
{
    // Members are built in the order declared and destroyed in reverse: the graph needs the
    // resources, and the recorder listens to the graph. A new graph has all four stages at 30,
    // which many tests rely on without setting them.
    class EnvelopeGraph : public ::testing::Test
    {
    protected:
        EnvelopeGraph()
        {
            graph.setBounds (0, 0, 250, 76);
        }

        // Scaled corner p, truncated to whole pixels.
        int cornerX (int p) const { return (int) (graph.pointX[p] * graph.uiScale); }
        int cornerY (int p) const { return (int) (graph.pointY[p] * graph.uiScale); }

        // Same order as the stage numbers of SetValue: 0 is A, 1 is D, 2 is S and 3 is R.
        std::vector<float> stages() const { return { graph.stageA, graph.stageD, graph.stageS, graph.stageR }; }

        juce::ScopedJuceInitialiser_GUI juce;
        KroResor resources;
        Envel graph { resources };
        ChangeRecorder changes { graph, [this] { return graph.lastAction; } };
    };

    using Codes = std::vector<int>;
}

TEST_F (EnvelopeGraph, CornersFollowTheStages)
{
    struct Case
    {
        float a, d, s, r;
        float x[5], y[5];
    };
    // Pixels per stage value, about 0.457. From x 5, attack, decay and release each add value * k,
    // and the plateau between decay and release is always 120 * k wide. Its height is 68 - s * k.
    // With all four at 30: 5 + 13.7 = 18.7, then 32.4, then 32.4 + 54.8 = 87.2, then 100.9, and y
    // is 68 - 13.7 = 54.3.
    const float k = 58.0f / 127.0f;
    const Case cases[] = {
        // clang-format off
        { 30, 30, 30, 30,     { 5, 18.7f, 32.4f, 87.2f, 100.9f },                      { 68, 4, 54.3f, 54.3f, 68 } },
        { 0, 0, 0, 0,         { 5, 5, 5, 5 + 120 * k, 5 + 120 * k },                   { 68, 4, 68, 68, 68 } },
        { 127, 127, 127, 127, { 5, 63, 121, 121 + 120 * k, 233.8f },                   { 68, 4, 10, 10, 68 } },
        { 10, 0, 127, 64,     { 5, 5 + 10 * k, 5 + 10 * k, 5 + 130 * k, 5 + 194 * k }, { 68, 4, 10, 10, 68 } },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        graph.SetValue (0, (int) c.a);
        graph.SetValue (1, (int) c.d);
        graph.SetValue (2, (int) c.s);
        graph.SetValue (3, (int) c.r);

        for (int p = 0; p < 5; ++p)
        {
            EXPECT_NEAR (graph.pointX[p], c.x[p], 0.05f) << c.a << " corner " << p;
            EXPECT_NEAR (graph.pointY[p], c.y[p], 0.05f) << c.a << " corner " << p;
        }
    }

    // Stage numbers outside 0..3 change nothing.
    graph.SetValue (4, 99);
    graph.SetValue (-1, 99);
    EXPECT_EQ (stages(), (std::vector<float> { 10, 0, 127, 64 }));
    // Setting stages from code sends no message, neither for the valid calls above nor for the
    // ignored ones, so a listener that calls SetValue does not trigger itself.
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (EnvelopeGraph, OutlineIsTheClosedPathOfTheScaledCorners)
{
    graph.uiScale = 2.0f;
    graph.setBounds (0, 0, 500, 152);   // resized rebuilds the outline at the new scale

    // The default corners doubled: 5 and 100.9 across give 10 and 201.8, and 4 and 68 down give 8
    // and 136.
    const auto box = graph.outline.getBounds();
    EXPECT_NEAR (box.getX(), 10.0f, 0.01f);
    EXPECT_NEAR (box.getY(), 8.0f, 0.01f);
    EXPECT_NEAR (box.getRight(), 201.8f, 0.05f);
    EXPECT_NEAR (box.getBottom(), 136.0f, 0.01f);

    juce::Path::Iterator it (graph.outline);
    std::vector<juce::Point<float>> points;
    bool closed = false;
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::closePath)
            closed = true;
        else
            points.emplace_back (it.x1, it.y1);
    }
    // One start point and four lines. The closing element carries no point of its own, so a sixth
    // point would mean the path was closed by an extra line.
    ASSERT_EQ (points.size(), 5u);
    EXPECT_TRUE (closed);
    for (int p = 0; p < 5; ++p)
    {
        EXPECT_NEAR (points[(size_t) p].x, graph.pointX[p] * 2.0f, 0.001f);
        EXPECT_NEAR (points[(size_t) p].y, graph.pointY[p] * 2.0f, 0.001f);
    }
}

TEST_F (EnvelopeGraph, HandleBoxesAreStrictAndTestedInOrder)
{
    for (float scale : { 1.0f, 2.0f, 0.75f })
    {
        graph.uiScale = scale;
        graph.SetValue (0, 30);   // rebuild at this scale
        // Half the side of a handle box; it grows with the scale as the corners do.
        const float r = 7 * scale;

        auto hits = [&] (float x, float y) { return graph.hitHandle ((int) std::floor (x), (int) std::floor (y)); };

        // Just inside and just outside each box, through whole pixels.
        for (int p : { 1, 4 })
        {
            const float cx = graph.pointX[p] * scale, cy = graph.pointY[p] * scale;
            const int handle = p == 1 ? Envel::attackPeak : Envel::releaseEnd;
            // The first whole pixel strictly inside the left edge and the first one on or past the
            // right edge. At scale 1 the peak is at 18.7, so the box runs from 11.7 to 25.7 and
            // these are 12 and 26.
            const int xIn = (int) std::floor (cx - r) + 1, xOut = (int) std::ceil (cx + r);

            EXPECT_EQ (graph.hitHandle (xIn, (int) cy), handle) << scale;
            EXPECT_EQ (graph.hitHandle (xOut, (int) cy), Envel::noHandle) << scale;
            // At scale 1 the peak's lower edge is exactly 4 + 7 = 11, so this also shows that a
            // point on the edge misses.
            EXPECT_EQ (graph.hitHandle ((int) cx, (int) std::ceil (cy + r)), Envel::noHandle) << scale;
        }

        // The plateau's box spans both its corners, 7 pixels further at each end: 25.4 to 94.2 at
        // scale 1. The point just past its right end is no hit either, as the release end's box
        // starts lower, at y 61.
        const float y = graph.pointY[2] * scale;
        EXPECT_EQ (hits (graph.pointX[2] * scale - r + 1, y), Envel::sustainPlateau) << scale;
        EXPECT_EQ (hits (graph.pointX[3] * scale + r - 1, y), Envel::sustainPlateau) << scale;
        EXPECT_EQ (graph.hitHandle ((int) std::ceil (graph.pointX[3] * scale + r), (int) y), Envel::noHandle) << scale;
        EXPECT_EQ (graph.hitHandle ((int) (graph.pointX[2] * scale), (int) std::ceil (y + r)), Envel::noHandle) << scale;
    }

    // At scale 2 the corner boxes are 28 pixels wide around the scaled corner:
    // corner P1 sits at (37.4, 8), so x runs over 24 to 51 and y up to 21.
    graph.uiScale = 2.0f;
    graph.SetValue (0, 30);
    EXPECT_EQ (graph.hitHandle (24, 8), Envel::attackPeak);
    EXPECT_EQ (graph.hitHandle (23, 8), Envel::noHandle);
    EXPECT_EQ (graph.hitHandle (51, 8), Envel::attackPeak);
    EXPECT_EQ (graph.hitHandle (52, 8), Envel::noHandle);
    EXPECT_EQ (graph.hitHandle (37, 21), Envel::attackPeak);
    EXPECT_EQ (graph.hitHandle (37, 22), Envel::noHandle);

    // With zero times all of P1, P2 and P0 coincide in x; the attack peak wins
    // where its box and the plateau's overlap, and the release end wins over
    // the plateau.
    graph.uiScale = 1.0f;
    graph.SetValue (0, 0);
    graph.SetValue (1, 0);
    graph.SetValue (2, 127);   // plateau at y 10, 6 below the peak
    graph.SetValue (3, 0);
    // The peak's box reaches down to y 11 and the plateau's runs from 3 to 17, so y 7 is in both
    // and y 12 in the plateau's alone.
    EXPECT_EQ (graph.hitHandle (5, 7), Envel::attackPeak);
    EXPECT_EQ (graph.hitHandle (5, 12), Envel::sustainPlateau);
    graph.SetValue (2, 0);     // plateau on the base line, ending at the release end
    EXPECT_EQ (graph.hitHandle ((int) graph.pointX[4], 66), Envel::releaseEnd);
}

TEST_F (EnvelopeGraph, PressOnAHandleBeginsADragAndBesideItNothing)
{
    press (graph, cornerX (1) + 3, cornerY (1));
    EXPECT_TRUE (graph.dragArmed);
    EXPECT_EQ (graph.activeHandle, Envel::attackPeak);
    EXPECT_EQ (changes.take(), Codes { 67 });

    // The box ends at 18.7 + 7 = 25.7 and this x is 26, one pixel too far. The press must also
    // clear the drag armed by the one before, or the drag below would still move the attack.
    press (graph, (int) (graph.pointX[1] + 8), cornerY (1) + 1);
    EXPECT_FALSE (graph.dragArmed);
    EXPECT_EQ (graph.activeHandle, Envel::noHandle);
    EXPECT_TRUE (changes.take().empty());

    drag (graph, 200, 10);
    EXPECT_EQ (graph.stageA, 30.0f);
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (EnvelopeGraph, DraggingTheAttackStepsOneValuePerPixelAndAHalf)
{
    const int x0 = cornerX (1), y0 = cornerY (1);
    press (graph, x0, y0);
    // Drops the 67 of the press, so the next take shows what the drag sent.
    changes.take();

    drag (graph, x0 + 1, y0);          // 0.67 of a step rounds to one
    EXPECT_EQ (graph.stageA, 31.0f);
    EXPECT_EQ (changes.take(), Codes { 1 });

    drag (graph, x0 + 2, y0);          // 1.33 steps: still one, so nothing is sent
    EXPECT_EQ (graph.stageA, 31.0f);
    EXPECT_TRUE (changes.take().empty());

    drag (graph, x0 + 1, y0 + 30);     // y alone moves nothing of the attack
    EXPECT_EQ (changes.take(), Codes {});

    // Steps count from the press, not from the previous event: 15 / 1.5 = 10 on top of the 30 held
    // at the press.
    drag (graph, x0 + 15, y0);
    EXPECT_EQ (graph.stageA, 40.0f);
    EXPECT_EQ (graph.stageD, 30.0f);
    EXPECT_EQ (graph.stageS, 30.0f);
    EXPECT_EQ (changes.take(), Codes { 1 });
    // The corner moves by 0.457 pixels per value while the pointer needs 1.5, so it falls behind:
    // these 15 pixels shift it by about 4.6.
    EXPECT_NEAR (graph.pointX[1], 5 + 40 * graph.unit, 0.001f);

    // 500 pixels are some 333 steps, far beyond either end, so the value stops at 0 and at 127.
    drag (graph, x0 - 500, y0);
    EXPECT_EQ (graph.stageA, 0.0f);
    drag (graph, x0 + 500, y0);
    EXPECT_EQ (graph.stageA, 127.0f);
    changes.take();

    drag (graph, x0 + 501, y0);        // still past the maximum: no change, no message
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (EnvelopeGraph, StepsRoundToTheNearestValueEitherWay)
{
    // (x - press) / 1.5, rounded: whole pixels never fall on a half step.
    struct Case
    {
        int dx;
        float attack;
    };
    // Cutting off the fraction instead of rounding would leave 30 for 1 and -1 and give 32 for 4.
    const Case cases[] = { { 1, 31 }, { 2, 31 }, { 3, 32 }, { 4, 33 }, { -1, 29 }, { -2, 29 }, { -3, 28 } };

    for (const auto& c : cases)
    {
        // Each case starts again from 30, and the corner is read afterwards because the last drag
        // moved it.
        graph.SetValue (0, 30);
        const int x0 = cornerX (1), y0 = cornerY (1);
        press (graph, x0, y0);
        drag (graph, x0 + c.dx, y0);
        EXPECT_EQ (graph.stageA, c.attack) << c.dx;
        release (graph, x0 + c.dx, y0);
    }
}

TEST_F (EnvelopeGraph, ThePlateauMovesDecayAndSustainTogether)
{
    // Pressed 20 pixels along the plateau, away from its corners, to show that the whole line can
    // be gripped.
    const int x0 = cornerX (2) + 20, y0 = cornerY (2);
    press (graph, x0, y0);
    EXPECT_EQ (graph.activeHandle, Envel::sustainPlateau);
    changes.take();

    // Two steps each way. Moving up raises the sustain, as y grows downwards, and although two
    // stages change one message arrives.
    drag (graph, x0 + 3, y0 - 3);
    EXPECT_EQ (graph.stageD, 32.0f);
    EXPECT_EQ (graph.stageS, 32.0f);
    EXPECT_EQ (graph.stageA, 30.0f);
    EXPECT_EQ (graph.stageR, 30.0f);
    EXPECT_EQ (changes.take(), Codes { 1 });

    drag (graph, x0 + 3, y0 - 6);      // up alone
    EXPECT_EQ (graph.stageS, 34.0f);
    EXPECT_EQ (changes.take(), Codes { 1 });

    drag (graph, x0 + 3, y0 + 500);
    EXPECT_EQ (graph.stageS, 0.0f);
    drag (graph, x0 - 500, y0 - 500);
    EXPECT_EQ (graph.stageS, 127.0f);
    EXPECT_EQ (graph.stageD, 0.0f);
}

TEST_F (EnvelopeGraph, TheReleaseEndMovesTheReleaseOnly)
{
    // Two pixels above the base line and well inside the release end's box. The 30 pixels up in
    // the drag must leave the sustain alone.
    const int x0 = cornerX (4), y0 = cornerY (4) - 2;
    press (graph, x0, y0);
    EXPECT_EQ (graph.activeHandle, Envel::releaseEnd);

    drag (graph, x0 + 6, y0 - 30);
    EXPECT_EQ (graph.stageR, 34.0f);
    EXPECT_EQ (graph.stageS, 30.0f);
    EXPECT_EQ (graph.stageD, 30.0f);
}

TEST_F (EnvelopeGraph, ANewDragCountsItsFirstEventWhereverTheLastOneEnded)
{
    const int x0 = cornerX (1), y0 = cornerY (1);
    press (graph, x0, y0);
    drag (graph, x0 + 15, y0);
    release (graph, x0 + 15, y0);
    ASSERT_EQ (graph.stageA, 40.0f);

    // The peak moved 10 steps right; press on it again, drag back to where
    // the last drag ended... and further, to that x exactly, then stop.
    const int x1 = cornerX (1);
    // The corner now stands at x 23 and the last drag ended at 33. Dragging there again is 10 /
    // 1.5 = 6.67, so 7 steps and 47. If the graph still remembered the old drag's last position,
    // this event would look like no movement and be dropped.
    press (graph, x1, y0);
    drag (graph, x0 + 15, y0);
    EXPECT_EQ (graph.stageA, 40.0f + (float) std::nearbyint ((x0 + 15 - x1) / 1.5));
}

TEST_F (EnvelopeGraph, ContextPressesSendOneCodeAndStartNoDragOrTimer)
{
    for (auto mods : { right, ctrlLeft })
    {
        press (graph, cornerX (1), cornerY (1), mods);
        EXPECT_FALSE (graph.dragArmed);
        EXPECT_EQ (changes.take(), Codes { 100 });

        drag (graph, cornerX (1) + 30, cornerY (1), mods);
        release (graph, cornerX (1) + 30, cornerY (1), mods);
        EXPECT_FALSE (graph.isTimerRunning());
        EXPECT_EQ (graph.stageA, 30.0f);
        EXPECT_TRUE (changes.take().empty());
    }

    // Below the smallest scale every press is a context click and no drag begins.
    graph.uiScale = 0.5f;
    // Same value, called to rebuild the corners at the new scale before they are read.
    graph.SetValue (0, 30);
    press (graph, cornerX (1), cornerY (1));
    EXPECT_EQ (changes.take(), Codes { 100 });
    drag (graph, cornerX (1) + 30, cornerY (1));
    EXPECT_EQ (graph.stageA, 30.0f);
}

TEST_F (EnvelopeGraph, EveryPlainReleaseEndsWithOneCode66AfterTheDelay)
{
    // The delayed code does not depend on a drag: a press that hit nothing starts the timer on
    // release as well.
    press (graph, 240, 2);   // beside every handle
    release (graph, 240, 2);
    EXPECT_TRUE (graph.isTimerRunning());
    EXPECT_EQ (graph.getTimerInterval(), 100);
    EXPECT_TRUE (changes.take().empty());

    // Called by hand, so the test need not wait 100 ms. The callback has to stop the timer itself,
    // or 66 would be sent again and again.
    graph.timerCallback();
    EXPECT_FALSE (graph.isTimerRunning());
    EXPECT_EQ (changes.take(), Codes { 66 });

    press (graph, cornerX (1), cornerY (1));
    drag (graph, cornerX (1) + 3, cornerY (1));
    release (graph, cornerX (1) + 3, cornerY (1));
    EXPECT_EQ (changes.take(), Codes { 1 });   // 67 then 1, coalesced into the last
    graph.timerCallback();
    EXPECT_EQ (changes.take(), Codes { 66 });
}

TEST_F (EnvelopeGraph, RepaintsOnlyWhenAStageOrTheOutlineChanges)
{
    RepaintCounter repaints (graph);

    const int x0 = cornerX (1), y0 = cornerY (1);
    press (graph, x0, y0);
    drag (graph, x0, y0 + 20);   // the attack ignores y
    // The press sends its 67 but draws nothing new, so it must not repaint either.
    EXPECT_EQ (repaints.count(), 0);

    drag (graph, x0 + 3, y0);
    EXPECT_GT (repaints.count(), 0);

    repaints.reset();
    graph.SetValue (9, 1);       // no stage, but rebuilt and repainted all the same
    EXPECT_GT (repaints.count(), 0);
}
