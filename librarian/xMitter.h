#pragma once

#include "widgets/KvBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MidiCntrState;

// The modal overlay over the whole editor while a bank travels between the
// plug-in and the synthesizer: a progress bar, the bank and program last
// handled, and CANCEL. The root view creates it for one transfer, listens to
// cancelButton, feeds it the receive chain's progress and deletes it at the
// end; a transmit is sent from here, one program per tick. Message thread only.
class xMitter : public juce::Component,
                private juce::Timer
{
public:
    static constexpr int panelWidth = 400, panelHeight = 40;
    static constexpr float barWidth = 384.0f;
    static constexpr int barHeight = 24;
    static constexpr int cancelId = 999;
    static constexpr int tickMs = 200;
    static constexpr int programsPerBank = 128;
    static constexpr int userBanks = 4;
    // The root view's transfer kinds of a transmit: one bank to a chosen bank,
    // or the four user banks each to itself.
    static constexpr int transmitOneBank = 100;
    static constexpr int transmitUserBanks = 107;

    xMitter (MidiCntrState& state, int minimum, int maximum, int progress, int width, int height);
    ~xMitter() override;

    // Shows the bank and program just handled and moves the bar to the program.
    void ProgressChanged (int bank, int program);
    // Hides the overlay and leaves its modal state.
    void CloseMe();
    // Starts sending `bank` of the local store into the synthesizer's bank
    // `target`, one program every tick; with the transfer kind
    // transmitUserBanks the four user banks go, each into itself. Each dump
    // names the target bank and slot, and the local store's mirror of the
    // target takes the program sent. With the output port closed nothing
    // starts and the overlay says so (RefuseWhenPortClosed); a port that
    // closes during a transmit stops it the same way, and a device that goes
    // away under a dump stops it at that program (deviceGoneText).
    void Transmit_Bank_PRG (int bank, int target);

    // Before a receive's first request: with the output port closed no
    // request reaches the synthesizer and the bar would wait for ever, so
    // the overlay says so and the result is true; the owner then sends
    // nothing and leaves the overlay up until CANCEL. False, with nothing
    // shown, while the port is open.
    bool RefuseWhenPortClosed();

    // "U1:1" to "F4:128"; an empty text for a bank outside the eight.
    static juce::String bankProgramText (int bank, int program);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Called after a transmit's last program has gone; the root view ends the
    // transfer here as on CANCEL (and may delete the overlay inside the call).
    std::function<void()> onTransmitEnd;

    bool isTransmitting() const noexcept { return isTimerRunning(); }
    // One transmit tick; public so that tests step a transmit without waiting.
    void timerCallback() override;

    MidiCntrState& state;
    int minimum, maximum, progress;
    juce::Rectangle<int> panel;

    juce::TextButton barBackground, barFill;
    juce::Label label { {}, "-" };
    KvBut cancelButton { "CANCEL", cancelId, 0 };
    juce::String labelText { "-" };
    // Why nothing travels; hidden while the transfer runs.
    juce::Label notice;

    static constexpr const char* portClosedText = "MIDI output port closed: nothing is sent or received";
    // Followed by the program the transmit stopped at ("U1:5").
    static constexpr const char* deviceGoneText = "MIDI output device gone: transmit stopped at ";

    static constexpr juce::uint32 shadeColour = 0xAA000000;
    static constexpr juce::uint32 frameColour = 0xFF050606;
    static constexpr juce::uint32 cancelBackColour = 0xFF000000;

private:
    int fillWidth() const noexcept;
    void showPortClosed();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (xMitter)
};
