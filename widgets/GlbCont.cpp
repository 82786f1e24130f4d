/*
 * Binds a control to one entry of the shared global model, draws it as a value box and turns a
 * choice into a stored value plus an NRPN message. InitializeMe has to run first, since it copies
 * range, style and label kind out of the model; the value itself stays in the model's array and is
 * read from there each time. A press only arms the popup. A choice has to be stored before it is
 * announced, because announceChoice reads the store back.
 */
#include "widgets/GlbCont.h"

#include "controller/MidiCntrState.h"
#include "widgets/KroResor.h"
#include "widgets/ValueBox.h"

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
    // These are unscaled bounds: uiScale is not applied here.
    setBounds (x, y, w, h);
}

int GlbCont::getStoredValue() const
{
    // Values are whole numbers kept as floats; an index beyond the array reads 0.
    return (int) cntrState.globalModel.controlValues[globalIndex];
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
    // The text is shown as handed in, not derived from the clamped value: with a range of 0 to 10,
    // 12 is stored as 10 while the text stays the caller's.
    valueText = std::move (text);
    repaint();
}

void GlbCont::ControlAction (int code)
{
    runAction (code);
}

void GlbCont::showValue (int v)
{
    valueText = cntrState.globalModel.MainValDes (labelKind, v);
}

void GlbCont::announceChoice()
{
    const int number = cntrState.globalModel.get_NRPN (globalIndex);
    // For a negative number nothing is sent; the choice then stays in the model only.
    if (number >= 0)
        cntrState.SEND_NRPN_MAIN (number, getStoredValue());
}

int GlbCont::Menu_Parameter_At()
{
    const auto& model = cntrState.globalModel;
    auto menu = ValueBox::buildMenu (maxValue, [&] (int v) { return model.MainValDes (labelKind, v); });
    return ValueBox::choose (menu, *this, cntrState.programModel.setLAF());
}

void GlbCont::pressAt (int, int y)
{
    if (ctrlStyle == valueBoxStyle && ValueBox::inBox (y, uiScale))
        popupArmed = true;
}

void GlbCont::paint (juce::Graphics& g)
{
    if (ctrlStyle == valueBoxStyle)
        ValueBox::paint (g, labelBoxImage, baseWidth, valueText, uiScale);
}
