// The bank browser: where its children stand, the action codes its buttons
// leave for the owner, the category filter, OK by double click, and its paint.
#include "librarian/BankComp.h"
#include "controller/MidiCntrState.h"
#include "model/DSIProgBank.h"

#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;

    // What the owner finds in the browser at each of its change messages.
    struct Heard
    {
        // A copy of the three values at the moment of delivery, so a later click cannot alter what
        // an earlier message is checked against.
        int code, gridMode, gridValue;
        // Comparing whole vectors of these with EXPECT_EQ checks the number and order of the
        // messages as well as their contents.
        bool operator== (const Heard& o) const
        {
            return code == o.code && gridMode == o.gridMode && gridValue == o.gridValue;
        }
    };

    // Lets a failed EXPECT_EQ print the three numbers. It has to stay in the namespace of Heard,
    // or GoogleTest would not find it.
    std::ostream& operator<< (std::ostream& os, const Heard& h)
    {
        return os << "{" << h.code << ", " << h.gridMode << ", " << h.gridValue << "}";
    }

    // Stays registered for its whole lifetime, so it must be destroyed before the browser it
    // refers to.
    struct Owner : juce::ChangeListener
    {
        explicit Owner (BankComp& b) : browser (b) { browser.addChangeListener (this); }
        ~Owner() override { browser.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            heard.push_back ({ browser.actionCode, browser.grid.gridMode, browser.grid.gridValue });
        }

        // Change messages are asynchronous and no message loop runs here, so a pending one is
        // delivered by hand. Several sends before one call merge into a single entry. Clearing the
        // log makes each call return only what came since the last.
        std::vector<Heard> take()
        {
            browser.dispatchPendingMessages();
            auto h = heard;
            heard.clear();
            return h;
        }

        BankComp& browser;
        std::vector<Heard> heard;
    };

    // A click, and the button's change message delivered.
    void click (KvBut& b)
    {
        // A click reaches the owner in two hops: the button's message is delivered here, and the
        // one the browser sends in answer waits for Owner::take(). Without this dispatch the
        // browser would not have heard of the click yet.
        press (b, 5, 5);
        release (b, 5, 5);
        b.dispatchPendingMessages();
    }

    struct BankBrowser : ::testing::Test
    {
        // The order of the members matters: JUCE must be running before the first component is
        // made and until the last is gone, and the owner, declared last, unregisters while the
        // browser still exists.
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        BankComp browser { state };
        Owner owner { browser };

        BankBrowser()
        {
            // Gives the filter tests a known start: all 4 * 128 = 512 user programs have category
            // 0. Banks 4 to 7 are left as they were made.
            for (int b = 0; b < 4; ++b)
                for (int p = 0; p < 128; ++p)
                    state.bankStore[b]->SetCategory (p, 0);
            // The expected bounds and row counts below rest on this size unless a test sets
            // another: 600 high gives a program grid of eleven 46-pixel rows.
            browser.SetBankPosition (0, 28, 1100, 600);
        }
    };
}

