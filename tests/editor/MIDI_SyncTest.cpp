// The latency panel: what it loads for an ordinary and a Logic-type host, which
// value the slider edits, the buffer-range menu and what it draws.
#include "editor/MIDI_Sync.h"
#include "controller/MIDI_OUT_Control.h"
#include "platform/HostRecognition.h"
#include "widgets/ValueBox.h"

#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;
    using namespace WidgetEvents;

    // Indices 0 to 5 belong to the six sample rates and index 6 is the user value. Each number is
    // its index plus 10, so reading the wrong slot shows up at once.
    const juce::Array<int> sevenValues { 10, 11, 12, 13, 14, 15, 16 };

    class LatencyPanel : public ::testing::Test
    {
    protected:
        // A slider move as the user makes it: its change message reaches the
        // panel, and the panel's own is counted.
        std::vector<int> moveSlider (int ms)
        {
            // Two messages are involved. The slider's is delivered by hand and makes the panel
            // store the value. The panel's own is then picked up by the recorder, which notes the
            // panel's mode at that moment.
            panel.slider->ValueChanging (ms);
            panel.slider->dispatchPendingMessages();
            return changes.take();
        }

        std::vector<int> chooseMode (int answer)
        {
            nextAnswer = answer;
            // Calls the panel's handler directly with the label as its source. The chooser answers
            // within the call, so the new mode is in place when it returns.
            panel.Action_kroLabel (panel.modeLabel.get());
            return changes.take();
        }

        bool sliderShown() const
        {
            // The slider and its "Delay:" caption have to appear and disappear together, so each
            // test that asks for one checks the pair.
            EXPECT_EQ (panel.slider->isVisible(), panel.delayLabel->isVisible());
            return panel.slider->isVisible();
        }

        // Comes first because components and change messages need JUCE running before the panel is
        // built and until it is destroyed.
        juce::ScopedJuceInitialiser_GUI juce;
        RecordingGraphics rec;
        MIDI_Sync panel;
        ChangeRecorder changes { panel, [this] { return panel.mode; } };

        int menus = 0, nextAnswer = 0;
        std::vector<WidgetRecords::MenuItem> menuItems;
        ValueBox::ScopedChooser chooser { [this] (const juce::PopupMenu& m) {
            ++menus;
            menuItems = WidgetRecords::itemsOf (m);
            return nextAnswer;
        } };
    };
}

TEST_F (LatencyPanel, BuildsItsChildrenWhereThePageExpectsThem)
{
    EXPECT_EQ (panel.getBounds(), Rect (0, 0, 400, 200));
    EXPECT_EQ (panel.rateLabel->getBounds(), Rect (76, 30, 60, 14));
    EXPECT_EQ (panel.modeLabel->getBounds(), Rect (216, 30, 60, 14));
    EXPECT_EQ (panel.delayLabel->getBounds(), Rect (26, 48, 150, 24));
    EXPECT_EQ (panel.slider->getBounds(), Rect (76, 50, 200, 18));
    EXPECT_EQ (panel.delayLabel->getText(), "Delay:");
    EXPECT_TRUE (panel.rateLabel->isVisible());
    // The mode label stays hidden until SetMe reports a Logic-type host.
    EXPECT_FALSE (panel.modeLabel->isVisible());
    EXPECT_TRUE (sliderShown());

    for (auto* label : { panel.rateLabel.get(), panel.modeLabel.get() })
    {
        EXPECT_EQ (label->style, 2);
        EXPECT_EQ (label->fillColour, 0xFF282828u);
        EXPECT_EQ (label->borderColour, 0xFF575757u);
        EXPECT_EQ (label->fontHeight, 12.0f);
        EXPECT_EQ (label->fontName, "Arial");
    }

    panel.ShowMe (340, 180, 310, 80);
    EXPECT_EQ (panel.getBounds(), Rect (340, 180, 310, 80));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.shownWidth, 310);
    EXPECT_EQ (panel.shownHeight, 80);
}

TEST_F (LatencyPanel, OrdinaryHostEditsTheValueOfItsSampleRateOnly)
{
    struct Case
    {
        double rateIndex;
        const char* text;
    };
    // The rate index arrives as a double and is cut, not rounded: 3.9 selects index 3, so the
    // label reads 96000 Hz and the slider starts at 13.
    const Case cases[] = { { 0, "44100 Hz" }, { 1, "48000 Hz" }, { 2, "88200 Hz" }, { 3.9, "96000 Hz" }, { 4, "176400 Hz" }, { 5, "192000 Hz" } };
    for (const auto& c : cases)
    {
        const int index = (int) c.rateIndex;
        panel.SetMe (0, 0, c.rateIndex, sevenValues);
        EXPECT_EQ (panel.rateLabel->text, c.text);
        EXPECT_FALSE (panel.modeLabel->isVisible());
        EXPECT_TRUE (sliderShown());
        EXPECT_EQ (panel.slider->value, (float) sevenValues[index]);
        EXPECT_TRUE (changes.take().empty());   // loading reports nothing

        EXPECT_EQ (moveSlider (250), std::vector<int> { 0 }) << c.text;
        // Comparing the whole array with a copy changed in one place also shows that the other six
        // values were left alone.
        auto expected = sevenValues;
        expected.set (index, 250);
        EXPECT_EQ (panel.values, expected) << c.text;
        EXPECT_EQ (panel.mode, 0);
    }
}

