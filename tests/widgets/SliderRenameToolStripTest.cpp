// The millisecond slider, the rename box and the window tool strip.
#include "widgets/RateSlider.h"
#include "widgets/RenameCnt.h"
#include "widgets/WinMovCan.h"

#include "support/RecordingGraphics.h"
#include "support/RepaintCounter.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;
    using namespace WidgetEvents;

    juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

    class Kit : public ::testing::Test
    {
    protected:
        // First member, so it outlives the recorder and whatever a test creates. Its name does not
        // get in the way of juce::Colours and the like, because a name before :: is looked up
        // among namespaces and types only.
        juce::ScopedJuceInitialiser_GUI juce;
        RecordingGraphics rec;
    };

    struct SliderFixture : Kit
    {
        RateSlider slider;
        // Declared after slider, so it is destroyed before the object it listens to.
        ChangeRecorder changes { slider, [this] { return (int) slider.value; } };
    };

    // Notes each action as its tag and the code. Several listeners share one log, which makes the
    // order of the calls visible; the log has to outlive them.
    struct StripLog : winToolListener
    {
        StripLog (std::vector<std::pair<int, int>>& l, int tag) : log (l), me (tag) {}
        void WIN_Action (WinMovCan*, int code) override { log.push_back ({ me, code }); }
        std::vector<std::pair<int, int>>& log;
        int me;
    };
}

TEST_F (SliderFixture, DragSetsMillisecondsFromTheTrackAndClampsBeyondIt)
{
    EXPECT_EQ (slider.getBounds(), Rect (0, 0, 200, 18));
    EXPECT_EQ (slider.upImage.getBounds(), Rect (0, 0, 200, 18));
    EXPECT_EQ (slider.downImage.getBounds(), Rect (0, 0, 200, 18));
    struct Case
    {
        int x, ms;
    };
    // The track runs from x 18 to 182, and the value is (x - 18) x 1000 / 164 in whole
    // milliseconds, held within 0 to 1000: x 100 gives 82 / 164, so 500, and x 50 gives 195.1, so
    // 195. Neighbouring cases such as 183 and 400 clamp to the same value and still report.
    const Case cases[] = { { 100, 500 }, { 182, 1000 }, { 19, 6 }, { 18, 0 }, { 50, 195 }, { 183, 1000 }, { 400, 1000 }, { 17, 0 }, { -40, 0 } };

    press (slider, 60, 9);
    EXPECT_TRUE (slider.dragging);
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_EQ (slider.value, 0.0f);          // the press itself moves nothing
    EXPECT_TRUE (changes.take().empty());

    for (auto c : cases)
    {
        drag (slider, c.x, 9);
        EXPECT_EQ (changes.take(), std::vector<int> { c.ms }) << c.x;
        EXPECT_EQ (slider.value, (float) c.ms);
    }

    // A drag to where the value already is still reports it.
    drag (slider, 19, 9);
    EXPECT_EQ (changes.take(), std::vector<int> { 6 });

    // The drag lasts past the release, until the next press.
    release (slider, 19, 9);
    EXPECT_TRUE (slider.dragging);
    // On the left arrow, which ends the drag state; the drag that follows must therefore leave the
    // value at 6.
    press (slider, 5, 9);
    EXPECT_FALSE (slider.dragging);
    drag (slider, 100, 9);
    EXPECT_EQ (slider.value, 6.0f);
}

TEST_F (SliderFixture, HeldArrowStepsEveryTickAndStopsAtTheEndsButKeepsReporting)
{
    // One below the maximum, so the first tick reaches 1000 and the next two repeat it.
    slider.SetValue (999);
    EXPECT_TRUE (changes.take().empty());

    press (slider, 190, 9);
    EXPECT_TRUE (slider.rightHeld);
    EXPECT_TRUE (slider.isTimerRunning());
    EXPECT_EQ (slider.getTimerInterval(), 100);
    EXPECT_EQ (slider.value, 999.0f);       // the first step comes with the first tick

    // Change messages of one pass coalesce, so each tick is taken alone.
    for (int tick = 0; tick < 3; ++tick)
    {
        // Called by hand, so the test need not wait for the 100 ms timer.
        slider.timerCallback();
        EXPECT_EQ (changes.take(), std::vector<int> { 1000 }) << tick;
    }

    release (slider, 190, 9);
    EXPECT_FALSE (slider.rightHeld);
    EXPECT_FALSE (slider.isTimerRunning());

    // Pressing and releasing the right arrow without a tick must leave 1 in place. A step on the
    // press would make it 2, and the first left tick below would then report 1, not 0.
    slider.SetValue (1);
    press (slider, 183, 9);                  // the first pixel of the right arrow
    EXPECT_TRUE (slider.rightHeld);
    release (slider, 183, 9);

    // Last pixel of the left arrow, which covers x 0 to 17.
    press (slider, 17, 9);
    EXPECT_TRUE (slider.leftHeld);
    for (int tick = 0; tick < 2; ++tick)
    {
        slider.timerCallback();
        EXPECT_EQ (changes.take(), std::vector<int> { 0 }) << tick;
    }
}

