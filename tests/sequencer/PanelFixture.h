#pragma once

#include "TrackFixture.h"
#include "sequencer/SeqPanel.h"
#include "widgets/WidgetEvents.h"

#include <memory>
#include <vector>

// A sequencer panel of one layer on a controller state without a processor:
// what the panel hands to the CableListeners is logged, and the panel is laid
// out as its window leaves it (ScaleGS (1)).
struct PanelFixture
{
    explicit PanelFixture (int layer = 0)
    {
        controller.state.cableList.addListener (&cable);
        panel = std::make_unique<SeqPanel> (controller.state, layer);
        panel->ScaleGS (1.0f);
    }

    // Writes the edit buffer directly, as a program load would.
    void setByte (int index, int value) { controller.state.Program_Param_Set (index, value); }
    int byteAt (int index) { return controller.state.Program_Param_Get (index); }

    std::vector<int> shown (int track) const
    {
        const auto& t = *panel->tracks[(size_t) track];
        return { std::begin (t.shownValues), std::end (t.shownValues) };
    }

    // A click on one of the panel's buttons, as the user makes it.
    static void click (juce::Component& c)
    {
        WidgetEvents::press (c, 2, 2);
        WidgetEvents::release (c, 2, 2);
    }

    ControllerState controller;
    std::vector<WidgetRecords::Edit> edits;
    WidgetRecords::EditCable cable { edits, 1 };
    std::unique_ptr<SeqPanel> panel;
};

// Hears the panel's tool strip, as the editor does.
struct RecordingToolListener : public winToolListener
{
    void WIN_Action (WinMovCan* strip, int code) override
    {
        codes.push_back (code);
        lastStrip = strip;
        if (onAction)
            onAction (code);
    }

    std::vector<int> codes;
    WinMovCan* lastStrip = nullptr;
    std::function<void (int)> onAction;
};
