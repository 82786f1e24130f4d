// The popup-menu builder's entries, the ready-made menus and the popup look.
// Menus are read as built or handed to the popup chooser, never shown.
#include "widgets/ParDes.h"
#include "widgets/ValueBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // What a built menu holds: the id of each item, 0 for a separator.
    struct Entry
    {
        // Zero is free to mark a separator, because JUCE reserves item id 0 for a dismissed menu.
        int id;
        juce::String text;
        bool operator== (const Entry& o) const { return id == o.id && text == o.text; }
    };

    // Flattens a menu into comparable entries and checks in passing that its items are enabled,
    // unticked and without submenu. The checks are EXPECT, not ASSERT, because a fatal assertion
    // returns without a value and cannot stand in a function that returns one.
    std::vector<Entry> entriesOf (const juce::PopupMenu& menu)
    {
        std::vector<Entry> entries;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
            {
                // Stored with an empty text, so "X" with id 0 is expected as { 0, {} } below.
                entries.push_back ({ 0, {} });
                continue;
            }
            EXPECT_TRUE (item.isEnabled) << item.text;
            EXPECT_FALSE (item.isTicked) << item.text;
            EXPECT_EQ (item.subMenu, nullptr);
            entries.push_back ({ item.itemID, item.text });
        }
        return entries;
    }

    std::vector<Entry> builtFrom (const ParDes& builder) { return entriesOf (ParDes::buildMenu (builder.menuItems())); }
}

TEST (ParDesMenu, EntriesWithoutAPositiveIdBecomeSeparators)
{
    ParDes builder;
    builder.texts.addArray ({ "A", "", "B" });
    builder.ids.addArray ({ 5, -1, 7 });
    // The item count follows texts, and ids are matched to them by position; the entry with -1
    // keeps its place as a separator rather than vanishing.
    EXPECT_EQ (builtFrom (builder), (std::vector<Entry> { { 5, "A" }, { 0, {} }, { 7, "B" } }));

    // Four texts, only two ids: the texts past the ids are separators.
    builder.menu_Reset();
    EXPECT_TRUE (builder.texts.isEmpty());
    EXPECT_TRUE (builder.ids.isEmpty());
    builder.texts.addArray ({ "Load", "Save", "Rename", "Delete" });
    builder.ids.addArray ({ 1, 2 });
    EXPECT_EQ (builtFrom (builder), (std::vector<Entry> { { 1, "Load" }, { 2, "Save" }, { 0, {} }, { 0, {} } }));

    // An id of 0 is a separator too; ids past the texts are never read.
    builder.menu_Reset();
    builder.texts.addArray ({ "X", "Y" });
    builder.ids.addArray ({ 0, 3, 9, 12 });
    EXPECT_EQ (builtFrom (builder), (std::vector<Entry> { { 0, {} }, { 3, "Y" } }));

    builder.menu_Reset();
    EXPECT_TRUE (builtFrom (builder).empty());
}

TEST (ParDesMenu, CategoryAndChannelMenusNumberTheirItemsFromOne)
{
    const auto categories = entriesOf (ParDes::buildMenu (ParDes::categoryMenuItems()));
    ASSERT_EQ (categories.size(), 26u);
    // Item ids run one ahead of category numbers, which keeps 0 free for a dismissed menu: item 25
    // is category 24, Pads.
    for (int c = 0; c < 26; ++c)
        EXPECT_EQ (categories[(size_t) c], (Entry { c + 1, ParDes::CategoryName (c) })) << c;
    EXPECT_EQ (categories[24], (Entry { 25, "Pads" }));

    const auto channels = entriesOf (ParDes::buildMenu (ParDes::channelMenuItems()));
    ASSERT_EQ (channels.size(), 16u);
    EXPECT_EQ (channels.front(), (Entry { 1, "Channel 1" }));
    EXPECT_EQ (channels.back(), (Entry { 16, "Channel 16" }));

    // The ready-made menus leave the builder's own entries alone.
    ParDes builder;
    builder.texts.add ("kept");
    builder.ids.add (4);
    EXPECT_EQ (builtFrom (builder), (std::vector<Entry> { { 4, "kept" } }));
}

TEST (ParDesMenu, PopupLookHasThePluginsMenuColoursAndIsMadeOnce)
{
    ParDes builder;
    EXPECT_EQ (builder.popupLook, nullptr);
    // The look is made on the first call and held by popupLook; the caller gets a plain pointer
    // that stays owned by the builder.
    auto* look = builder.setLAF();
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (builder.setLAF(), look);
    EXPECT_EQ (look, builder.popupLook.get());
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V2*> (look), nullptr);

    struct Case
    {
        int id;
        juce::uint32 argb;
    };
    for (auto c : { Case { juce::PopupMenu::backgroundColourId, 0xFF000000 },
                    Case { juce::PopupMenu::textColourId, 0xFFFFFFFF },
                    Case { juce::PopupMenu::headerTextColourId, 0xFFFFFFFF },
                    Case { juce::PopupMenu::highlightedBackgroundColourId, 0xFF808080 },
                    Case { juce::PopupMenu::highlightedTextColourId, 0xFFFFFFFF } })
        EXPECT_EQ (look->findColour (c.id), juce::Colour (c.argb)) << c.id;

    // Two builders, two looks: neither outlives or shares the other's.
    ParDes other;
    // Both builders are still alive here, so different addresses do mean different objects.
    EXPECT_NE (other.setLAF(), look);
}

TEST (ParDesMenu, AnchoredMenusAnswerThroughThePopupChooser)
{
    // Has to exist before the anchor component and outlive it.
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component anchor;
    ParDes builder;
    builder.texts.addArray ({ "Load", "Save" });
    builder.ids.addArray ({ 7, 9 });

    std::vector<Entry> shown;
    int answer = 0;
    // Takes the place of the popup: it records the menu it is handed and returns answer. Both
    // variables are captured by reference, so changing answer later changes the next result, and
    // they are declared first to outlive the chooser.
    ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m) { shown = entriesOf (m); return answer; } };

    answer = 9;
    EXPECT_EQ (builder.SimplePopupMenu (&anchor), 9);
    EXPECT_EQ (shown, (std::vector<Entry> { { 7, "Load" }, { 9, "Save" } }));

    answer = 1;
    // The chosen item id comes back unchanged, so 1 means category 0 and the caller has to
    // subtract one.
    EXPECT_EQ (builder.ShowCategoryMenu (&anchor), 1);
    EXPECT_EQ (shown.size(), 26u);
    answer = 16;
    EXPECT_EQ (builder.ShowChannelMenu (&anchor), 16);
    EXPECT_EQ (shown.back(), (Entry { 16, "Channel 16" }));

    // Dismissed.
    answer = 0;
    // Zero passes through as well and matches no item, so a caller must test for it before
    // subtracting.
    EXPECT_EQ (builder.ShowCategoryMenu (&anchor), 0);
}
