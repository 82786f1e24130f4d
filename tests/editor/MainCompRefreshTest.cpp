#include "editor/MainComp.h"

#include "controller/PluginProcessor.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/KeyBrd.h"
#include "editor/WheelCnt.h"
#include "librarian/xMitter.h"
#include "support/HostHarness.h"
#include "widgets/KroCont.h"
#include "widgets/KroLabel.h"
#include "widgets/KroSwitch.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    // The parameter controls of both layers' group panels, by parameter index.
    std::vector<std::pair<int, KroCont*>> parameterControls (MainComp& root, const ObjProgramClass& model)
    {
        std::vector<std::pair<int, KroCont*>> controls;
        for (int id = 0; id < 2048; ++id)
        {
            const int group = id % 1024 < model.paramGroup.size() ? (int) model.paramGroup[id % 1024] : 0;
            if (group < 1 || group > GroupClass::programDisplayGroup)
                continue;

            auto& layer = id < 1024 ? root.editorPanel->layerA : root.editorPanel->layerB;
            if (auto* control = layer[group]->controlFor (id))
                controls.emplace_back (id, control);
        }
        return controls;
    }
}

// Host automation floods the GUI queue from another thread while the message
// thread is held up: the codes beyond the queue's capacity are lost, and the
// next drain still leaves every control showing the controller's value.
TEST (RootViewRefresh, AfterAFloodBeyondTheQueueEveryControlShowsTheControllersValue)
{
    HostHarness host;
    auto& state = host.state();
    MainComp root (&host.processor());
    root.handleUpdateNowIfNeeded();

    const auto controls = parameterControls (root, state.programModel);
    ASSERT_GT (controls.size(), 200u);
    std::vector<int> lastSet (2048, -1);

    std::thread automation ([&] {
        // Every control gets new values, more than the queue holds.
        const auto rounds = MidiCntrState::guiQueueCapacity / controls.size() + 2;
        for (size_t round = 0; round < rounds; ++round)
        {
            for (const auto& [id, control] : controls)
            {
                const int top = juce::jmax (1, (int) state.programModel.maxValue[id % 1024]);
                const int value = (int) ((round * 7 + (size_t) id) % (size_t) (top + 1));
                state.Program_Param_Set (id, value);
                state.Internal_ParameterChange (id, value);
                lastSet[(size_t) id] = value;
            }
        }

        // The last codes of all are the ones lost.
        state.extra_Par_SeqPlay_A (1);
        state.extra_Par_SeqPlay_B (1);
        state.extra_Par_Edit_B (1);
        state.Internal_ControlChange (1, 1, 77);
        state.Internal_Pitch (1, 1000);
        state.synthChannel = 9;
        state.Internal_CHANNEL_Change();
        state.onLine = true;
        state.Update_GUI (GuiCode::make (GuiCode::onLine));
    });
    automation.join();

    // The message thread's turn: the timer announces the codes, the view drains.
    state.announceGuiCodes();
    root.handleUpdateNowIfNeeded();

    // The program holds what the host set last, and every control shows it.
    int wrongValues = 0, wrongCaptions = 0, wrongKnobs = 0;
    for (const auto& [id, control] : controls)
    {
        const int value = lastSet[(size_t) id];
        wrongValues += state.Program_Param_Get (id) != value ? 1 : 0;
        wrongCaptions += control->valueText != state.programModel.ParamCaption (control->labelKind, value) ? 1 : 0;
        if (control->ctrlStyle == KroCont::knobStyle)
            wrongKnobs += control->knobFrame != control->GetValueK (value) ? 1 : 0;
    }
    EXPECT_EQ (wrongValues, 0);
    EXPECT_EQ (wrongCaptions, 0);
    EXPECT_EQ (wrongKnobs, 0);

    auto& layerA = root.editorPanel->layerA;
    auto& layerB = root.editorPanel->layerB;
    EXPECT_EQ (layerA[GroupClass::sequencer]->specialSwitch->state, 1);
    EXPECT_EQ (layerB[GroupClass::sequencer]->specialSwitch->state, 1);
    EXPECT_EQ (layerB[GroupClass::programDisplayGroup]->specialSwitch->state, 1);
    EXPECT_EQ (root.keyboard->modulationWheel().getValue(), 77);
    EXPECT_EQ (root.keyboard->pitchWheel().getValue(), 1000 >> 7);
    EXPECT_EQ (root.topBar->channelLabel->text, "Channel: 9");
    EXPECT_EQ (root.keyboard->caption, "DSI: PROPHET ZEZ2 ON-LINE");
}

// The end of a bank receive lost with the other codes still closes the
// transfer overlay at the refresh, after it has shown the last program.
TEST (RootViewRefresh, AReceiveWhoseEndWasLostClosesItsOverlay)
{
    HostHarness host;
    auto& state = host.state();
    MainComp root (&host.processor());
    root.handleUpdateNowIfNeeded();

    state.startBankReceive (0, 1, 0);
    root.transferOverlay = new xMitter (state, 0, 128, 0, 400, 100);
    root.addAndMakeVisible (root.transferOverlay);

    std::thread synth ([&] {
        for (size_t i = 0; i <= MidiCntrState::guiQueueCapacity; ++i)
            state.Internal_NoteOn (1, 60, 1);

        // The chain's last dump, as the controller state records it.
        state.lastReceived = (1 << 8) | 127;
        state.Update_GUI (GuiCode::make (GuiCode::transferProgress, 1, 127));
        state.receiveEnded = true;
        state.Update_GUI (GuiCode::make (GuiCode::transferEnd));
    });
    synth.join();

    state.announceGuiCodes();
    root.handleUpdateNowIfNeeded();

    EXPECT_EQ (root.transferOverlay, nullptr);
    EXPECT_FALSE (state.bankReceive.load());
    EXPECT_FALSE (state.transferActive.load());
}
