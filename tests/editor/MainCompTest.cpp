/*
 * Opens the plug-in's editor on a simulated host and checks the root view's geometry, stored
 * settings and lifetime. The fixture owns the host and a monitor hook fixed at 1920 x 1080, and
 * the tests open editors through it and destroy them before the fixture goes. Sizes travel through
 * numbered settings slots: a test writes or reads them in the controller state, and an editor
 * opened later on the same state is compared with them. Some checks depend on whether an editor is
 * the first of its plug-in instance, so one test recreates the host between cases.
 */
#include "editor/MainComp.h"

#include "controller/PluginProcessor.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/MIDI_SETUP.h"
#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Comp.h"
#include "sequencer/SEQ_win.h"
#include "support/HostHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Rect = juce::Rectangle<int>;

    // Gives the root view a monitor of its own for as long as it lives; a
    // headless run has none.
    struct ScopedMonitor
    {
        // The hook is static and outlives this constructor, so the lambda holds its own copy of
        // the area.
        explicit ScopedMonitor (Rect area)
        {
            MainComp::monitorSource() = [area] (const juce::Component&) { return area; };
        }
        // Clears the static hook again, so the area does not carry over into tests that run later
        // in the same process.
        ~ScopedMonitor() { MainComp::monitorSource() = nullptr; }
    };

    class RootView : public ::testing::Test
    {
    protected:
        MidiCntrState& state() { return host.state(); }

        void storeSize (int w, int h)
        {
            state().setINI_int32Val (20, w);
            state().setINI_int32Val (24, h);
        }

        // Reads a raw byte of the settings block under the state lock. The position is not
        // checked, so it has to lie inside the block.
        juce::uint8 settingsByte (int position)
        {
            const juce::ScopedLock sl (state().stateLock);
            return static_cast<const juce::uint8*> (state().settingsBlock.getData())[position];
        }

        // The caller owns the editor, and resetting or dropping the pointer closes it. It works on
        // the fixture's processor, so it must go before the host does.
        std::unique_ptr<VelridAudioProcessorEditor> open()
        {
            return std::make_unique<VelridAudioProcessorEditor> (&host.processor());
        }

        HostHarness host;
        ScopedMonitor monitor { { 0, 0, 1920, 1080 } };
    };

    TEST_F (RootView, StartSizeComesFromTheStoredSizeWhenBothAreAtLeast100)
    {
        // Width and height are judged separately: 99 x 800 falls back to the default width of 1000
        // but keeps its height of 800.
        struct Case
        {
            int w, h;
            int expectW, expectH;
        };
        // Below 100 the size policy's default size is taken, which keeps a
        // stored value that fits the 1920 x 1080 monitor and is 1000 x 870
        // otherwise.
        const Case cases[] = {
            { 1200, 800, 1200, 800 },
            { 99, 800, 1000, 800 },
            { 1200, 99, 1200, 870 },
            // A stored size is held within the corner's limits, so a damaged
            // settings file cannot ask for a huge window.
            { 100, 100, 454, 330 },
            { 90000, 50000, 4000, 870 },
            { 0, 0, 1000, 870 },
        };

        for (const auto& c : cases)
        {
            // Each case is a new instance's first editor: a later root view
            // stores its own default size before the shell reads the slots.
            host.recreate();
            storeSize (c.w, c.h);
            auto editor = open();
            EXPECT_EQ (editor->getWidth(), c.expectW) << c.w << " x " << c.h;
            EXPECT_EQ (editor->getHeight(), c.expectH) << c.w << " x " << c.h;
            EXPECT_EQ (editor->rootView->getBounds(), Rect (0, 0, c.expectW, c.expectH));
            // The corner is a 16 pixel square at the bottom right; at 1200 x 800 it starts at
            // (1184, 784).
            EXPECT_EQ (editor->resizeCorner->getBounds(), Rect (c.expectW - 16, c.expectH - 16, 16, 16));
        }

        // There is no recreate here, so this is the second editor of the last case's instance. The
        // stored 100 x 100 is replaced before it is read, which gives 1000 x 870 where a first
        // editor gave 454 x 330.
        storeSize (100, 100);
        EXPECT_EQ (open()->getLocalBounds(), Rect (0, 0, 1000, 870));
    }

    TEST_F (RootView, ResizeCornerKeepsTheEditorWithinItsLimits)
    {
        auto editor = open();
        auto& limits = editor->constrainer;
        // With the bottom and right edges marked as the dragged ones, a correction to the size
        // moves those two and leaves the origin at (0, 0).
        constexpr bool top = false, left = false, bottom = true, right = true;   // the corner's edges

        limits.setBoundsForComponent (editor.get(), { 0, 0, 100, 100 }, top, left, bottom, right);
        EXPECT_EQ (editor->getLocalBounds(), Rect (0, 0, 454, 330));

        limits.setBoundsForComponent (editor.get(), { 0, 0, 5000, 2000 }, top, left, bottom, right);
        EXPECT_EQ (editor->getLocalBounds(), Rect (0, 0, 4000, 870));
    }

    TEST_F (RootView, LaysOutTheTopBarEditingPanelAndKeyboard)
    {
        auto editor = open();
        auto& root = *editor->rootView;

        // The heights stack without a gap: 28 for the bar plus 668 for the panel puts the
        // keyboard's top at 696.
        EXPECT_EQ (root.topBar->getBounds(), Rect (0, 0, 1000, 28));
        EXPECT_EQ (root.editorPanel->getBounds(), Rect (0, 28, 1000, 668));
        EXPECT_TRUE (root.editorPanel->isVisible());
        EXPECT_EQ (root.keyboard->getY(), 696);
        EXPECT_TRUE (root.keyboard->isVisible());
        EXPECT_TRUE (root.keyboard->isAlwaysOnTop());
        EXPECT_FALSE (root.bankView->isVisible());
        EXPECT_FLOAT_EQ (state().keyboardScale, 1.0f);

        // The bank view takes the editing panel's place, and only the
        // keyboard's caption strip stays in view below it.
        root.bankViewShown = true;
        root.bankView->setVisible (true);
        root.ResizePanels();

        // 28 + 822 = 850, which leaves 20 of the window's 870 pixels for the caption strip.
        EXPECT_EQ (root.bankView->getBounds(), Rect (0, 28, 1000, 822));
        EXPECT_EQ (root.keyboard->getY(), 850);
        // The editing panel is moved outside the window as well as hidden.
        EXPECT_EQ (root.editorPanel->getBounds(), Rect (-500, -500, 100, 10));
        EXPECT_FALSE (root.editorPanel->isVisible());
    }

    TEST_F (RootView, ResizingStoresTheGeometryAndTheNextEditorOpensAtIt)
    {
        {
            // The inner scope closes this editor before the next one opens, so the size can reach
            // the second one through the state alone.
            auto editor = open();
            editor->setSize (1200, 800);
            auto& root = *editor->rootView;

            // Slots 20 and 24 are the ones storeSize writes; 48 and 56 hold the keyboard's top and
            // height.
            EXPECT_EQ (state().getINI_int32Val (20), 1200);
            EXPECT_EQ (state().getINI_int32Val (24), 800);
            EXPECT_EQ (state().getINI_int32Val (48), root.keyboard->getY());
            EXPECT_EQ (state().getINI_int32Val (56), root.keyboard->getHeight());
            // Scaled against the width stored before: 1200 / 1000.
            EXPECT_EQ (state().getINI_int32Val (60), 1200);
        }

        auto editor = open();
        EXPECT_EQ (editor->getLocalBounds(), Rect (0, 0, 1200, 800));
        // Opened at its stored width, the editor has the scale 1.
        EXPECT_FLOAT_EQ (state().keyboardScale, 1.0f);
    }

    TEST_F (RootView, OnlyTheFirstEditorSwitchesProgramChangeAutomationOn)
    {
        ASSERT_FALSE (state().pcAutomation.load());
        const auto storedByte = settingsByte (11);

        // Building the editor is what counts here, so it is closed again at once.
        open().reset();
        EXPECT_TRUE (state().pcAutomation.load());
        EXPECT_TRUE (state().firstEditorBuilt);
        EXPECT_TRUE (state().aboutShown);
        // Automation went on in the running state, while settings byte 11 keeps the value it had
        // before the editor opened.
        EXPECT_EQ (settingsByte (11), storedByte);

        // Switched off by hand, the flag has to stay off when a second editor opens, since
        // firstEditorBuilt is already set.
        state().pcAutomation = false;
        open().reset();
        EXPECT_FALSE (state().pcAutomation.load());
    }

    TEST_F (RootView, StoresTheMonitorAndRegistersWithTheStateWhileOpen)
    {
        {
            auto editor = open();
            EXPECT_EQ (state().monitorArea, Rect (0, 0, 1920, 1080));
            EXPECT_TRUE (state().stateListeners.contains (editor->rootView.get()));
        }
        // A listener left in the list would be a dangling pointer once its root view is gone.
        EXPECT_TRUE (state().stateListeners.isEmpty());
    }

    TEST_F (RootView, ClosingDeletesTheWindowsAndPagesThatAreOpen)
    {
        auto editor = open();
        auto& root = *editor->rootView;

        MainComp::windowsOnDesktop() = false;
        root.show_Lib (true);
        root.show_Sequencer (true, 0);
        // The first editor comes up with its about box, which this closes; 104 then opens the MIDI
        // setup page.
        root.Show_Window (102, false, 0);
        root.Show_Window (104, true, 0);
        ASSERT_TRUE (root.midiSetupShown);

        // SafePointers turn null when their component is deleted, so they can be read after the
        // editor is gone, where raw pointers would dangle.
        juce::Component::SafePointer<juce::Component> librarian (root.librarianWindow),
            sequencer (root.sequencerWindow), setup (root.midiSetupPage), keyboard (root.keyboard);

        editor.reset();

        EXPECT_EQ (librarian.getComponent(), nullptr);
        EXPECT_EQ (sequencer.getComponent(), nullptr);
        EXPECT_EQ (setup.getComponent(), nullptr);
        EXPECT_EQ (keyboard.getComponent(), nullptr);
        MainComp::windowsOnDesktop() = true;
    }
}
