#include "RateSlider.h"

#include "EmbeddedImages.h"
#include "EmbeddedPng.h"

const unsigned char* const RateSlider::rateSlider_up_png = EmbeddedImages::rateSlider_up;
const int RateSlider::rateSlider_up_pngSize = EmbeddedImages::rateSlider_upSize;
const unsigned char* const RateSlider::rateSlider_dn_png = EmbeddedImages::rateSlider_dn;
const int RateSlider::rateSlider_dn_pngSize = EmbeddedImages::rateSlider_dnSize;

namespace
{
    constexpr int width = 200, height = 18;
    constexpr int arrowWidth = 18;
    constexpr juce::uint32 textColour = 0xFFFFF2FF;
    const juce::Rectangle<int> textArea { 28, 0, 140, 18 };
}

RateSlider::RateSlider()
    : upImage (embeddedPng (rateSlider_up_png, rateSlider_up_pngSize)),
      downImage (embeddedPng (rateSlider_dn_png, rateSlider_dn_pngSize))
{
    setSize (width, height);
}

RateSlider::~RateSlider() = default;

void RateSlider::setClamped (int ms)
{
    value = juce::jlimit (0.0f, maximum, (float) ms);
    repaint();
}

void RateSlider::SetValue (int ms)
{
    setClamped (ms);
}

void RateSlider::ValueChanging (int ms)
{
    setClamped (ms);
    sendChangeMessage();
}

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (upImage, 0, 0, width, height, 0, 0, width, height);

    if (leftHeld)
        g.drawImage (downImage, 0, 0, arrowWidth, height, 0, 0, arrowWidth, height);
    if (rightHeld)
        g.drawImage (downImage, width - arrowWidth, 0, arrowWidth, height, width - arrowWidth, 0, arrowWidth, height);

    // Blacken the track right of the value, so only its left part shows lit.
    const int p = (int) (value * pixelsPerMs);
    g.setColour (juce::Colours::black);
    g.fillRect (p + trackX, 1, trackWidth - p, 16);

    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.drawText (juce::String ((int) value) + " ms", textArea, juce::Justification::centred, true);
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    leftHeld = rightHeld = dragging = false;

    if (e.x <= leftArrowEnd)
    {
        leftHeld = true;
        step = -1;
        startTimer (repeatMs);
    }
    else if (e.x >= rightArrowFrom)
    {
        rightHeld = true;
        step = 1;
        startTimer (repeatMs);
    }
    else
    {
        dragging = true;
        dragStartX = e.x;
    }

    // Shows the held arrow pressed at once rather than at the first step.
    repaint();
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Scaled as track pixels times milliseconds per track width rather than
    // divided by the rounded pixels per millisecond: 0.164 has no exact float,
    // and the division would make the track's right end 999 instead of 1000.
    ValueChanging ((int) ((float) (e.x - trackX) * maximum / (float) trackWidth));
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    leftHeld = rightHeld = false;
    stopTimer();
    repaint();
}

void RateSlider::timerCallback()
{
    ValueChanging ((int) ((float) step + value));
}
