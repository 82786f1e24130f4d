#include "widgets/GlbCont.h"

#include "controller/MidiCntrState.h"
#include "widgets/KroResor.h"
#include "widgets/ValueBox.h"

namespace
{
    enum Action { userChange = 1, valuePopup = 99, contextClick = 100 };
}

GlbCont::GlbCont (MidiCntrState& state)
    : cntrState (state)
{
}

GlbCont::~GlbCont() = default;

void GlbCont::InitializeMe (int index)
{
    const auto& model = cntrState.globalModel;

    globalIndex = index;
    caption = model.get_Caption (index);
    minValue = model.get_Min (index);
    maxValue = model.get_Max (index);
    ctrlStyle = model.get_CntTyp (index);
    labelKind = model.get_Param (index);

    if (ctrlStyle == valueBoxStyle)
        labelBoxImage = KroResor::imageFromMemory (KroResCont::valueBox_png, KroResCont::valueBox_pngSize);

    ResetPosition (model.get_Left (index), model.get_Top (index), model.get_Width (index), model.get_Height (index));
}

void GlbCont::ResetPosition (int x, int y, int w, int h)
{
    baseX = (float) x;
    baseY = (float) y;
    baseW = (float) w;
    baseH = (float) h;
    baseWidth = w;
    baseHeight = h;
    setBounds (x, y, w, h);
}

int GlbCont::getStoredValue() const
{
    // Values are whole numbers kept as floats; an index beyond the array reads 0.
    return (int) cntrState.globalModel.controlValues[globalIndex];
}

int GlbCont::clampToRange (int v) const noexcept
{
    if (v > maxValue) v = maxValue;
    if (v < minValue) v = minValue;
    return v;
}

void GlbCont::storeValue (int v)
{
    auto& values = cntrState.globalModel.controlValues;

    // An unbound control, or one bound beyond the array, has nowhere to
    // store: juce::Array::set would append instead.
    if (juce::isPositiveAndBelow (globalIndex, values.size()))
        values.setUnchecked (globalIndex, (float) v);
}

void GlbCont::ValueSet (int v, juce::String text)
{
    storeValue (clampToRange (v));
    valueText = std::move (text);
    repaint();
}

void GlbCont::Send_Wheel (int v)
{
    pendingValue = clampToRange (v);

    if (pendingValue != getStoredValue())
        ControlAction (userChange);
}

void GlbCont::ControlAction (int code)
{
    lastAction = code;

    if (code == contextClick)
    {
        sendChangeMessage();
        return;
    }

    if (code == valuePopup)
    {
        const int r = Menu_Parameter_At();
        if (r < 0)
            return;

        pendingValue = r;
    }
    else if (code != userChange)
    {
        return;
    }

    const int v = clampToRange (pendingValue);

    if (v != getStoredValue())
    {
        storeValue (v);
        valueText = cntrState.globalModel.MainValDes (labelKind, v);
        repaint();
    }

    // The synthesizer hears every choice, the one already shown included.
    const int number = cntrState.globalModel.get_NRPN (globalIndex);
    if (number >= 0)
        cntrState.SEND_NRPN_MAIN (number, getStoredValue());
}

int GlbCont::Menu_Parameter_At()
{
    const auto& model = cntrState.globalModel;
    auto menu = ValueBox::buildMenu (maxValue, [&] (int v) { return model.MainValDes (labelKind, v); });
    return ValueBox::choose (menu, *this, cntrState.programModel.setLAF());
}

bool GlbCont::isContextPress (const juce::MouseEvent& e) const
{
    return e.mods.isCtrlDown() || e.mods.isRightButtonDown();
}

void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    if (isContextPress (e) || uiScale < minScale)
    {
        dragArmed = false;
        ControlAction (contextClick);
        return;
    }

    pressX = e.x;
    pressY = e.y;

    if (ctrlStyle == valueBoxStyle && ValueBox::inBox (e.y, uiScale))
        popupArmed = true;
}

void GlbCont::mouseDrag (const juce::MouseEvent&)
{
}

void GlbCont::mouseUp (const juce::MouseEvent& e)
{
    if (isContextPress (e))
        return;

    const bool open = popupArmed && ValueBox::inBox (e.y, uiScale);
    dragArmed = false;
    popupArmed = false;

    if (open)
        ControlAction (valuePopup);
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0)
        Send_Wheel (getStoredValue() + 1);
    else if (wheel.deltaY < 0)
        Send_Wheel (getStoredValue() - 1);
}

void GlbCont::paint (juce::Graphics& g)
{
    if (ctrlStyle == valueBoxStyle)
        ValueBox::paint (g, labelBoxImage, baseWidth, valueText, uiScale);
}
