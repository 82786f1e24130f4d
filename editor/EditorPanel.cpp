#include "editor/EditorPanel.h"

#include "controller/MidiCntrState.h"
#include "editor/GroupClass.h"
#include "widgets/LCD_Comp.h"

namespace
{
    // The groups that scroll out to the left, in strip order from the left
    // edge of the scrolling part; a page shifts the strip by the widths of
    // the first `groupsOut` of them.
    constexpr int scrollOrder[] = { GroupClass::oscillators, GroupClass::amplifier, GroupClass::auxEnvelope,
                                    GroupClass::lfos, GroupClass::modulation };

    struct Page
    {
        int code;
        int groupsOut;
    };

    // By page code ("CLOCK / OSC" sends 1 and, like any code not listed,
    // shows the first page).
    constexpr Page pages[] = {
        { 2, 1 },    // "AMP / LPF"
        { 5, 2 },    // "EFFECT / AUX"
        { 6, 3 },    // "LFO"
        { 7, 4 },    // "MODULATION"
        { 14, 5 },   // "CONTROLS"
    };

    bool isPinned (int group) noexcept
    {
        return group == GroupClass::misc || group == GroupClass::programDisplayGroup;
    }

    // The parameters the whole-program push shows (layer A; layer B's are
    // 1024 higher): everything but the gated sequencer's steps, which only
    // the sequencer window shows.
    struct IndexRange
    {
        int from, to;
    };
    constexpr IndexRange programRanges[] = { { 0, 139 }, { 204, 209 } };

    // A-B mode and split point: program-wide, in layer B's program display group.
    constexpr int programWideIndices[] = { 231, 232 };

    constexpr juce::uint32 panelFill = 0xFF141414;
}

//==============================================================================
EditorPanel::EditorPanel (MidiCntrState& state)
    : cntrState (state)
{
    setBufferedToImage (true);
    setOpaque (true);

    const auto& model = cntrState.programModel;
    const int r = rowHeight();

    // Children in the order A0, B0, A1, B1 ...: a later group lies above an
    // earlier one, so the pinned groups cover those scrolling under them.
    for (int g = 0; g < groupCount; ++g)
    {
        auto* a = layerA.add (new GroupClass (cntrState, 0, g));
        addChildComponent (a);
        a->set_LTWH (model.Group_L (g), model.Group_T (g), model.Group_W (g), model.Group_H (g));

        auto* b = layerB.add (new GroupClass (cntrState, 1, g));
        addChildComponent (b);
        b->set_LTWH (model.Group_L (g), r + model.Group_T (g), model.Group_W (g), model.Group_H (g));
    }
}

EditorPanel::~EditorPanel()
{
    stopTimer();

    // The panels go before the lists do, in reverse order of building.
    for (int g = groupCount; --g >= 0;)
    {
        layerB.remove (g);
        layerA.remove (g);
    }
}

int EditorPanel::rowHeight() const
{
    const auto& model = cntrState.programModel;
    return model.Group_H (GroupClass::programDisplayGroup) + model.Group_H (GroupClass::misc);
}

int EditorPanel::pageShift (const MidiCntrState& state, int pageCode)
{
    for (const auto& p : pages)
    {
        if (p.code != pageCode)
            continue;

        int shift = 0;
        for (int i = 0; i < p.groupsOut; ++i)
            shift += state.programModel.Group_W (scrollOrder[i]);

        return shift;
    }

    return 0;
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelFill));
}

void EditorPanel::resized()
{
    startTimer (resizeSettleMs);

    // The root view parks the panel in a sliver while the bank view is
    // shown; only a real editing area is worth restoring.
    if (getHeight() < cntrState.TBar_Height())
        return;

    const int values[] = { getX(), getY(), getWidth(), getHeight() };
    for (int i = 0; i < 4; ++i)
        cntrState.setINI_int32Val (boundsSlots[i], values[i]);
}