TEST_F (BankBrowser, LaysOutTheButtonsAndAGridOfWholeRows)
{
    EXPECT_EQ (browser.getBounds(), Rect (0, 28, 1100, 600));

    const char* captions[] = { "BANK U1", "BANK U2", "BANK U3", "BANK U4", "BANK F1", "BANK F2", "BANK F3", "BANK F4" };
    ASSERT_EQ (browser.bankButtons.size(), 8);
    for (int j = 0; j < 8; ++j)
    {
        EXPECT_EQ (browser.bankButtons[j]->caption, captions[j]);
        EXPECT_EQ (browser.bankButtons[j]->buttonId, 0);
        // Bounds are relative to the browser, so its own y of 28 does not enter. The last button,
        // j = 7, stands at 50 + 252 = 302.
        EXPECT_EQ (browser.bankButtons[j]->getBounds(), Rect (62, 50 + 36 * j, 110, 18)) << j;
    }

    struct Case
    {
        KvBut& button;
        const char* caption;
        int id;
        Rect bounds;
    };
    // OK follows the browser's width and the grid's bottom edge: x is 1100 - 100 = 1000, and y is
    // 50 + 506 - 12 = 544.
    const Case cases[] = {
        { browser.fileButton, "FILE", 6, { 202, 20, 70, 18 } },
        { browser.midiButton, "MIDI", 6, { 280, 20, 70, 18 } },
        { browser.presetsButton, "PRESETS", 6, { 358, 20, 70, 18 } },
        { browser.okButton, "OK", 0, { 1000, 544, 70, 18 } },   // 600 high: eleven rows, 506
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.button.caption, c.caption);
        EXPECT_EQ (c.button.buttonId, c.id);
        EXPECT_EQ (c.button.getBounds(), c.bounds) << c.caption;
    }

    EXPECT_EQ (browser.grid.getBounds(), Rect (202, 50, 350, 506));
    EXPECT_EQ (browser.grid.scrollBarWidth, 32);
    EXPECT_EQ (browser.grid.getColours().selectedFill, 0x22038FBEu);
    EXPECT_EQ (browser.useLoadedSwitch.getBounds(), Rect (446, 26, 100, 15));
    EXPECT_EQ (browser.useLoadedSwitch.text, "Use Loaded Data");
    EXPECT_EQ (browser.useLoadedSwitch.textColour, 0xFFFEFEFEu);
    EXPECT_EQ (browser.categoryGrid.getBounds(), Rect (582, 150, 440, 280));
    EXPECT_EQ (browser.categoryGrid.buttons[27]->getBounds(), Rect (330, 216, 100, 18));
    EXPECT_FALSE (browser.categoryGrid.buttons[26]->isVisible());
    for (auto* counter : browser.categoryGrid.counters)
        EXPECT_EQ (counter->text, "");

    // A height short of a whole row rounds the grid down.
    browser.SetBankPosition (10, 0, 800, 151);
    // One row of 46 is left. OK moves with it to y = 50 + 46 - 12 = 84 and x = 800 - 100 = 700,
    // while the browser's own x of 10 shifts no child.
    EXPECT_EQ (browser.grid.getBounds(), Rect (202, 50, 350, 46));
    EXPECT_EQ (browser.okButton.getBounds(), Rect (700, 84, 70, 18));
}

TEST_F (BankBrowser, EveryChildStandsWholeInsideTheBrowserAndClearOfTheOthers)
{
    // The editor's own width, one where the category grid's place just fits,
    // and wider ones.
    struct Case
    {
        int width, categoryX;
    };
    // The category grid is 440 wide and prefers x = 582, which needs a width of 582 + 440 = 1022.
    // A narrower browser pushes it left to width - 440, so 1000 gives 560.
    const Case cases[] = { { 1000, 560 }, { 1010, 570 }, { 1022, 582 }, { 1100, 582 }, { 1600, 582 } };

    for (const auto& c : cases)
    {
        browser.SetBankPosition (0, 28, c.width, 642);
        const auto inside = browser.getLocalBounds();
        EXPECT_EQ (browser.categoryGrid.getBounds(), Rect (c.categoryX, 150, 440, 280)) << c.width;

        // The logos the browser paints under its children.
        RecordingGraphics rec (inside);
        {
            juce::Graphics g (rec);
            browser.paint (g);
        }
        std::vector<Rect> logos;
        for (const auto& image : rec.images)
            logos.push_back (image.destInt());
        // With no logos recorded, the overlap loop below would pass without checking anything.
        ASSERT_EQ (logos.size(), 2u);

        const auto children = browser.getChildren();
        for (auto* child : children)
        {
            EXPECT_TRUE (inside.contains (child->getBounds())) << c.width << ": " << child->getBounds().toString();
            for (auto* other : children)
            {
                if (other == child)
                    continue;
                // Rectangles that only share an edge do not intersect, so children may touch. Each
                // pair is compared both ways round, which does no harm.
                EXPECT_FALSE (child->getBounds().intersects (other->getBounds()))
                    << c.width << ": " << child->getBounds().toString() << " over " << other->getBounds().toString();
            }
            for (const auto& logo : logos)
                EXPECT_FALSE (child->getBounds().intersects (logo)) << c.width << ": " << child->getBounds().toString();
        }

        // Every button of the category grid, ALL in the fourth column too, within the grid.
        for (int n = 0; n < CatContainer::buttonCount; ++n)
        {
            // Button bounds are relative to the category grid, so its x is added to compare with
            // the browser's width: at 1000, ALL ends at 560 + 430 = 990. The hidden button 26 has
            // to fit too.
            const auto* button = browser.categoryGrid.buttons[n];
            EXPECT_TRUE (browser.categoryGrid.getLocalBounds().contains (button->getBounds())) << n;
            EXPECT_LE (browser.categoryGrid.getX() + button->getRight(), c.width) << n;
        }
    }
}

