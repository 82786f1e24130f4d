#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The popup-menu builder of the control kit: callers append one text and one
// menu id per entry, in order, and show the list as a popup menu with the
// plug-in's popup look. It also hands on the program category names, which
// the program display, the bank browser, the write page and the category menu
// all caption with.
class ParDes
{
public:
    ParDes();
    ~ParDes();

    // One text per menu entry and the menu id of each, at the same index.
    juce::StringArray texts;
    juce::Array<int> ids;

    // The popup look, made by setLAF; lives as long as the builder.
    std::unique_ptr<juce::LookAndFeel_V2> popupLook;

    void menu_Reset();

    // Shows the entries as a popup menu at the component and waits for the
    // user: the chosen id, 0 when the menu is dismissed.
    int SimplePopupMenu (juce::Component* at);

    // The 26 category names in number order, each with the id category + 1.
    int ShowCategoryMenu (juce::Component* at);
    // "Channel 1" to "Channel 16" with the ids 1 to 16.
    int ShowChannelMenu (juce::Component* at);

    // Name of a program category (byte 234 of a program): 0 to 25, "*/*" for
    // any other number. Reads none of the builder's items.
    static juce::String CategoryName (int category);

    // The popup look of the plug-in, made at the first call.
    juce::LookAndFeel* setLAF();

    // Gives a look the popup colours every menu of the plug-in shares.
    static void applyPopupColours (juce::LookAndFeel& look);

    // One menu entry; an id of 0 or below is a separator.
    struct MenuItem
    {
        int id;
        juce::String text;
    };

    // What the menus are built from, so that tests read them without showing
    // anything. An entry without an id is a separator.
    juce::Array<MenuItem> menuItems() const;
    static juce::Array<MenuItem> categoryMenuItems();
    static juce::Array<MenuItem> channelMenuItems();

    // The menu of the entries: enabled, unticked items and separators.
    static juce::PopupMenu buildMenu (const juce::Array<MenuItem>& items);

private:
    int show (const juce::Array<MenuItem>& items, juce::Component* at);

    JUCE_DECLARE_NON_COPYABLE (ParDes)
};
