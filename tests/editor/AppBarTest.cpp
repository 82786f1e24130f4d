/*
 * Checks the editor's top bar: where its widgets stand, what each one tells its owner and how the
 * channel label follows the synthesizer state. The bar is built over a real MidiCntrState, with
 * Owner registered as listener in place of the root view. Simulated presses and releases go to the
 * widgets, which report ids or labels to Owner, and AppBar's static functions turn an id into an
 * action and a page. Nothing acts on those reports by itself: the channel test opens the menu on
 * the state, then calls showChannel() to bring the label up to date.
 */
#include "editor/AppBar.h"

#include "controller/MidiCntrState.h"
#include "support/TempSettingsFolder.h"
#include "widgets/KroBut.h"
#include "widgets/KroLabel.h"
#include "widgets/ValueBox.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Stands in for the root view: records every button id and label it is told of.
    struct Owner : public krobutListener,
                   public kroLabelListener
    {
        void Action_Button (int id) override { ids.push_back (id); }
        void Action_kroLabel (KroLabel* label) override { labels.push_back (label); }

        std::vector<int> ids;
        std::vector<KroLabel*> labels;
    };

    class TopBar : public ::testing::Test
    {
    protected:
        // Runs once all members below exist, so the owner's address is good to hand over. The
        // third listener stays null; the menu button's test attaches a ChangeRecorder to the
        // button itself.
        TopBar() { bar.addListeners (&owner, &owner, nullptr); }

        juce::ScopedJuceInitialiser_GUI juce;
        // Declared before state, so the temporary settings folder is in place before the state is
        // built and outlasts it. The bar comes after the state it is given.
        TempSettingsFolder folder;
        MidiCntrState state;
        AppBar bar { 28, state };
        Owner owner;
    };
}

//==============================================================================
TEST_F (TopBar, BuildsItsButtonsAndLabelWhereTheyStand)
{
    EXPECT_EQ (bar.getBounds(), Rect (0, 0, 1024, 28));
    // 36 high in a bar of 28, so the button reaches 8 pixels below the bar's own bounds.
    EXPECT_EQ (bar.menuButton->getBounds(), Rect (0, 0, 36, 36));
    EXPECT_TRUE (bar.menuButton->isVisible());

    // Seven buttons 48 wide stand edge to edge from x = 40: the last starts at 40 + 6 * 48 = 328
    // and ends at 376, the value expected of actionEnd below.
    const struct
    {
        const char* caption;
        int id;
        Rect bounds;
    } actions[] = {
        // clang-format off
        { "BANKS", 99, { 40, 7, 48, 16 } },   { "FILE", 75, { 88, 7, 48, 16 } },
        { "EDIT", 73, { 136, 7, 48, 16 } },   { "MIDI", 77, { 184, 7, 48, 16 } },
        { "SEND", 701, { 232, 7, 48, 16 } },  { "RECV", 71, { 280, 7, 48, 16 } },
        { "WRITE", 969, { 328, 7, 48, 16 } },
        // clang-format on
    };
    // Six buttons 79 wide from x = 468, the last at 468 + 5 * 79 = 863. The ids skip numbers, so a
    // page cannot be worked out from a button's position.
    const struct
    {
        const char* caption;
        int id;
        Rect bounds;
    } pages[] = {
        // clang-format off
        { "CLOCK / OSC", 2001, { 468, 6, 79, 16 } },  { "AMP / LPF", 2002, { 547, 6, 79, 16 } },
        { "EFFECT / AUX", 2005, { 626, 6, 79, 16 } }, { "LFO", 2006, { 705, 6, 79, 16 } },
        { "MODULATION", 2007, { 784, 6, 79, 16 } },   { "CONTROLS", 2014, { 863, 6, 79, 16 } },
        // clang-format on
    };

    // The loops below index both lists by fixed counts, so a wrong size has to end the test here.
    ASSERT_EQ (bar.actionButtons.size(), 7);
    ASSERT_EQ (bar.pageButtons.size(), 6);

    // Generic in row because the two tables above have different unnamed types.
    auto check = [] (const KroBut& b, const auto& row) {
        EXPECT_EQ (b.caption, row.caption);
        EXPECT_EQ (b.buttonId, row.id) << row.caption;
        EXPECT_EQ (b.getBounds(), row.bounds) << row.caption;
        EXPECT_EQ (b.style, 0);
        EXPECT_FLOAT_EQ (b.fontHeight, 11.0f);
        EXPECT_TRUE (b.isVisible());
    };
    for (int i = 0; i < 7; ++i)
        check (*bar.actionButtons[i], actions[i]);
    for (int i = 0; i < 6; ++i)
        check (*bar.pageButtons[i], pages[i]);

    EXPECT_EQ (bar.actionEnd, 376);
    EXPECT_EQ (bar.fileButton()->caption, "FILE");
    EXPECT_EQ (bar.editButton()->caption, "EDIT");

    const auto& label = *bar.channelLabel;
    EXPECT_EQ (label.getBounds(), Rect (388, 7, 70, 16));
    // Empty until showChannel() is first called; building the bar does not fill it in.
    EXPECT_EQ (label.text, "");
    EXPECT_EQ (label.style, 2);
    EXPECT_EQ (label.fillColour, 0xFF000000u);
    EXPECT_EQ (label.borderColour, 0xFF9F9F9Fu);
    EXPECT_EQ (label.fontName, "Arial");
    EXPECT_FLOAT_EQ (label.fontHeight, 12.0f);

    // The bar's buttons keep their places when the bar follows the editor's width.
    bar.setSize (1600, 28);
    EXPECT_EQ (bar.pageButtons[5]->getBounds(), Rect (863, 6, 79, 16));
}