TEST_F (BankBrowser, EachButtonLeavesItsCodeForTheOwner)
{
    // Starts from a category filter, so that a bank button which failed to set mode 0 and its own
    // bank would show in the message.
    browser.grid.Populate (1, 3);

    click (*browser.bankButtons[5]);   // BANK F2: the grid's mode and value are set first
    EXPECT_EQ (owner.take(), (std::vector<Heard> { { 200, 0, 5 } }));
    EXPECT_EQ (browser.grid.gridMode, 0);

    click (*browser.bankButtons[0]);
    EXPECT_EQ (owner.take(), (std::vector<Heard> { { 200, 0, 0 } }));

    // The other buttons leave the grid as it was.
    browser.grid.Populate (1, 3);
    struct Case
    {
        KvBut& button;
        int code;
    };
    // The expected { code, 1, 3 } proves two things at once: the code is the button's own, and the
    // filter set just above is untouched.
    const Case cases[] = { { browser.fileButton, 890 }, { browser.midiButton, 891 }, { browser.presetsButton, 201 } };
    for (const auto& c : cases)
    {
        click (c.button);
        EXPECT_EQ (owner.take(), (std::vector<Heard> { { c.code, 1, 3 } })) << c.button.caption;
    }

    // The switch toggles on the press alone, so no release is sent. Its own message must be
    // delivered before the owner can be asked.
    press (browser.useLoadedSwitch, 5, 5);
    browser.useLoadedSwitch.dispatchPendingMessages();
    EXPECT_TRUE (browser.useLoadedSwitch.state);
    EXPECT_EQ (owner.take(), (std::vector<Heard> { { 206, 1, 3 } }));
    press (browser.useLoadedSwitch, 60, 5);   // on the text: no toggle
    browser.useLoadedSwitch.dispatchPendingMessages();
    EXPECT_TRUE (owner.take().empty());
}

TEST_F (BankBrowser, OkAndADoubleClickOnTheBackgroundReachOnlyOksListener)
{
    int oks = 0;
    // Only the number of entries is checked, not the counter values they hold.
    ChangeRecorder ok (browser.okButton, [&] { return ++oks; });

    click (browser.okButton);
    EXPECT_EQ (ok.take().size(), 1u);

    // The handler is called directly, so no hit test takes place. The point (700, 500) lies below
    // the category grid, on the lower logo, which is paint and not a child.
    browser.mouseDoubleClick (at (browser, 700, 500));
    EXPECT_EQ (ok.take().size(), 1u);

    // The browser itself says nothing of OK.
    EXPECT_TRUE (owner.take().empty());

    const juce::KeyPress key ('a');
    // False leaves the key unused, so JUCE offers it to the parent components.
    EXPECT_FALSE (browser.keyPressed (key));
}

