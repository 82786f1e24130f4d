#pragma once

#include "controller/PluginProcessor.h"
#include "editor/MainComp.h"
#include "librarian/FileMan.h"
#include "support/HostHarness.h"
#include "support/SimulatedSynth.h"
#include "widgets/ValueBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The editor as a host opens it, with the simulated synthesizer on its ports,
// a monitor of its own, desktop windows kept off the (absent) desktop, and a
// script standing in for the user at every menu.
class RootViewFlow : public ::testing::Test
{
public:
    struct SeenItem
    {
        int id = 0;
        juce::String text;
        bool ticked = false;
        bool separator = false;
        juce::String submenu;   // the submenu's title, empty at the top
    };
    using Menu = std::vector<SeenItem>;
    using Answer = std::function<int (const Menu&)>;

    // Answers with the item of that text (inside the named submenu when one is given).
    static Answer pick (juce::String text, juce::String submenu = {})
    {
        return [=] (const Menu& menu) {
            for (const auto& item : menu)
                if (! item.separator && item.text == text && (submenu.isEmpty() || item.submenu == submenu))
                    return item.id;
            ADD_FAILURE() << "no item \"" << text << "\" in the menu";
            return 0;
        };
    }
    static Answer dismiss()
    {
        return [] (const Menu&) { return 0; };
    }

    static Menu flatten (const juce::PopupMenu& menu, const juce::String& submenu = {})
    {
        Menu items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                auto inner = flatten (*item.subMenu, item.text);
                items.push_back ({ 0, item.text, false, false, submenu });
                items.insert (items.end(), inner.begin(), inner.end());
            }
            else
            {
                items.push_back ({ item.itemID, item.text, item.isTicked, item.isSeparator, submenu });
            }
        }
        return items;
    }

protected:
    RootViewFlow()
    {
        MainComp::monitorSource() = [] (const juce::Component&) { return juce::Rectangle<int> (0, 0, 1920, 1080); };
        MainComp::windowsOnDesktop() = false;
        host.runBlock();
    }

    ~RootViewFlow() override
    {
        editor.reset();
        MainComp::windowsOnDesktop() = true;
        MainComp::monitorSource() = nullptr;
    }

    MidiCntrState& state() { return host.state(); }
    MainComp& root() { return *editor->rootView; }

    void open()
    {
        editor.reset (dynamic_cast<VelridAudioProcessorEditor*> (host.processor().createEditor()));
        ASSERT_NE (editor, nullptr);
        settle();
    }

    void close() { editor.reset(); }

    // The synthesizer hears everything sent so far and answers; then the
    // root view takes the codes that came of it.
    void settle()
    {
        synth.process();
        if (editor != nullptr)
            root().handleUpdateNowIfNeeded();
    }

    // Each menu shown from now on takes the next answer; none left dismisses.
    void answer (std::initializer_list<Answer> answers)
    {
        for (auto& a : answers)
            pending.push_back (a);
    }

    // Every whole System Exclusive message the synthesizer heard since the
    // last call (it hears, and answers, what was sent so far).
    std::vector<std::vector<int>> heardSysex()
    {
        synth.process();
        std::vector<std::vector<int>> result;
        for (const auto& m : synth.getReceived())
            if (m.isSysEx())
                result.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
        synth.clearLogs();
        return result;
    }

    int globalRequestsHeard()
    {
        int n = 0;
        for (const auto& s : heardSysex())
            n += s == std::vector<int> { 0xF0, 0x01, 0x2F, 0x0E, 0xF7 } ? 1 : 0;
        return n;
    }

    juce::Array<juce::uint8> editBuffer()
    {
        const juce::ScopedLock sl (state().stateLock);
        return state().workingBank.Patch_Get();
    }

    int editByte (int index) { return state().Program_Param_Get (index); }

    HostHarness host;
    SimulatedSynth synth { host.synthIn(), host.synthOut() };
    std::vector<Menu> menusShown;
    std::deque<Answer> pending;
    ValueBox::ScopedChooser menus { [this] (const juce::PopupMenu& m) {
        menusShown.push_back (flatten (m));
        if (pending.empty())
            return 0;
        auto next = pending.front();
        pending.pop_front();
        return next (menusShown.back());
    } };
    std::unique_ptr<VelridAudioProcessorEditor> editor;
};