TEST_F (TopBar, EachButtonTellsTheOwnerItsIdAndWhatItAsksFor)
{
    using A = AppBar::Action;
    // A page button's id is 2000 plus its page code, so 2014 gives 14. 2000 itself is no page, and
    // ids without a button give none and -1.
    const struct
    {
        int id;
        A action;
        int page;
    } cases[] = {
        // clang-format off
        { 99, A::toggleBankView, -1 },  { 75, A::fileMenu, -1 },       { 73, A::editMenu, -1 },
        { 77, A::toggleMidiSetup, -1 }, { 701, A::sendEditBuffer, -1 }, { 71, A::receiveEditBuffer, -1 },
        { 969, A::toggleWritePage, -1 },
        { 2001, A::page, 1 }, { 2002, A::page, 2 }, { 2005, A::page, 5 }, { 2006, A::page, 6 },
        { 2007, A::page, 7 }, { 2014, A::page, 14 },
        { 2000, A::none, -1 }, { 0, A::none, -1 }, { 999, A::none, -1 }, { -5, A::none, -1 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (AppBar::actionOf (c.id), c.action) << c.id;
        EXPECT_EQ (AppBar::pageCodeOf (c.id), c.page) << c.id;
    }

    // A click (press and release inside) on each button, action buttons then page buttons.
    std::vector<int> expected;
    // Clicks go in the order in which expected is filled, so the comparison after the loop checks
    // that each click reports once, with its own id and in turn.
    for (auto* list : { &bar.actionButtons, &bar.pageButtons })
    {
        for (auto* b : *list)
        {
            press (*b, 5, 5);
            release (*b, 5, 5);
            expected.push_back (b->buttonId);
        }
    }
    EXPECT_EQ (owner.ids, expected);

    // A press let go outside the button is no click.
    press (*bar.actionButtons[0], 5, 5);
    // x = 300 is far outside a button 48 wide, so the count of ids must not grow.
    release (*bar.actionButtons[0], 300, 5);
    EXPECT_EQ (owner.ids.size(), expected.size());
}

TEST_F (TopBar, TheMenuButtonAsksForTheLibrarianWhereverItIsLetGo)
{
    ChangeRecorder told { *bar.menuButton, [] { return 1; } };

    press (*bar.menuButton, 10, 10);
    EXPECT_TRUE (told.take().empty());
    // Unlike the bar's other buttons, this one counts a release at any place, here far outside its
    // 36 x 36, and the press alone tells nothing.
    release (*bar.menuButton, 500, 200);
    EXPECT_EQ (told.take(), (std::vector<int> { 1 }));

    // Three gray bars, with the gaps between them left clear.
    juce::Image image (juce::Image::ARGB, 36, 36, true);
    {
        juce::Graphics g (image);
        bar.menuButton->paint (g);
    }
    // Two rows from each bar: 8 and 10, 14 and 16, 20 and 22, so the bars are 6 pixels apart. The
    // rows checked next lie above, between and below them.
    for (int y : { 8, 10, 14, 16, 20, 22 })
        EXPECT_EQ (image.getPixelAt (18, y).getARGB(), 0xFF999999u) << y;
    for (int y : { 7, 12, 18, 23 })
        EXPECT_EQ (image.getPixelAt (18, y).getAlpha(), 0) << y;
    // Row 9 is within the first bar's height, so this shows that the bar ends before x = 30.
    EXPECT_EQ (image.getPixelAt (30, 9).getAlpha(), 0);
}

TEST_F (TopBar, TheChannelLabelShowsTheSynthesizersChannelAndAsksForTheMenu)
{
    bar.showChannel();
    EXPECT_EQ (bar.channelLabel->text, "Channel: 1");

    // The press alone is enough for the label to report; no release follows.
    press (*bar.channelLabel, 5, 5);
    ASSERT_EQ (owner.labels, (std::vector<KroLabel*> { bar.channelLabel.get() }));

    // What the owner does with it: the channel menu at the label; the label
    // follows once the change is shown.
    {
        // Answers the popup menu in the user's place for as long as it is in scope. Choosing 5
        // makes the channel 5.
        ValueBox::ScopedChooser chooser { [] (const juce::PopupMenu&) { return 5; } };
        state.MidiChannelMenu (bar.channelLabel.get());
    }
    bar.showChannel();
    EXPECT_EQ (bar.channelLabel->text, "Channel: 5");

    {
        // JUCE returns 0 from a menu closed without a choice, which must leave the channel as it
        // was.
        ValueBox::ScopedChooser dismissed { [] (const juce::PopupMenu&) { return 0; } };
        state.MidiChannelMenu (bar.channelLabel.get());
    }
    // Reads the state again, so the check covers the stored channel and not just a label that
    // nobody touched.
    bar.showChannel();
    EXPECT_EQ (bar.channelLabel->text, "Channel: 5");
}
