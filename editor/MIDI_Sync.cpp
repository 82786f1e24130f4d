/*
 * Shows and edits a private copy of the MIDI-out latency settings. SetMe loads the copy and
 * decides by host form which controls are visible and which entry of values the slider edits.
 * Slider moves come in through changeListenerCallback and menu choices through PopLogic; both
 * update mode and values first and then send a change message. That order matters because the
 * message carries no data: its receiver has to read the members.
 */
#include "MIDI_Sync.h"

#include "controller/MIDI_OUT_Control.h"
#include "widgets/ParDes.h"

#include <cmath>

namespace
{
    // Indexed by the sample-rate index the controller state keeps.
    constexpr int sampleRates[] = { 44100, 48000, 88200, 96000, 176400, 192000 };

    // The buffer-range modes in menu order.
    constexpr int logicModes[] = { 400, 401, 402, 403 };

    constexpr float textHeight = 12.0f;

    void initialiseLabel (KroLabel& label, kroLabelListener* listener)
    {
        label.InitializeMe ({}, "Arial", textHeight, 0xFFFFFFFF, juce::Font::plain, juce::Justification::centred);
        label.SetStyle (2, 0xFF282828, 0xFF575757);
        label.addListener (listener);
    }

    // The index as the controller state hands it, truncated toward zero; a
    // value no int can hold becomes -1, which shows nothing and edits nothing.
    int truncatedIndex (double rateIndex) noexcept
    {
        // The tests come before the cast because converting a double outside int's range is
        // undefined. 3.9 gives 3, -0.5 gives 0, and 2000000 or NaN gives -1.
        return std::isfinite (rateIndex) && std::abs (rateIndex) < 1.0e6 ? (int) rateIndex : -1;
    }
}

MIDI_Sync::MIDI_Sync()
    : modeLabel (std::make_unique<KroLabel>()),
      rateLabel (std::make_unique<KroLabel>()),
      slider (std::make_unique<RateSlider>()),
      delayLabel (std::make_unique<juce::Label> (juce::String(), "Delay:"))
{
    initialiseLabel (*rateLabel, this);
    rateLabel->setBounds (76, 30, 60, 14);
    addAndMakeVisible (*rateLabel);

    initialiseLabel (*modeLabel, this);
    modeLabel->setBounds (216, 30, 60, 14);
    // Added hidden: the mode label appears once SetMe reports host form 1.
    addChildComponent (*modeLabel);

    delayLabel->setFont (juce::Font ("Arial", textHeight, juce::Font::plain));
    delayLabel->setColour (juce::Label::textColourId, juce::Colour (textColour));
    delayLabel->setJustificationType (juce::Justification::centredLeft);
    delayLabel->setEditable (false);
    delayLabel->setBounds (26, 48, 150, 24);
    addAndMakeVisible (*delayLabel);

    slider->setBounds (76, 50, 200, 18);
    slider->addChangeListener (this);
    addAndMakeVisible (*slider);

    // A starting size, which ShowMe replaces with the place given by the page.
    setSize (400, 200);
}

MIDI_Sync::~MIDI_Sync()
{
    slider->removeChangeListener (this);
}

juce::String MIDI_Sync::RateSet (int rateIndex)
{
    if (! juce::isPositiveAndBelow (rateIndex, (int) std::size (sampleRates)))
        return {};

    return juce::String (sampleRates[rateIndex]) + " Hz";
}

juce::String MIDI_Sync::LogicSet (int m)
{
    // The controller state names the buffer-range modes; the per-rate modes
    // have no name there and none here.
    for (int logicMode : logicModes)
        if (logicMode == m)
            return MidiOutLatency::modeName (m);

    return {};
}

void MIDI_Sync::ShowMe (int x, int y, int w, int h)
{
    shownWidth = w;
    shownHeight = h;
    setBounds (x, y, w, h);
    setVisible (true);
}

void MIDI_Sync::showSlider (bool shown)
{
    slider->setVisible (shown);
    delayLabel->setVisible (shown);
}

void MIDI_Sync::setValueAtIndex (int ms)
{
    // An index beyond the values edits nothing: the values keep their size.
    if (juce::isPositiveAndBelow (valueIndex, values.size()))
        values.set (valueIndex, ms);
}

void MIDI_Sync::SetMe (int newHostForm, int newMode, double rateIndex, juce::Array<int> newValues)
{
    hostForm = newHostForm;
    mode = newMode;
    valueIndex = truncatedIndex (rateIndex);
    values = std::move (newValues);

    // The caption must be set before the branch below, which may replace valueIndex. On host form
    // 1 with rate index 1 the label reads "48000 Hz", while the slider then edits entry 6.
    rateLabel->Caption (RateSet (valueIndex));

    if (hostForm == 1)
    {
        valueIndex = userValueIndex;
        modeLabel->setVisible (true);
        showSlider (mode == userMode);
        modeLabel->Caption (LogicSet (mode));
    }
    else
    {
        modeLabel->setVisible (false);
        showSlider (true);
    }

    // values[] reads 0 for an index beyond them.
    slider->SetValue (values[valueIndex]);
    repaint();
}

void MIDI_Sync::SetMe (const MidiOutLatency& latency)
{
    juce::Array<int> copy;
    for (int i = 0; i < latency.latencyValues.size(); ++i)
        copy.add (latency.latencyValues[i]);

    // The panel receives its own array, so slider moves change nothing in the controller state
    // until the owner hands the values back.
    SetMe (latency.logicHost.load(), latency.latencyMode.load(), (double) latency.sampleRateIndex.load(), copy);
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != slider.get())
        return;

    setValueAtIndex ((int) slider->value);
    // A slider value on host form 1 is by definition the user value, so moving the slider also
    // selects that mode.
    if (hostForm == 1)
        mode = userMode;

    // JUCE delivers this message later and may merge several into one, so the receiver sees the
    // latest values and not each step.
    sendChangeMessage();
}

void MIDI_Sync::Action_kroLabel (KroLabel* label)
{
    // The rate label reports its clicks here too, but it only displays, so they are ignored.
    if (label == modeLabel.get())
        PopLogic();
}

void MIDI_Sync::PopLogic()
{
    ParDes builder;
    for (int m : logicModes)
    {
        builder.texts.add (LogicSet (m));
        // The mode number itself is the menu id, so the answer needs no translation. A dismissed
        // menu gives 0, which LogicSet does not name.
        builder.ids.add (m);
    }

    // Dismissed (0), or nothing the menu offers: nothing changes.
    const int chosen = builder.SimplePopupMenu (modeLabel.get());
    if (LogicSet (chosen).isEmpty())
        return;

    if (chosen == userMode)
    {
        showSlider (true);
        // Choosing USER starts its value at 0, even when USER was already the mode. valueIndex is
        // 6 here, because the mode label shows only on host form 1.
        setValueAtIndex (0);
        slider->SetValue (0);
    }
    else
    {
        showSlider (false);
    }

    modeLabel->Caption (LogicSet (chosen));
    mode = chosen;
    sendChangeMessage();
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", textHeight, juce::Font::plain));
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);

    // This caption belongs to the mode label and appears under the same condition; SetMe repaints
    // when the host form may have changed.
    if (hostForm == 1)
        g.drawSingleLineText ("Buffer Range: ", 145, 41);
}
