// The about box: where the picture stands, its close timer (fired by hand, no
// waiting), a click, and what it draws.
#include "editor/AboutPanel.h"

#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

using namespace WidgetEvents;

namespace
{
    struct AboutBox : public ::testing::Test
    {
        // Components and timers need JUCE's message manager. As a fixture member it is there
        // before a test makes its box and goes only after the box is destroyed.
        juce::ScopedJuceInitialiser_GUI juce;
    };
}

TEST_F (AboutBox, CentresThePictureAcrossAndAThirdDown)
{
    struct Case
    {
        int w, h, x, y;
    };
    // The expected places fit (w - 860) / 2 and (h - 440) / 3 in whole numbers. For 1000 x 870
    // that is 140 / 2 = 70 and 430 / 3 = 143; for 454 x 330 it is -406 / 2 = -203 and -110 / 3 =
    // -36, where rounding down would give -37.
    const Case cases[] = {
        { 1000, 870, 70, 143 },
        { 860, 440, 0, 0 },
        { 861, 442, 0, 0 },
        { 454, 330, -203, -36 },   // smaller than the box: truncated toward zero
    };
    for (const auto& c : cases)
    {
        AboutPanel box ("1.2.2", 0);
        box.setMidPos (c.w, c.h);
        EXPECT_EQ (box.boxX, c.x) << c.w << " x " << c.h;
        EXPECT_EQ (box.boxY, c.y) << c.w << " x " << c.h;
        // The component covers the whole view; only boxX and boxY say where the picture goes.
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        EXPECT_TRUE (box.isAlwaysOnTop());
    }
}

TEST_F (AboutBox, ItsTimerFiresOnceAndAClickOrCloseEndsIt)
{
    {
        AboutPanel box ("1.2.2", 2000);
        // Records the flag as it stands when the change is told. The single 0 expected below shows
        // that there is one change and that timerRunning is already false by then, so a listener
        // can rely on it.
        ChangeRecorder changes { box, [&] { return (int) box.timerRunning; } };
        EXPECT_TRUE (box.timerRunning);
        EXPECT_TRUE (box.isTimerRunning());
        EXPECT_EQ (box.getTimerInterval(), 2000);

        box.timerCallback();
        EXPECT_EQ (changes.take(), std::vector<int> { 0 });
        EXPECT_FALSE (box.isTimerRunning());
    }
    {
        // Opened from the menu: no timer, it stays until clicked.
        AboutPanel box ("1.2.2", 0);
        ChangeRecorder changes { box, [] { return 1; } };
        EXPECT_FALSE (box.timerRunning);
        EXPECT_FALSE (box.isTimerRunning());
        EXPECT_TRUE (changes.take().empty());
        press (box, 400, 300);
        EXPECT_EQ (changes.take(), std::vector<int> { 1 });
    }
    {
        // A click before the timer ends asks to close; closing stops the timer.
        juce::Component root;
        root.setSize (1000, 870);
        AboutPanel box ("1.2.2", 2000);
        root.addChildComponent (box);
        box.setMidPos (1000, 870);
        // addChildComponent leaves the box hidden; entering the modal state is what shows it.
        box.enterModalState (false);
        EXPECT_TRUE (box.isVisible());

        ChangeRecorder changes { box, [] { return 1; } };
        // At 5, 5 the click is well outside the picture, which starts at 70, 143, and still asks
        // to close.
        press (box, 5, 5);
        EXPECT_EQ (changes.take(), std::vector<int> { 1 });

        box.CloseMe();
        EXPECT_FALSE (box.timerRunning);
        EXPECT_FALSE (box.isTimerRunning());
        EXPECT_FALSE (box.isVisible());
        EXPECT_FALSE (box.isCurrentlyModal (false));
        // CloseMe() itself tells no change, so an owner that closes the box on a change is not
        // called again.
        EXPECT_TRUE (changes.take().empty());
        root.removeAllChildren();
    }
}

TEST_F (AboutBox, DrawsThePictureAndTheVersionOverADimmedView)
{
    AboutPanel box ("1.2.2", 0);
    EXPECT_EQ (box.version, "1.2.2");
    ASSERT_TRUE (box.splashImage.isValid());
    EXPECT_EQ (box.splashImage.getWidth(), 600);
    EXPECT_EQ (box.splashImage.getHeight(), 456);

    // Must come before painting: it sets both the size that is dimmed and the corner that the
    // picture and the version line are placed from.
    box.setMidPos (1000, 870);
    RecordingGraphics rec;
    rec.paint (box);

    ASSERT_FALSE (rec.fills.empty());
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1000, 870));
    // Black at alpha 0x66, 102 of 255, so 40 percent opaque.
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0x66000000));

    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_TRUE (rec.images[0].isFrom (box.splashImage));
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (70, 143, 600, 456));
    EXPECT_EQ (rec.images[0].opacity, 1.0f);

    const auto* line = rec.findText ("Version 1.2.2");
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->colour(), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (line->font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (line->start.x, 410.0f);                // left-justified at x + 340
    EXPECT_GT (line->start.y, 213.0f);                       // inside y + 70 .. y + 100
    EXPECT_LT (line->start.y, 243.0f);
    // All text drawn, joined, is this one line, so nothing else is written.
    EXPECT_EQ (rec.joinedText(), "Version 1.2.2");
}