TEST_F (LatencyPanel, ARateIndexBeyondTheValuesShowsZeroAndEditsNothing)
{
    // Takes the first index past the seven values, a negative one, one too large for an int, and
    // NaN. Converting the last two to int is undefined in C++, so the range has to be checked
    // while the index is still a double.
    for (double rateIndex : { 7.0, -1.0, 1.0e12, std::nan ("") })
    {
        panel.SetMe (0, 0, rateIndex, sevenValues);
        EXPECT_TRUE (panel.rateLabel->text.isEmpty()) << rateIndex;
        EXPECT_EQ (panel.slider->value, 0.0f);
        // The panel still reports the move even though there is no value to store it in.
        EXPECT_EQ (moveSlider (40).size(), 1u);
        EXPECT_EQ (panel.values, sevenValues) << rateIndex;
    }

    // On the Logic form with fewer than seven values the user value is missing.
    panel.SetMe (1, 400, 1, { 5, 6, 7 });
    EXPECT_EQ (panel.slider->value, 0.0f);
    moveSlider (90);
    // juce::Array::set appends when the index is past the end, so storing without a range check
    // would add a fourth value here.
    EXPECT_EQ (panel.values, (juce::Array<int> { 5, 6, 7 }));
}

TEST_F (LatencyPanel, LogicHostShowsTheBufferRangeAndTheSliderOnlyForUser)
{
    panel.SetMe (1, 402, 3, sevenValues);
    EXPECT_TRUE (panel.modeLabel->isVisible());
    EXPECT_EQ (panel.modeLabel->text, "MEDIUM");
    EXPECT_EQ (panel.rateLabel->text, "96000 Hz");
    EXPECT_FALSE (sliderShown());
    // On a Logic-type host the slider belongs to index 6 even while a fixed range hides it. The
    // rate index, 3 here, affects just the label.
    EXPECT_EQ (panel.valueIndex, 6);

    rec.paint (panel);
    ASSERT_NE (rec.findText ("Buffer Range:"), nullptr);
    EXPECT_EQ (rec.findText ("Buffer Range:")->start, juce::Point<float> (145, 41));

    // USER: the slider edits the seventh value whatever the host's rate.
    panel.SetMe (1, 400, 1, sevenValues);
    EXPECT_TRUE (sliderShown());
    EXPECT_EQ (panel.modeLabel->text, "USER");
    EXPECT_EQ (panel.rateLabel->text, "48000 Hz");
    EXPECT_EQ (panel.slider->value, 16.0f);
    EXPECT_EQ (moveSlider (300), std::vector<int> { 400 });
    EXPECT_EQ (panel.values, (juce::Array<int> { 10, 11, 12, 13, 14, 15, 300 }));

    // An unknown stored mode shows no name.
    panel.SetMe (1, 17, 0, sevenValues);
    EXPECT_TRUE (panel.modeLabel->text.isEmpty());
    EXPECT_FALSE (sliderShown());
}

