/*
 * Turns four stage values into a five-point outline, and drags on that outline back into stage
 * values. buildOutline derives the points that hitHandle tests and the path that paint draws, so
 * it must run after a change to a stage. mouseDown picks a handle and saves the stages, mouseDrag
 * works from those saved values, and mouseUp starts a timer that reports the end. Listeners tell
 * the messages apart by lastAction.
 */
#include "widgets/Envel.h"

#include "widgets/KroResor.h"

#include <cmath>

namespace
{
    // The nearest whole number, halves to even (the default rounding mode).
    double nearest (double v) { return std::nearbyint (v); }

    float clampStage (double v, int maximum)
    {
        return (float) juce::jlimit (0.0, (double) maximum, v);
    }
}

Envel::Envel (KroResor& res)
    : resources (res)
{
    setBufferedToImage (true);
    // Promises JUCE that paint covers the whole component, so the background drawn first has to
    // fill it.
    setOpaque (true);
    buildOutline();
}

Envel::~Envel()
{
    stopTimer();
}

void Envel::SetValue (int stage, int v)
{
    float* const stages[] = { &stageA, &stageD, &stageS, &stageR };

    // Any other stage number changes no value. v is stored without clamping.
    if (juce::isPositiveAndBelow (stage, (int) std::size (stages)))
        *stages[stage] = (float) v;

    buildOutline();
    repaint();
}

void Envel::resized()
{
    // The path is held in scaled pixels, so a new uiScale has to be set before the rebuild.
    buildOutline();
}

void Envel::buildOutline()
{
    const float k = unit;
    const float base = topY + graphHeight;

    // clang-format off
    pointX[0] = originX;                      pointY[0] = base;
    // Each point builds on the one before, so a longer attack shifts all later points. With the
    // default unit, a stage of 30 is about 13.7 pixels, which puts the peak at x = 18.7 and the
    // plateau at y = 54.3.
    pointX[1] = pointX[0] + k * stageA;       pointY[1] = topY;
    pointX[2] = pointX[1] + k * stageD;       pointY[2] = base - k * stageS;
    pointX[3] = pointX[2] + plateauSteps * k; pointY[3] = pointY[2];
    pointX[4] = pointX[3] + k * stageR;       pointY[4] = base;
    // clang-format on

    const float s = uiScale;
    outline.clear();
    outline.startNewSubPath (pointX[0] * s, pointY[0] * s);

    for (int i = 1; i < 5; ++i)
        outline.lineTo (pointX[i] * s, pointY[i] * s);

    outline.closeSubPath();
}

void Envel::paint (juce::Graphics& g)
{
    resources.PaintEnvelope (g, uiScale);

    g.setColour (juce::Colour (fillColour));
    g.fillPath (outline);
    g.setColour (juce::Colour (strokeColour));
    g.strokePath (outline, juce::PathStrokeType (strokeThickness));
}

int Envel::hitHandle (int xi, int yi) const
{
    const float s = uiScale;
    const float x = (float) xi, y = (float) yi;
    const float r = handleReach;

    auto inCorner = [&] (int p) {
        return (pointX[p] - r) * s < x && x < (pointX[p] + r) * s
               && (pointY[p] - r) * s < y && y < (pointY[p] + r) * s;
    };

    // The first match wins where boxes overlap. The two corners come before the plateau, so a
    // release of 0 can still be dragged out when its end lies on the plateau's.
    if (inCorner (1))
        return attackPeak;

    if (inCorner (4))
        return releaseEnd;

    // The plateau's box spans it from its start to its end.
    if ((pointX[2] - r) * s < x && x < (pointX[3] + r) * s
        && (pointY[2] - r) * s < y && y < (pointY[2] + r) * s)
        return sustainPlateau;

    return noHandle;
}

bool Envel::isContextPress (const juce::MouseEvent& e)
{
    return e.mods.isCtrlDown() || e.mods.isRightButtonDown();
}

void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (hitHandle (e.x, e.y) != noHandle ? juce::MouseCursor::CrosshairCursor
                                                     : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so drags after a context click or a press beside the handles do nothing.
    dragArmed = false;

    if (isContextPress (e) || uiScale < minScale)
    {
        lastAction = contextClick;
        sendChangeMessage();
        return;
    }

    activeHandle = hitHandle (e.x, e.y);
    if (activeHandle == noHandle)
        return;

    pressX = e.x;
    pressY = e.y;
    // Drags add their whole distance to these values, so rounding does not build up and moving
    // back restores the start.
    savedA = stageA;
    savedD = stageD;
    savedS = stageS;
    savedR = stageR;

    // The first drag event of this gesture always counts, even at the
    // position where the previous gesture's last event was.
    lastDragX = noDrag;
    lastDragY = noDrag;

    dragArmed = true;
    lastAction = dragBegun;
    sendChangeMessage();
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (isContextPress (e) || ! dragArmed)
        return;

    bool changed = false;

    auto apply = [&changed] (float& stage, float value) {
        if (value != stage)
        {
            stage = value;
            changed = true;
        }
    };

    if (e.x != lastDragX)
    {
        lastDragX = e.x;
        // Ten pixels to the right are 6.67 steps, rounded to 7, so a decay of 30 becomes 37.
        const double d = nearest ((e.x - pressX) / pixelsPerStep);

        switch (activeHandle)
        {
            // clang-format off
            case attackPeak:     apply (stageA, clampStage (nearest (d + savedA), maxTime)); break;
            case sustainPlateau: apply (stageD, clampStage (nearest (d + savedD), maxTime)); break;
            case releaseEnd:     apply (stageR, clampStage (nearest (d + savedR), maxTime)); break;
            // clang-format on
            default: break;
        }
    }

    if (e.y != lastDragY)
    {
        lastDragY = e.y;

        // Only the plateau follows vertical movement. y grows downwards, so the difference is
        // reversed to make an upward drag raise the sustain.
        if (activeHandle == sustainPlateau)
            apply (stageS, clampStage (nearest (nearest ((pressY - e.y) / pixelsPerStep) + savedS), maxSustain));
    }

    // One message covers both axes; movement within a step or against a limit sends none.
    if (changed)
    {
        buildOutline();
        repaint();
        lastAction = valuesChanged;
        sendChangeMessage();
    }
}

void Envel::mouseUp (const juce::MouseEvent& e)
{
    if (isContextPress (e))
        return;

    // Change messages are asynchronous and merge, so ending at once could overwrite lastAction
    // before listeners had seen the last valuesChanged.
    startTimer (endDelayMs);
}

void Envel::timerCallback()
{
    // JUCE timers repeat until stopped; this one should fire once.
    stopTimer();
    lastAction = gestureEnded;
    sendChangeMessage();
}
