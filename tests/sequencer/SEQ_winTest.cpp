#include "sequencer/SEQ_win.h"

#include "PanelFixture.h"
#include "sequencer/SeqPanel.h"

#include <gtest/gtest.h>

// The window is built off the desktop: it is laid out and moved as on screen,
// but no window of the system's is made.
namespace
{
    class SequencerWindow : public ::testing::Test
    {
    protected:
        ControllerState controller;
        SEQ_win window { controller.state, false };
    };
}

TEST_F (SequencerWindow, IsABlackFramelessWindowUntilItHoldsThePanel)
{
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_EQ (window.getName(), "");
    EXPECT_EQ (window.getTitleBarHeight(), 0);
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (0xFF000000));
    EXPECT_EQ (window.getBorderThickness(), juce::BorderSize<int>());
    EXPECT_EQ (window.getContentComponentBorder(), juce::BorderSize<int>());
    EXPECT_EQ (window.getWidth(), 100);
    EXPECT_EQ (window.getHeight(), 100);
    EXPECT_EQ (window.panel, nullptr);
}

TEST_F (SequencerWindow, TakesThePanelsSizeAndFollowsIt)
{
    window.Seq_Edit_Type (0, 1);

    ASSERT_NE (window.panel, nullptr);
    auto& panel = *window.panel;
    EXPECT_EQ (window.getContentComponent(), &panel);
    EXPECT_EQ (panel.window, &window);
    EXPECT_EQ (panel.layerOffset, 1024);
    EXPECT_FALSE (panel.largeView);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1024, 686));
    EXPECT_EQ (window.getWidth(), 1024);
    EXPECT_EQ (window.getHeight(), 686);

    // The editor sizes the panel for the screen; the window follows.
    panel.setSize (1024, 716);
    EXPECT_EQ (window.getWidth(), 1024);
    EXPECT_EQ (window.getHeight(), 716);
    EXPECT_EQ (panel.getPosition(), juce::Point<int> (0, 0));
}

TEST_F (SequencerWindow, ANewContentReplacesTheOldPanelAndTheWindowDeletesItsPanel)
{
    window.Seq_Edit_Type (0, 0);
    juce::Component::SafePointer<juce::Component> first (window.panel);

    // Any type gives the gated-sequencer panel.
    window.Seq_Edit_Type (1, 1);
    EXPECT_EQ (first, nullptr);
    ASSERT_NE (window.panel, nullptr);
    EXPECT_EQ (window.panel->layerOffset, 1024);

    juce::Component::SafePointer<juce::Component> second (window.panel);
    {
        SEQ_win other (controller.state, false);
        other.Seq_Edit_Type (0, 0);
        second = other.panel;
        ASSERT_NE (second, nullptr);
    }
    EXPECT_EQ (second, nullptr);
}

TEST_F (SequencerWindow, FollowsThePointerWhileTheTitleIsDragged)
{
    window.Seq_Edit_Type (0, 0);
    auto& panel = *window.panel;
    window.setTopLeftPosition (200, 150);

    // The editor's answer to code 123.
    RecordingToolListener owner;
    owner.onAction = [this] (int code) { if (code == WinMovCan::moveCode) window.FollowTitleDrag(); };
    panel.toolStrip->addListener (&owner);

    WidgetEvents::press (panel, 300, 10);
    WidgetEvents::drag (panel, 340, 15);
    EXPECT_EQ (window.getPosition(), juce::Point<int> (240, 155));

    // A press below the title strip moves nothing.
    WidgetEvents::press (panel, 300, 20);
    WidgetEvents::drag (panel, 100, 300);
    EXPECT_EQ (window.getPosition(), juce::Point<int> (240, 155));
    EXPECT_EQ (owner.codes, (std::vector<int> { 123 }));
}

TEST_F (SequencerWindow, InEveryViewWhatShowsStandsWholeInsideTheWindow)
{
    window.Seq_Edit_Type (0, 0);
    auto& panel = *window.panel;
    panel.setSize (1024, 716);   // as the editor sizes it
    const auto inside = window.getLocalBounds();

    auto check = [&] (const char* view) {
        EXPECT_TRUE (inside.contains (panel.getBounds())) << view;
        for (auto* child : panel.getChildren())
        {
            // Children waiting out of sight (OK in the overview, the other
            // tracks' destinations in the large view) show nothing; whatever
            // shows any part stands whole.
            if (! child->isVisible() || ! child->getBounds().intersects (panel.getLocalBounds()))
                continue;
            EXPECT_TRUE (panel.getLocalBounds().contains (child->getBounds())) << view << ": " << child->getBounds().toString();
        }
    };

    check ("overview");
    for (int t = 0; t < SeqPanel::numTracks; ++t)
    {
        panel.ShowLG (t);
        check ("large view");
    }
}