TEST_F (LatencyPanel, TheModeMenuSwitchesBetweenUserAndTheFixedRanges)
{
    panel.SetMe (1, 402, 0, sevenValues);

    // Choosing USER starts the user value at 0 and shows the slider.
    EXPECT_EQ (chooseMode (400), std::vector<int> { 400 });
    // The menu ids are the mode numbers themselves, so the answer becomes the new mode without
    // conversion, and 0 stays free for a dismissed menu.
    ASSERT_EQ (menuItems.size(), 4u);
    const std::pair<int, const char*> expected[] = { { 400, "USER" }, { 401, "SMALL" }, { 402, "MEDIUM" }, { 403, "LARGE" } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (menuItems[i].id, expected[i].first);
        EXPECT_EQ (menuItems[i].text, expected[i].second);
    }
    EXPECT_TRUE (sliderShown());
    EXPECT_EQ (panel.slider->value, 0.0f);
    // The value was 16 before. Choosing USER from the menu resets it, whereas loading mode 400
    // through SetMe keeps what was stored.
    EXPECT_EQ (panel.values[6], 0);
    EXPECT_EQ (panel.modeLabel->text, "USER");

    // Gives the user value something to lose: switching to a fixed range afterwards must hide the
    // slider but keep the 120.
    moveSlider (120);
    EXPECT_EQ (chooseMode (401), std::vector<int> { 401 });
    EXPECT_FALSE (sliderShown());
    EXPECT_EQ (panel.values[6], 120);
    EXPECT_EQ (panel.modeLabel->text, "SMALL");

    EXPECT_EQ (chooseMode (403), std::vector<int> { 403 });
    EXPECT_EQ (panel.modeLabel->text, "LARGE");

    // Dismissed: no change message and nothing changed.
    EXPECT_TRUE (chooseMode (0).empty());
    EXPECT_EQ (panel.mode, 403);
    EXPECT_EQ (panel.modeLabel->text, "LARGE");
    EXPECT_EQ (panel.values[6], 120);

    // The sample-rate label opens nothing.
    const int shown = menus;
    panel.Action_kroLabel (panel.rateLabel.get());
    press (*panel.rateLabel, 5, 5);
    EXPECT_EQ (menus, shown);
    // The same press on the mode label does open a menu, so the unchanged count above is not
    // merely a press that failed to arrive. The answer is still 0, which dismisses it.
    press (*panel.modeLabel, 5, 5);
    EXPECT_EQ (menus, shown + 1);
}

TEST_F (LatencyPanel, DrawsItsCaptionsAtTheirBaselines)
{
    panel.SetMe (0, 0, 1, sevenValues);
    rec.paint (panel);

    struct Case
    {
        const char* text;
        float x, y;
    };
    for (auto c : { Case { "Latency settings:", 20, 14 }, Case { "S.Rate:", 30, 41 } })
    {
        const auto* run = rec.findText (c.text);
        ASSERT_NE (run, nullptr) << c.text;
        EXPECT_EQ (run->start, juce::Point<float> (c.x, c.y)) << c.text;
        EXPECT_EQ (run->colour(), juce::Colour (0xFFF3F3F3));
        EXPECT_EQ (run->font.getHeight(), 12.0f);
    }
    EXPECT_EQ (rec.findText ("Buffer Range:"), nullptr);
}

TEST_F (LatencyPanel, WhatItHandsBackSetsTheControllersLatency)
{
    struct Case
    {
        int host, rate;
        int menuChoice;     // 0: no menu
        int sliderMs;       // -1: no slider move
        int expectedMs;     // the controller's latency at that rate afterwards
    };
    // Without a menu choice the slider sets the delay for the current rate. With USER the reset to
    // 0 comes first and the slider's 300 follows. With a fixed range there is no slider move, and
    // the delay depends on the range and the rate.
    const Case cases[] = {
        { HostCodes::unknown, 96000, 0, 250, 250 },
        { HostCodes::unknown, 44100, 0, 17, 17 },
        { HostCodes::logic, 48000, 400, 300, 300 },
        { HostCodes::logic, 44100, 401, -1, 66 },      // SMALL's fixed delay at 44100
        { HostCodes::logic, 192000, 403, -1, 40 },     // LARGE's at 192000
    };

    for (const auto& c : cases)
    {
        MidiOutLatency latency;
        juce::MemoryBlock settings (400, true);
        // The host type and the sample rate have to be set before SetMe, because the panel takes
        // its form, its rate and its values from this object.
        latency.GetSyncModes (settings, c.host);
        latency.SetSampleRate (c.rate);

        // A new panel for each case, so that no mode or value carries over from the one before.
        MIDI_Sync fresh;
        fresh.SetMe (latency);
        EXPECT_EQ (fresh.rateLabel->text, juce::String (c.rate) + " Hz");

        ChangeRecorder told { fresh, [&] { return fresh.mode; } };
        ValueBox::ScopedChooser answer { [&] (const juce::PopupMenu&) { return c.menuChoice; } };
        if (c.menuChoice != 0)
            fresh.Action_kroLabel (fresh.modeLabel.get());
        if (c.sliderMs >= 0)
        {
            fresh.slider->ValueChanging (c.sliderMs);
            fresh.slider->dispatchPendingMessages();
        }

        // The change message is the owner's cue to read the panel back, so without one the new
        // latency would never be applied.
        ASSERT_FALSE (told.take().empty()) << c.rate;
        latency.SetSyncModes (fresh.mode, fresh.values, settings);
        EXPECT_EQ (latency.GetOffSet (latency.sampleRateIndex.load()), c.expectedMs) << c.host << " " << c.rate;
        EXPECT_EQ (latency.latencyValues.size(), 7);
    }
}
