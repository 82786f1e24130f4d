#pragma once

#include "librarian/LibBut.h"
#include "librarian/LibClass.h"
#include "librarian/Plugin_Bank.h"
#include "widgets/WinMovCan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KeyPlayClass;
class Lib_Manager_Win;
class VelridAudioProcessor;

// The librarian window's content: a title strip that names the tab, the
// PRESET BANK and LIBRARY tab buttons, the close button (the window tool
// strip, on which the window's owner listens), a strip that plays notes from
// the computer keyboard, and the two pages, each built the first time its tab
// is chosen and kept from then on. The top 20 pixels move the window when
// dragged. Message thread only.
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener
{
public:
    static constexpr int presetBankTabId = 1218;
    static constexpr int libraryTabId = 1217;
    // The pages' DONE buttons share this id.
    static constexpr int doneId = 1201;

    static constexpr int dragStripHeight = 20;

    static constexpr juce::uint32 backgroundColour = 0xFF373535;
    static constexpr juce::uint32 titleStripColour = 0xFF0A0A0A;
    static constexpr juce::uint32 titleTextColour = 0xFFEDE9E9;

    explicit Lib_Manager_Comp (VelridAudioProcessor* processor);
    // Deletes every child itself, the pages among them (the library page
    // writes the working library as it goes).
    ~Lib_Manager_Comp() override;

    // Switch to the PRESET BANK or the LIBRARY tab. With false, either only
    // hides the other page and lays out.
    void Show_FXB (bool show);
    void Show_LIB (bool show);

    void LibBut_Clicked (LibBut* button, int id) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    VelridAudioProcessor* processor;
    juce::String tabName;

    std::unique_ptr<LibBut> presetBankTab, libraryTab;
    std::unique_ptr<WinMovCan> toolStrip;
    std::unique_ptr<KeyPlayClass> keyPlayer;
    std::unique_ptr<Plugin_Bank> presetBankPage;   // none until its tab is first chosen
    std::unique_ptr<LibClass> libraryPage;         // none until its tab is first chosen

    Lib_Manager_Win* window = nullptr;             // set by the window that holds this

    bool dragging = false;
    int pressX = 0, pressY = 0;

private:
    void hide (juce::Component* page);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};

// The librarian window: title-less and black, without title-bar buttons,
// holding a Lib_Manager_Comp that it owns and fits. Its owner sizes the
// content, centres the window and shows or hides it. A window that is not put
// on the desktop can be built and laid out without a display; the editor
// always puts it there.
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    explicit Lib_Manager_Win (VelridAudioProcessor* processor, bool putOnDesktop = true);
    // Deletes the content, then the window.
    ~Lib_Manager_Win() override;

    void paint (juce::Graphics&) override {}
    // The content keeps the place it was given at the window's origin.
    void resized() override {}
    juce::BorderSize<int> getBorderThickness() override { return {}; }

    Lib_Manager_Comp* content = nullptr;   // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