TEST_F (SliderFixture, SetValueClampsWithoutReportingAndTheWheelIsIgnored)
{
    struct Case
    {
        int ms;
        const char* text;
    };
    for (auto c : { Case { -5, "0 ms" }, Case { 2000, "1000 ms" }, Case { 250, "250 ms" } })
    {
        slider.SetValue (c.ms);
        // SetValue is silent, so the clamped result is read from the painted caption. The recorder
        // is shared between cases and has to be cleared, or earlier captions would be joined in.
        rec.clear();
        rec.paint (slider);
        EXPECT_EQ (rec.joinedText(), c.text) << c.ms;
    }
    wheel (slider, 1.0f);
    slider.mouseDoubleClick (at (slider, 100, 9));
    EXPECT_EQ (slider.value, 250.0f);
    EXPECT_TRUE (changes.take().empty());

    // Unlike SetValue this reports, even when the value is the one already held.
    slider.ValueChanging (250);
    EXPECT_EQ (changes.take(), std::vector<int> { 250 });
}

TEST_F (SliderFixture, PaintBlackensTheTrackRightOfTheValueAndPressesTheHeldArrow)
{
    const auto up = blank (200, 18), down = blank (200, 18);
    slider.upImage = up;
    slider.downImage = down;

    struct Case
    {
        int ms;
        bool left;
        Rect dark;
    };
    // The dark part begins at 18 + ms x 164 / 1000 and ends at 182: 250 ms gives 18 + 41 = 59 and
    // a width of 123.
    for (auto c : { Case { 0, true, { 18, 1, 164, 16 } }, Case { 500, false, { 100, 1, 82, 16 } },
                    Case { 1000, false, { 182, 1, 0, 16 } }, Case { 250, false, { 59, 1, 123, 16 } } })
    {
        slider.SetValue (c.ms);
        press (slider, c.left ? 3 : 195, 9);
        rec.clear();
        rec.paint (slider);

        ASSERT_EQ (rec.images.size(), 2u) << c.ms;
        EXPECT_EQ (rec.images[0].sourceIn (up), Rect (0, 0, 200, 18));
        EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, 200, 18));
        EXPECT_EQ (rec.images[1].sourceIn (down), c.left ? Rect (0, 0, 18, 18) : Rect (182, 0, 18, 18));
        EXPECT_EQ (rec.images[1].destInt(), c.left ? Rect (0, 0, 18, 18) : Rect (182, 0, 18, 18));

        // White first, the blackened part after the images (none at the maximum).
        ASSERT_GE (rec.fills.size(), 1u);
        EXPECT_EQ (rec.fills[0].colour(), juce::Colours::white);
        if (c.dark.getWidth() > 0)
        {
            ASSERT_EQ (rec.fills.size(), 2u);
            EXPECT_EQ (rec.fills[1].bounds.toNearestInt(), c.dark) << c.ms;
            EXPECT_EQ (rec.fills[1].colour(), juce::Colours::black);
        }

        ASSERT_EQ (rec.texts.size(), 1u);
        EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFFFF2FF));
        EXPECT_NEAR (rec.texts[0].bounds.getCentreX(), 98.0f, 2.0f);
        // Lets go of the arrow, or the next case would start with it still held.
        release (slider, 0, 0);
    }
}

TEST_F (Kit, RenameBoxLimitsTheNameTo16CharactersWithCancelLeftAndOkRight)
{
    // The box is given a position and sets its own size. Both buttons sit at y 26 below the 24
    // pixel field, OK ending at 130 + 50 = 180, the right edge.
    RenameCnt box (12, 34, "Fat Bass");
    EXPECT_EQ (box.getBounds(), Rect (12, 34, 180, 50));
    EXPECT_EQ (box.okButton.getBounds(), Rect (130, 26, 50, 18));
    EXPECT_EQ (box.okButton.buttonId, 1111);
    EXPECT_EQ (box.okButton.caption, "OK");
    EXPECT_EQ (box.cancelButton.getBounds(), Rect (0, 26, 50, 18));
    EXPECT_EQ (box.cancelButton.buttonId, 1113);
    EXPECT_EQ (box.cancelButton.caption, "Cancel");
    EXPECT_EQ (box.textField.getBounds(), Rect (0, 0, 180, 24));
    EXPECT_EQ (box.getNumChildComponents(), 3);
    EXPECT_FALSE (box.textField.isMultiLine());
    EXPECT_FALSE (box.textField.getReturnKeyStartsNewLine());
    EXPECT_EQ (box.textField.getText(), "Fat Bass");

    box.textField.setText ("", false);
    // insertTextAtCaret is the way typed and pasted text enters a juce::TextEditor, so it meets
    // the limit a user would meet.
    box.textField.insertTextAtCaret ("ABCDEFGHIJKLMNO");   // 15
    box.textField.insertTextAtCaret ("P");                 // the 16th fits
    box.textField.insertTextAtCaret ("Q");                 // the 17th is refused
    EXPECT_EQ (box.textField.getText(), "ABCDEFGHIJKLMNOP");

    // Return neither breaks the line nor adds a character.
    box.textField.insertTextAtCaret ("\n");
    EXPECT_EQ (box.textField.getText(), "ABCDEFGHIJKLMNOP");

    // The OK button reports through its own change message.
    ChangeRecorder ok (box.okButton, [] { return 1; });
    press (box.okButton, 5, 5);
    release (box.okButton, 5, 5);
    EXPECT_EQ (ok.take().size(), 1u);

    rec.paint (box);
    ASSERT_FALSE (rec.fills.empty());
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF221414));
}

