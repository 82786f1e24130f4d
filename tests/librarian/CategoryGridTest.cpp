// The category grid: its captions, which buttons show, where they stand for
// a gap, and whom a press tells.
#include "librarian/CatContainer.h"
#include "widgets/ParDes.h"

#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;

    // The listeners of a test share one log, so it shows the order they were told in. The tag says
    // which of them wrote an entry.
    struct ChoiceLog : CatListener
    {
        ChoiceLog (std::vector<std::pair<int, int>>& l, int tag) : log (l), me (tag) {}
        void Action_CatCon (int category) override { log.push_back ({ me, category }); }
        std::vector<std::pair<int, int>>& log;
        int me;
    };

    class CategoryGrid : public ::testing::Test
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juce;
        // The colour given here is the one each counter must take as its background.
        CatContainer grid { 0xFF141414 };
    };
}

TEST_F (CategoryGrid, CaptionsEveryCategoryAndHidesTheTwentySeventh)
{
    EXPECT_EQ (grid.buttons[0]->caption, "-----");
    EXPECT_EQ (grid.buttons[27]->caption, "ALL");
    for (int n = 1; n <= 26; ++n)
        EXPECT_EQ (grid.buttons[n]->caption, ParDes::CategoryName (n).toUpperCase()) << n;

    for (int n = 0; n < CatContainer::buttonCount; ++n)
    {
        // The id equals the index, which is how a press can name its category. Number 26 is hidden
        // but still exists, so ALL keeps index 27.
        EXPECT_EQ (grid.buttons[n]->buttonId, n);
        EXPECT_EQ (grid.buttons[n]->isVisible(), n != 26) << n;
        EXPECT_EQ (grid.counters[n]->isVisible(), n != 26) << n;
        EXPECT_EQ (grid.counters[n]->text, "") << n;
        EXPECT_EQ (grid.counters[n]->backgroundColour, 0xFF141414u);
    }
}

TEST_F (CategoryGrid, PlacesButtonsInFourColumnsWithTheirCountersUnder)
{
    struct Case
    {
        int gap, n;
        Rect button;
    };
    // Column is n % 4 in steps of 110, row is n / 4 in steps of 36 + gap. For n = 14 and gap 10
    // that is column 2, row 3: x = 220, y = 3 * 46 = 138.
    const Case cases[] = {
        { 0, 0, { 0, 0, 100, 18 } },
        { 0, 5, { 110, 36, 100, 18 } },
        { 0, 27, { 330, 216, 100, 18 } },   // ALL: last row, fourth column
        { 10, 27, { 330, 276, 100, 18 } },
        { 10, 14, { 220, 138, 100, 18 } },
    };

    for (const auto& c : cases)
    {
        grid.SetPosition (123, c.gap);
        EXPECT_EQ (grid.buttons[c.n]->getBounds(), c.button) << c.gap << "/" << c.n;
        EXPECT_EQ (grid.counters[c.n]->getBounds(), c.button.translated (0, 18)) << c.gap << "/" << c.n;
    }
}

TEST_F (CategoryGrid, APressTellsEveryListenerOnceLastRegisteredFirst)
{
    std::vector<std::pair<int, int>> log;
    ChoiceLog first (log, 1), second (log, 2);
    grid.addListener (&first);
    grid.addListener (&second);
    // Adding a listener again neither doubles its calls nor moves it in the order: the log below
    // has one entry for it, after the second listener's.
    grid.addListener (&first);

    auto& button = *grid.buttons[9];
    WidgetEvents::press (button, 5, 5);
    WidgetEvents::release (button, 5, 5);
    // The press reaches the grid as a change message of the button, so the log stays empty until
    // this delivers it.
    button.dispatchPendingMessages();

    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 9 }, { 1, 9 } }));
}