void EditorPanel::timerCallback()
{
    stopTimer();
    cntrState.MakeBackGround (getWidth(), getHeight(), scale);

    for (int g = 0; g < groupCount; ++g)
    {
        layerA[g]->repaint();
        layerB[g]->repaint();
    }
}

void EditorPanel::ScaleEditor (float newScale)
{
    scale = newScale;
    cntrState.MakeBackGround (getWidth(), getHeight(), scale);

    for (int g = 0; g < groupCount; ++g)
    {
        layerA[g]->ScaleGroup (scale);
        layerB[g]->ScaleGroup (scale);
    }
}

//==============================================================================
void EditorPanel::placeGroups (int shift)
{
    const auto& model = cntrState.programModel;
    const int r = rowHeight();

    for (int g = 0; g < groupCount; ++g)
    {
        const int l = model.Group_L (g) - (isPinned (g) ? 0 : shift);
        layerA[g]->set_LTWH (l, model.Group_T (g), model.Group_W (g), model.Group_H (g));
        layerB[g]->set_LTWH (l, r + model.Group_T (g), model.Group_W (g), model.Group_H (g));
    }
}

void EditorPanel::SetGroup_Left (int pageCode)
{
    cntrState.MakeBackGround (getWidth(), getHeight(), scale);
    placeGroups (pageShift (cntrState, pageCode));
    refreshGraphics();
}

void EditorPanel::refreshGraphics()
{
    for (auto* list : { &layerA, &layerB })
        for (auto* p : *list)
            if (p->isVisible())
                p->refreshGraphics();
}

//==============================================================================
void EditorPanel::PROGRAM_EDIT()
{
    auto& model = cntrState.programModel;
    auto& working = cntrState.workingBank;

    int category = 0;
    juce::String nameA, nameB;
    {
        // Host calls may replace the edit buffer meanwhile; copy it out whole.
        const juce::ScopedLock sl (cntrState.stateLock);
        category = working.PatchGetCat();
        nameA = working.PatchGetName();
        nameB = working.LayerBGetName();
    }

    const int bank = cntrState.currentBank;
    const int program = cntrState.currentProgram;
    const auto categoryName = model.Category (category);

    if (auto* d = layerA[GroupClass::programDisplayGroup]->programDisplay.get())
        d->Set_LCD (bank, program, category, nameA, categoryName);
    if (auto* d = layerB[GroupClass::programDisplayGroup]->programDisplay.get())
        d->Set_LCD (bank, program, category, nameB, categoryName);

    for (const auto& range : programRanges)
    {
        for (int j = range.from; j <= range.to; ++j)
        {
            const int g = j < model.paramGroup.size() ? (int) model.paramGroup[j] : 0;
            Update_Groups (g, j, cntrState.Program_Param_Get (j));
            Update_Groups (g, j + GroupClass::layerOffset, cntrState.Program_Param_Get (j + GroupClass::layerOffset));
        }
    }

    for (int j : programWideIndices)
        layerB[GroupClass::programDisplayGroup]->UpdateParameter (j, cntrState.Program_Param_Get (j));
}

void EditorPanel::showEditBufferCategory()
{
    int category = 0;
    {
        const juce::ScopedLock sl (cntrState.stateLock);
        category = cntrState.workingBank.PatchGetCat();
    }

    if (auto* d = layerA[GroupClass::programDisplayGroup]->programDisplay.get())
        d->Set_Cat (category, cntrState.programModel.Category (category));
}

void EditorPanel::Update_Groups (int group, int index, int value)
{
    if (group < firstGroup || group > lastGroup)
        return;

    auto* panel = index >= GroupClass::layerOffset ? layerB[group] : layerA[group];

    if (panel->controlFor (index) == nullptr)
    {
        // Layer B's program display group holds the program-wide A-B mode and
        // split point, whichever layer the value came for.
        if (group != GroupClass::programDisplayGroup)
            return;

        panel = layerB[group];
        if (panel->controlFor (index) == nullptr)
            return;
    }

    panel->UpdateParameter (index, value);
}
