/*
 * Routes clicks in the root view to the code that acts on them. Top bar buttons are first
 * translated into actions, which open menus, toggle pages or call the controller state. Clicks on
 * a program display go by zone, and label clicks by comparing the label with the known ones.
 */
#include "editor/MainComp.h"

#include "controller/PluginProcessor.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "widgets/LCD_Comp.h"

namespace
{
    constexpr int sequencerGroup = 12;
    // CategoryPopup switches on this number for the edit buffer, so the two must change together.
    constexpr int editBufferCategoryCode = 87;
}

// The top bar's buttons, by their ids.
void MainComp::Action_Button (int buttonId)
{
    // The toggles ask for the opposite of a page's shown flag, so those flags must match what is
    // on screen.
    switch (AppBar::actionOf (buttonId))
    {
        // clang-format off
        case AppBar::Action::toggleBankView:     Show_Window (bankViewId, ! bankViewShown, 0); break;
        case AppBar::Action::fileMenu:           showFileMenu(); break;
        case AppBar::Action::editMenu:           showEditMenu(); break;
        case AppBar::Action::toggleMidiSetup:    Show_Window (midiSetupId, ! midiSetupShown, 0); break;
        case AppBar::Action::sendEditBuffer:     PopupSEND(); break;
        case AppBar::Action::receiveEditBuffer:  cntrState.ReceiveBuffer(); break;
        case AppBar::Action::toggleWritePage:    Show_Window (writePageId, ! writePageShown, 0); break;
        case AppBar::Action::page:               editorPanel->SetGroup_Left (AppBar::pageCodeOf (buttonId)); break;
        case AppBar::Action::none:               break;
        // clang-format on
    }
}

void MainComp::PopupSEND()
{
    cntrState.TransmitBuffer();
}

void MainComp::programDisplayClicked (int zone)
{
    if (zone == LCD_Comp::numberZone)
    {
        PopupProgramSelect();
    }
    else if (zone == LCD_Comp::categoryZone)
    {
        CategoryPopup (editBufferCategoryCode, 0, 0);
        // Shown from the edit buffer whatever the menu did.
        editorPanel->showEditBufferCategory();
    }
}

void MainComp::Action_kroLabel (KroLabel* label)
{
    if (label == nullptr)
        return;

    // Labels are told apart by address, not by text.
    if (topBar != nullptr && label == topBar->channelLabel.get())
    {
        cntrState.MidiChannelMenu (label);
        return;
    }

    for (int layer = 0; layer < 2; ++layer)
    {
        auto& groups = layer == 0 ? editorPanel->layerA : editorPanel->layerB;

        // A layer may lack this group, so the slot is checked before its label is read.
        if (auto* seq = groups[sequencerGroup]; seq != nullptr && label == seq->seqEditLabel.get())
        {
            show_Sequencer (true, layer);
            return;
        }
    }
}

// Layer 0 reads layerA, and any other number layerB.
LCD_Comp* MainComp::programDisplayOf (int layer) const
{
    constexpr int programDisplayGroup = 15;
    auto& groups = layer == 0 ? editorPanel->layerA : editorPanel->layerB;
    auto* panel = groups[programDisplayGroup];
    return panel != nullptr ? panel->programDisplay.get() : nullptr;
}