TEST_F (Kit, ToolStripReportsCloseOnEveryReleaseWherePointerIs)
{
    WinMovCan strip;
    EXPECT_EQ (strip.getBounds(), Rect (0, 0, 70, 22));
    EXPECT_EQ (strip.restImage.getBounds(), Rect (0, 0, 53, 17));
    EXPECT_EQ (strip.litImage.getBounds(), Rect (0, 0, 53, 17));
    std::vector<std::pair<int, int>> log;
    StripLog a (log, 1), b (log, 2);
    strip.addListener (&a);
    strip.addListener (&b);
    // Adding a listener twice must not make it hear twice: the log below holds one entry for it
    // per action.
    strip.addListener (&a);

    press (strip, 5, 5);
    EXPECT_EQ (strip.lastPressedCode, 122);
    EXPECT_EQ (strip.lastReleasedCode, 0);
    EXPECT_TRUE (log.empty());
    release (strip, 500, -40);              // far outside
    EXPECT_EQ (strip.lastReleasedCode, 122);
    // Listeners are called last added first, so tag 2 precedes tag 1.
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 122 }, { 1, 122 } }));

    // The sequencer panel's title drag goes out on the strip's list.
    log.clear();
    strip.sendAction (WinMovCan::moveCode);
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 123 }, { 1, 123 } }));
}

TEST_F (Kit, ToolStripLightsItsCloseButtonWhileHovered)
{
    WinMovCan strip;
    const auto rest = blank (53, 17), lit = blank (53, 17);
    strip.restImage = rest;
    strip.litImage = lit;
    RepaintCounter repaints (strip);

    rec.paint (strip);
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].sourceIn (rest), Rect (0, 0, 16, 17));
    EXPECT_EQ (rec.images[0].destInt(), Rect (0, 2, 16, 17));
    EXPECT_EQ (rec.images[0].colour(), juce::Colours::black);

    strip.mouseEnter (at (strip, 3, 3));
    EXPECT_EQ (repaints.count(), 0);       // entering does nothing, moving does
    strip.mouseMove (at (strip, 3, 3));
    strip.mouseMove (at (strip, 4, 3));
    // The first move turns the light on and repaints; the second finds it on and asks for nothing.
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_TRUE (strip.hovered);

    rec.clear();
    rec.paint (strip);
    // The lit picture is laid over the resting one, not drawn in its place.
    ASSERT_EQ (rec.images.size(), 2u);
    EXPECT_EQ (rec.images[1].sourceIn (lit), Rect (0, 0, 16, 17));
    EXPECT_EQ (rec.images[1].destInt(), Rect (0, 2, 16, 17));

    strip.mouseExit (at (strip, 90, 3));
    EXPECT_FALSE (strip.hovered);
    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (Kit, ToolStripListenerMayCloseTheWindowHoldingIt)
{
    auto window = std::make_unique<juce::Component>();
    // A juce::Component does not own its children, so the strip has to be deleted by hand; its
    // destructor takes it out of the window.
    auto* strip = new WinMovCan();
    window->addChildComponent (strip);
    std::vector<std::pair<int, int>> log;
    StripLog earlier (log, 1);

    struct Closer : winToolListener
    {
        std::unique_ptr<juce::Component>& window;
        explicit Closer (std::unique_ptr<juce::Component>& w) : window (w) {}
        void WIN_Action (WinMovCan* s, int) override
        {
            // The strip is destroyed while its own mouseUp is still running, so once this listener
            // returns nothing of the strip may be read.
            delete s;
            window.reset();
        }
    } closer (window);

    strip->addListener (&earlier);
    // Added last and so called first; earlier would be next, but the strip is gone by then and the
    // log has to stay empty.
    strip->addListener (&closer);
    strip->mouseUp (at (*strip, 1, 1));
    // The strip pointer dangles from here on and is not used again.
    EXPECT_EQ (window, nullptr);
    EXPECT_TRUE (log.empty());
}
