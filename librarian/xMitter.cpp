#include "xMitter.h"

#include "controller/MidiCntrState.h"

namespace
{
    constexpr juce::uint32 barNormal = 0xFF767681, barOn = 0xFF9B9BA6;
    constexpr juce::uint32 fillNormal = 0xFF37A6C8, fillOn = 0xFF113F48;
    constexpr juce::uint32 labelTextColour = 0xFFFCF5F5;
    constexpr int labelWidth = 88, cancelX = 319, cancelWidth = 60;
    // The bar's last ten pixels are never filled, so a full transfer still
    // reads as a bar inside its frame.
    constexpr float fillableWidth = xMitter::barWidth - 10.0f;
}

xMitter::xMitter (MidiCntrState& s, int minimumValue, int maximumValue, int progressValue, int width, int height)
    : state (s), minimum (minimumValue), maximum (maximumValue), progress (progressValue)
{
    barBackground.setColour (juce::TextButton::buttonColourId, juce::Colour (barNormal));
    barBackground.setColour (juce::TextButton::buttonOnColourId, juce::Colour (barOn));
    barFill.setColour (juce::TextButton::buttonColourId, juce::Colour (fillNormal));
    barFill.setColour (juce::TextButton::buttonOnColourId, juce::Colour (fillOn));
    barFill.setConnectedEdges (juce::Button::ConnectedOnRight);
    addAndMakeVisible (barBackground);
    addAndMakeVisible (barFill);

    label.setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, juce::Colour (labelTextColour));
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);

    addAndMakeVisible (cancelButton);

    notice.setFont (juce::Font ("Arial", 16.0f, juce::Font::bold));
    notice.setJustificationType (juce::Justification::centredLeft);
    notice.setColour (juce::Label::textColourId, juce::Colour (labelTextColour));
    addChildComponent (notice);

    // Runs after the children are added because the size change calls resized(), which places them
    // and sets panel. The fill's own width has to come last, since resized() only carries over the
    // width it finds.
    setBounds (0, 0, width, height);
    barFill.setBounds (panel.getX(), panel.getY(), 3 * progress, barHeight);
}

xMitter::~xMitter()
{
    stopTimer();
}

void xMitter::resized()
{
    // Only the bar row is centred: an area of 1000 by 600 gives x = 300 and y = 280. The label,
    // CANCEL and the notice hang below it at offsets 40 and 72.
    panel = { (getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2, panelWidth, panelHeight };
    const int x = panel.getX(), y = panel.getY();

    barBackground.setBounds (x, y, (int) barWidth, barHeight);
    barFill.setBounds (x, y, barFill.getWidth(), barHeight);
    label.setBounds (x, y + 40, labelWidth, barHeight);
    cancelButton.InitializeMe (x + cancelX, y + 40, cancelWidth, barHeight, true);
    notice.setBounds (x, y + 72, panelWidth, barHeight);
}

void xMitter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (shadeColour));

    g.setColour (juce::Colour (frameColour));
    g.fillRoundedRectangle (juce::Rectangle<int> (panel.getX(), panel.getY(), (int) barWidth, barHeight).toFloat(), 10.0f);
    g.fillRoundedRectangle (label.getBounds().toFloat(), 5.0f);

    g.setColour (juce::Colour (cancelBackColour));
    g.fillRect (cancelButton.getBounds());
}

// Banks count from 0, user banks first, and both numbers are shown from 1: bank 5 with program 9
// gives "F2:10". The program is not range-checked.
juce::String xMitter::bankProgramText (int bank, int program)
{
    if (bank < 0 || bank >= 2 * userBanks)
        return {};

    const auto bankName = bank < userBanks ? "U" + juce::String (bank + 1) : "F" + juce::String (bank - 3);
    return bankName + ":" + juce::String (program + 1);
}

