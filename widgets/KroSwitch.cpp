#include "widgets/KroSwitch.h"

#include "controller/MidiCntrState.h"
#include "widgets/KroResor.h"

namespace
{
    // Each switch id and the entry of the model's special ids it sets.
    struct SwitchRow
    {
        int switchId;
        int specialSlot;
    };

    constexpr SwitchRow switchRows[] = {
        { KroSwitch::seqPlayASwitch, 2 },   // 3002 sequencer play, layer A
        { KroSwitch::seqPlayBSwitch, 3 },   // 3003 sequencer play, layer B
        { KroSwitch::editLayerBSwitch, 4 },   // 3004 edit layer B
    };

    // The two cells of the LED image, unlit and lit.
    constexpr int cellWidth = 28, cellHeight = 20;
    constexpr int unlitCellX = 0, litCellX = 29;
}

KroSwitch::KroSwitch (MidiCntrState& s, int id)
    : cntrState (s), switchId (id),
      ledImage (KroResor::imageFromMemory (KroResCont::led_r2_rect_png, KroResCont::led_r2_rect_pngSize))
{
    setSize (40, 60);
}

KroSwitch::~KroSwitch() = default;

void KroSwitch::ScaleMe (int x, int y, int w, int h, float scale)
{
    uiScale = scale;
    setBounds ((int) ((float) x * scale), (int) ((float) y * scale),
               (int) ((float) w * scale), (int) ((float) h * scale));
}

void KroSwitch::setValue (int v)
{
    state = v;
    repaint();
}

int KroSwitch::specialParameter() const
{
    for (const auto& row : switchRows)
        if (row.switchId == switchId)
            return cntrState.programModel.specialIds[row.specialSlot];

    return -1;
}

void KroSwitch::mouseDown (const juce::MouseEvent&)
{
    state = state == 0 ? 1 : 0;

    const int id = specialParameter();
    if (id < 0)
        return;

    const int value = state;
    cntrState.cableList.callListeners ([id, value] (CableListener& l) {
        // Stored here already: the processor reports it to the host and sends it.
        constexpr bool toSynth = true, toHost = false, notifyHost = true, updateGui = false;
        l.PARAMETER_CHANGE (id, value, toSynth, toHost, notifyHost, updateGui);
    });
}

void KroSwitch::mouseUp (const juce::MouseEvent&)
{
}

void KroSwitch::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawImage (ledImage, 0, 0, (int) (cellWidth * uiScale), (int) (cellHeight * uiScale),
                 state != 0 ? litCellX : unlitCellX, 0, cellWidth, cellHeight);
}

void KroSwitch::resized()
{
}
