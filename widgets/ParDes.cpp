#include "ParDes.h"

#include "ValueBox.h"
#include "model/PopupColours.h"
#include "model/ProgramCategory.h"

namespace
{
    constexpr int channelCount = 16;
}

ParDes::ParDes() = default;
ParDes::~ParDes() = default;

juce::String ParDes::CategoryName (int category)
{
    return ProgramCategory::nameOf (category);
}

void ParDes::menu_Reset()
{
    texts.clear();
    ids.clear();
}

void ParDes::applyPopupColours (juce::LookAndFeel& look)
{
    PopupColours::applyTo (look);
}

juce::LookAndFeel* ParDes::setLAF()
{
    // Made once: a menu being shown may still refer to it.
    if (popupLook == nullptr)
    {
        popupLook = std::make_unique<juce::LookAndFeel_V2>();
        applyPopupColours (*popupLook);
    }
    return popupLook.get();
}

juce::Array<ParDes::MenuItem> ParDes::menuItems() const
{
    juce::Array<MenuItem> items;
    items.ensureStorageAllocated (texts.size());

    // A text past the end of the ids has no id and becomes a separator.
    for (int i = 0; i < texts.size(); ++i)
        items.add ({ i < ids.size() ? ids.getUnchecked (i) : 0, texts[i] });

    return items;
}

juce::Array<ParDes::MenuItem> ParDes::categoryMenuItems()
{
    juce::Array<MenuItem> items;
    for (int category = 0; category < ProgramCategory::count; ++category)
        items.add ({ category + 1, ProgramCategory::nameOf (category) });
    return items;
}

juce::Array<ParDes::MenuItem> ParDes::channelMenuItems()
{
    juce::Array<MenuItem> items;
    for (int channel = 1; channel <= channelCount; ++channel)
        items.add ({ channel, "Channel " + juce::String (channel) });
    return items;
}

juce::PopupMenu ParDes::buildMenu (const juce::Array<MenuItem>& items)
{
    juce::PopupMenu menu;
    for (const auto& item : items)
    {
        if (item.id > 0)
        {
            menu.addItem (item.id, item.text, true, false);
        }
        else
        {
            // One separator per such entry, where it stands: the framework's
            // addSeparator would drop a leading one and merge neighbours.
            juce::PopupMenu::Item separator;
            separator.isSeparator = true;
            menu.addItem (std::move (separator));
        }
    }
    return menu;
}

int ParDes::show (const juce::Array<MenuItem>& items, juce::Component* at)
{
    auto menu = buildMenu (items);

    // Anchored menus go through the value box's chooser, so a test stands in
    // for the user there as it does for the value popups. A dismissed menu
    // answers 0 either way.
    if (at != nullptr)
        return ValueBox::choose (menu, *at, setLAF()) + 1;

    menu.setLookAndFeel (setLAF());
    return menu.showMenu (juce::PopupMenu::Options());
}

int ParDes::SimplePopupMenu (juce::Component* at)
{
    return show (menuItems(), at);
}

int ParDes::ShowCategoryMenu (juce::Component* at)
{
    return show (categoryMenuItems(), at);
}

int ParDes::ShowChannelMenu (juce::Component* at)
{
    return show (channelMenuItems(), at);
}
