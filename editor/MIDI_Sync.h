#pragma once

#include "widgets/KroLabel.h"
#include "widgets/RateSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

struct MidiOutLatency;

// The latency panel of the MIDI set-up page: it edits a copy of the MIDI-out
// latency settings. On an ordinary host the slider edits the value of the
// host's sample rate; on a host of the Logic type the buffer-range mode is
// chosen from a menu, and the slider edits the user value while the mode is
// USER. After every change it sends a change message; the owner then reads
// `mode` and `values` and hands them to the controller state.
class MIDI_Sync : public juce::Component,
                  public kroLabelListener,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    static constexpr int userMode = 400;
    static constexpr int userValueIndex = 6;

    MIDI_Sync();
    ~MIDI_Sync() override;

    void ShowMe (int x, int y, int w, int h);

    // Loads the panel: the host form (1 for a Logic-type host), the latency
    // mode, the sample-rate index and the seven values. Sends nothing.
    void SetMe (int hostForm, int mode, double rateIndex, juce::Array<int> values);
    // The same from the controller state's latency settings: its host form,
    // mode, sample-rate index and a copy of its values.
    void SetMe (const MidiOutLatency& latency);

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void Action_kroLabel (KroLabel* label) override;

    // The buffer-range menu of the Logic form, from a click on the mode label.
    void PopLogic();

    // "44100 Hz" .. "192000 Hz" for the indices 0 to 5, empty for any other.
    static juce::String RateSet (int rateIndex);
    // "USER", "SMALL", "MEDIUM", "LARGE" for 400 to 403, empty for any other.
    static juce::String LogicSet (int mode);

    std::unique_ptr<KroLabel> modeLabel;
    std::unique_ptr<KroLabel> rateLabel;
    std::unique_ptr<RateSlider> slider;
    std::unique_ptr<juce::Label> delayLabel;

    int hostForm = 0;
    int mode = 0;
    int valueIndex = 0;
    juce::Array<int> values;
    int shownWidth = 0, shownHeight = 0;

    static constexpr juce::uint32 textColour = 0xFFF3F3F3;

private:
    void showSlider (bool shown);
    void setValueAtIndex (int ms);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};