TEST_F (BankBrowser, ACategoryListsThoseProgramsOfTheUserBanksAndAllTheCurrentBank)
{
    // Set out of order on purpose: the rows must come back sorted by bank and then by program,
    // whatever order the categories were given in.
    state.bankStore[3]->SetCategory (17, 9);
    state.bankStore[1]->SetCategory (2, 9);
    state.bankStore[1]->SetCategory (0, 9);
    state.bankStore[6]->SetCategory (5, 9);   // a factory bank never counts

    click (*browser.categoryGrid.buttons[9]);

    auto& grid = browser.grid;
    EXPECT_EQ (grid.gridMode, 1);
    EXPECT_EQ (grid.gridValue, 9);
    ASSERT_EQ (grid.getRowCount(), 3);
    EXPECT_EQ (std::make_pair (grid.rowBank (0), grid.rowProgram (0)), std::make_pair (1, 0));
    EXPECT_EQ (std::make_pair (grid.rowBank (1), grid.rowProgram (1)), std::make_pair (1, 2));
    EXPECT_EQ (std::make_pair (grid.rowBank (2), grid.rowProgram (2)), std::make_pair (3, 17));

    // "-----": the programs without a category, here every other user program.
    click (*browser.categoryGrid.buttons[0]);
    // 512 user programs less the three moved to category 9 leaves 509. The factory program changed
    // above makes no difference.
    EXPECT_EQ (grid.getRowCount(), 4 * 128 - 3);

    // ALL lifts the filter: the whole current bank.
    state.currentBank = 6;
    // Bank 6 is a factory bank, so this also shows that ALL is not held to the user banks as the
    // category filter is.
    click (*browser.categoryGrid.buttons[27]);
    EXPECT_EQ (grid.gridMode, 0);
    EXPECT_EQ (grid.gridValue, 6);
    EXPECT_EQ (grid.getRowCount(), 128);
    EXPECT_EQ (grid.rowBank (127), 6);

    // The owner hears nothing of a category choice.
    EXPECT_TRUE (owner.take().empty());
}

TEST_F (BankBrowser, PaintsItsBackgroundAndBothLogosAtFullSize)
{
    RecordingGraphics rec (browser.getLocalBounds());
    {
        juce::Graphics g (rec);
        browser.paint (g);
    }

    ASSERT_FALSE (rec.fills.empty());
    // The first fill has to cover the whole area, since whatever is painted before it would be
    // hidden.
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1100, 600));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF141414));

    ASSERT_EQ (rec.images.size(), 2u);
    EXPECT_EQ (rec.images[0].destInt(), Rect (580, 60, 253, 55));
    EXPECT_EQ (rec.images[1].destInt(), Rect (650, 450, 179, 52));
    // The opacity an image is drawn with is its own times the alpha of the current fill, so a
    // translucent colour left set would fade the logos.
    for (const auto& image : rec.images)
        EXPECT_EQ (image.opacity * image.fill.colour.getFloatAlpha(), 1.0f);

    EXPECT_NE (browser.getCachedComponentImage(), nullptr);   // buffered to an image
}

TEST_F (BankBrowser, ShowingTakesTheFlagBankAndProgramAndARefillKeepsTheFilter)
{
    state.useLoadedData = true;
    state.currentBank = 3;
    state.currentProgram = 120;
    // A filter is left on so that ShowFromState() has to replace it with the current bank, not
    // merely move the selection.
    browser.grid.Populate (1, 4);

    browser.ShowFromState();
    EXPECT_TRUE (browser.useLoadedSwitch.state);
    EXPECT_EQ (browser.grid.gridMode, 0);
    EXPECT_EQ (browser.grid.gridValue, 3);
    EXPECT_EQ (browser.grid.getSelectedRow(), 120);
    // The last page starts at row 128 - 11 = 117 and shows rows 117 to 127, so the selected row
    // 120 is in view.
    EXPECT_EQ (browser.grid.getTopRow(), 128 - 11);   // as far down as eleven rows allow

    state.useLoadedData = false;
    browser.ShowFromState();
    EXPECT_FALSE (browser.useLoadedSwitch.state);

    // A program newly given category 4 shows after a refill of the filter.
    browser.grid.Populate (1, 4);
    // Empty because the fixture put every user program in category 0.
    EXPECT_EQ (browser.grid.getRowCount(), 0);
    state.bankStore[2]->SetCategory (33, 4);
    browser.Refill();
    EXPECT_EQ (browser.grid.gridMode, 1);
    EXPECT_EQ (browser.grid.gridValue, 4);
    ASSERT_EQ (browser.grid.getRowCount(), 1);
    EXPECT_EQ (browser.grid.rowProgram (0), 33);
    // The refill selects nothing, even though the list now has a row.
    EXPECT_EQ (browser.grid.getSelectedRow(), -1);
}
