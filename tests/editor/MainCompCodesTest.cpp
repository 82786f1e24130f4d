/*
 * Checks that codes posted by the controller state reach the root view and show on the right
 * controls. Update_GUI leaves an update pending on the root, and the tests run it by hand with
 * handleUpdateNowIfNeeded, so no message loop is needed. In the codes written out here the top
 * byte is the type, and a parameter code adds its index from bit 8 up and its value in the low
 * byte. Where a code reports a parameter the view should show, the value is stored first, because
 * controls may read the stored program.
 */
#include "editor/MainComp.h"

#include "controller/GuiCodes.h"
#include "controller/PluginProcessor.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/KeyBrd.h"
#include "editor/WheelCnt.h"
#include "librarian/xMitter.h"
#include "sequencer/SEQ_win.h"
#include "sequencer/SeqPanel.h"
#include "support/HostHarness.h"
#include "widgets/KroCont.h"
#include "widgets/KroSwitch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // A root view that records the codes it is handed instead of acting on them.
    struct RecordingRoot : public MainComp
    {
        using MainComp::MainComp;
        // Does not call the base class, so the codes are recorded but change nothing on screen.
        void update_GUI_norm (unsigned int code) override { codes.push_back (code); }
        std::vector<unsigned int> codes;
    };

    class RootViewCodes : public ::testing::Test
    {
    protected:
        MidiCntrState& state() { return host.state(); }

        // Posts a code as the controller state's producers do, then lets the
        // message thread run the update.
        void deliver (juce::uint32 code)
        {
            // This call just queues the code. The next line handles whatever is pending at once,
            // so a test can look at the controls directly afterwards.
            state().Update_GUI (code);
            root->handleUpdateNowIfNeeded();
        }

        KroSwitch& switchOf (bool layerB, int group)
        {
            auto& groups = layerB ? root->editorPanel->layerB : root->editorPanel->layerA;
            return *groups[group]->specialSwitch;
        }

        int parameterShown (int index)
        {
            // Looks the parameter's group up in the program model and searches layer A's panel for
            // it. The result is -1 if that panel has no control for the parameter, which tests
            // rule out first so that two misses do not pass as equal.
            auto* control = root->editorPanel->layerA[(int) state().programModel.paramGroup[index]]->controlFor (index);
            return control != nullptr ? control->getStoredValue() : -1;
        }

        // Declared before root, which is built on its processor and has to be destroyed first.
        HostHarness host;
        std::unique_ptr<MainComp> root { std::make_unique<MainComp> (&host.processor()) };
    };

    TEST (RootViewDrain, CodesPostedBeforeOneUpdateArriveInOrderInThatUpdate)
    {
        HostHarness host;
        RecordingRoot root (&host.processor());
        // Building the view may itself post codes. They are handled and forgotten here, so that
        // the list below holds just the three posted ones.
        root.handleUpdateNowIfNeeded();
        root.codes.clear();

        // A parameter's code follows the value stored, as every producer stores it first.
        host.state().Program_Param_Set (40, 64);
        // The middle code is parameter 40 with value 64, which makes 0x10002840.
        const juce::uint32 posted[] = { 0x11000000, 0x10000000 + (40 << 8) + 64, 0x1E000000 };
        for (auto c : posted)
            host.state().Update_GUI (c);

        EXPECT_TRUE (root.isUpdatePending());
        root.handleUpdateNowIfNeeded();
        EXPECT_EQ (root.codes, std::vector<unsigned int> (std::begin (posted), std::end (posted)));
        EXPECT_FALSE (root.isUpdatePending());
    }

    TEST_F (RootViewCodes, ParameterCodeReachesTheGroupPanelThatShowsIt)
    {
        ASSERT_NE (parameterShown (40), -1);
        state().Program_Param_Set (40, 64);
        deliver (0x10000000 + (40 << 8) + 64);
        EXPECT_EQ (parameterShown (40), 64);
    }

    TEST_F (RootViewCodes, WheelsShowTheSynthesizersControllersWithoutSending)
    {
        auto& pitch = root->keyboard->pitchWheel();
        auto& modulation = root->keyboard->modulationWheel();

        // The 14-bit bend is shown on a 7-bit wheel: the centre, 8192, divided by 128 gives 64.
        deliver (GuiCode::makeChannel (GuiCode::pitchBend, 1, 0, 8192));
        EXPECT_EQ (pitch.getValue(), 64);

        deliver (GuiCode::makeChannel (GuiCode::controller, 1, 1, 100));
        EXPECT_EQ (modulation.getValue(), 100);

        // Controller 7 is not the modulation wheel's, which follows controller 1, so both wheels
        // have to stay where they are.
        deliver (GuiCode::makeChannel (GuiCode::controller, 1, 7, 20));
        EXPECT_EQ (modulation.getValue(), 100);
        EXPECT_EQ (pitch.getValue(), 64);

        // Moving the wheels from a code must not send the movement back out, or the synthesizer
        // would receive its own controllers again.
        EXPECT_TRUE (host.runBlock().isEmpty());
    }

    TEST_F (RootViewCodes, SwitchCodesSetTheirSwitches)
    {
        struct Case
        {
            juce::uint32 code;
            bool layerB;
            int group;
        };
        const Case cases[] = {
            { 0x20000000, false, 12 },
            { 0x21000000, true, 12 },
            { 0x22000000, true, 15 },
        };

        for (const auto& c : cases)
        {
            // The low byte is the switch's state. It is turned on first, because checking for 0 at
            // the start could pass without the code having arrived.
            deliver (c.code + 1);
            EXPECT_EQ (switchOf (c.layerB, c.group).state, 1) << std::hex << c.code;
            deliver (c.code);
            EXPECT_EQ (switchOf (c.layerB, c.group).state, 0) << std::hex << c.code;
        }
    }

    TEST_F (RootViewCodes, OnLineStateShowsOnTheKeyboardCaption)
    {
        EXPECT_EQ (root->keyboard->caption, "OFF-LINE");
        deliver (0x12000000);
        EXPECT_EQ (root->keyboard->caption, "DSI: PROPHET ZEZ2 ON-LINE");
        deliver (0x13000000);
        EXPECT_EQ (root->keyboard->caption, "OFF-LINE");
    }

    TEST_F (RootViewCodes, ProgressReachesTheTransferOverlayOnlyWhileItExists)
    {
        // No overlay: nothing to reach, nothing happens.
        deliver (0x17000000 + (2 << 8) + 5);

        root->showProgressBar (0, 2, 2, 0);
        ASSERT_NE (root->transferOverlay, nullptr);
        // Kept so that the check after the delivery proves the code changed the text, which might
        // otherwise have been right from the start. The code carries bank 2 in bits 8 and up and
        // program 5 in the low byte.
        const auto before = root->transferOverlay->labelText;
        deliver (0x17000000 + (2 << 8) + 5);
        EXPECT_NE (root->transferOverlay->labelText, before);
        EXPECT_EQ (root->transferOverlay->labelText, xMitter::bankProgramText (2, 5));
    }

    TEST_F (RootViewCodes, UnknownTypesAndOutOfRangeParametersAreIgnored)
    {
        const auto shown = parameterShown (40);

        for (juce::uint32 code : { 0x14000000u, 0x2F000000u, 0xFFF00000u })
            deliver (code);

        // Called directly, because the 16 bits between a code's type and value cannot hold -1 or 1
        // << 20. The size of the table is the first index past its end.
        root->Update_Par_Controls (-1, 3);
        root->Update_Par_Controls (state().programModel.paramGroup.size(), 3);
        root->Update_Par_Controls (1 << 20, 3);
        EXPECT_EQ (parameterShown (40), shown);
    }

    TEST_F (RootViewCodes, SequencerParametersAlsoReachTheOpenSequencerWindow)
    {
        constexpr int mode = SeqPanel::controlParams[SeqPanel::modeSlot];
        // parameterShown() looks in the panel of the parameter's group, so this pins the group the
        // main view should show it in.
        ASSERT_EQ ((int) state().programModel.paramGroup[mode], 12);

        // A step with the window closed has nowhere to go.
        deliver (0x10000000 + (SeqClass::firstStepIndex << 8) + 9);

        // The flag is shared by all root views. It is off just while the window is created, to
        // keep it from opening on the desktop, and is put back at once for later tests.
        MainComp::windowsOnDesktop() = false;
        root->show_Sequencer (true, 0);
        MainComp::windowsOnDesktop() = true;
        ASSERT_NE (root->sequencerWindow, nullptr);
        auto& panel = *root->sequencerWindow->panel;

        // The window's controls read the edit buffer, so the stored value
        // alone would not show whether the window heard the code: its caption does.
        auto& modeControl = *panel.controls[SeqPanel::modeSlot];
        const auto captionBefore = modeControl.valueText;
        state().Program_Param_Set (mode, 2);
        deliver (0x10000000 + (mode << 8) + 2);
        EXPECT_EQ (parameterShown (mode), 2);
        EXPECT_EQ (modeControl.getStoredValue(), 2);
        EXPECT_EQ (modeControl.valueText, state().programModel.ParamCaption (modeControl.labelKind, 2));
        EXPECT_NE (modeControl.valueText, captionBefore);

        // A step reaches the step view of its track.
        const int step = SeqClass::firstStepIndex + SeqClass::numSteps + 3;
        state().Program_Param_Set (step, 40);
        deliver (0x10000000 + (step << 8) + 40);
        // The step index was the first step plus one whole track plus 3, so it belongs to the
        // second track, index 1, at position 3.
        EXPECT_EQ (panel.tracks[1]->shownValues[3], 40);
    }
}