int xMitter::fillWidth() const noexcept
{
    // A range without a top has nothing to divide by: the bar stays empty.
    if (maximum <= 0)
        return 0;

    // Measured from zero, not from minimum: with maximum 127, progress 64 gives 64 * (374 / 127),
    // cut to 188 pixels.
    return (int) ((float) progress * (fillableWidth / (float) maximum));
}

void xMitter::ProgressChanged (int bank, int program)
{
    // The limits are sorted first because jlimit needs them in order. Only the bar is clamped; the
    // label shows the program as passed.
    progress = juce::jlimit (juce::jmin (minimum, maximum), juce::jmax (minimum, maximum), program);

    labelText = bankProgramText (bank, program);
    label.setText (labelText, juce::dontSendNotification);

    barFill.setBounds (barFill.getX(), barFill.getY(), fillWidth(), barHeight);
    repaint();
}

void xMitter::CloseMe()
{
    setVisible (false);
    // Passing false also counts an overlay that has another modal component above it.
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void xMitter::showPortClosed()
{
    notice.setText (portClosedText, juce::dontSendNotification);
    notice.setVisible (true);
    repaint();
}

bool xMitter::RefuseWhenPortClosed()
{
    if (state.isOutputOpen())
        return false;

    showPortClosed();
    return true;
}

void xMitter::Transmit_Bank_PRG (int bank, int target)
{
    if (RefuseWhenPortClosed())
        return;

    {
        const juce::ScopedLock sl (state.stateLock);
        state.transferBank = bank;
        state.transferTarget = target;
        state.transferCounter = 0;
    }

    // The first program leaves one tick later, not inside this call. At 200 ms each, a bank of 128
    // takes about 25.6 seconds.
    startTimer (tickMs);
}

void xMitter::timerCallback()
{
    // Nothing sent now would arrive: the transmit stops where it is, and the
    // overlay stays with the reason until CANCEL.
    if (RefuseWhenPortClosed())
    {
        stopTimer();
        return;
    }

    int bank, target, counter;
    bool allUserBanks;
    juce::Array<juce::uint8> image;
    {
        const juce::ScopedLock sl (state.stateLock);
        bank = state.transferBank;
        target = state.transferTarget;
        counter = state.transferCounter;
        allUserBanks = state.transferMode == transmitUserBanks;

        const bool valid = MidiCntrState::isBankNumber (bank) && MidiCntrState::isBankNumber (target)
                           && counter >= 0 && counter < programsPerBank;
        if (valid)
            if (auto* source = state.bankStore[bank])
                image = source->GetData (counter);
    }

    if (image.isEmpty())
    {
        stopTimer();
        if (onTransmitEnd)
            onTransmitEnd();
        return;
    }

    // The synthesizer's bank slot takes the program, and the local store's
    // mirror of that bank follows.
    constexpr bool store = true, toBank = true, updateGui = false;
    const bool sent = state.SEND_PROGRAM (store, toBank, target, counter, image, state.unreadFlag, state.unreadFlag, updateGui);
    ProgressChanged (target, counter);

    // The output's device went away as this program left: the synthesizer
    // has the programs before it only. The transmit stops here, never ends
    // as if it had gone through, and says so until CANCEL.
    if (! sent)
    {
        stopTimer();
        notice.setText (deviceGoneText + labelText, juce::dontSendNotification);
        notice.setVisible (true);
        repaint();
        return;
    }

    bool finished = false;
    {
        const juce::ScopedLock sl (state.stateLock);
        if (++counter < programsPerBank)
        {
            state.transferCounter = counter;
        }
        else if (allUserBanks && target + 1 < userBanks)
        {
            state.transferBank = bank + 1;
            state.transferTarget = target + 1;
            state.transferCounter = 0;
        }
        else
        {
            state.transferCounter = counter;
            finished = true;
        }
    }

    if (finished)
    {
        stopTimer();
        if (onTransmitEnd)
            onTransmitEnd();
    }
}
