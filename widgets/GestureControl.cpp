/*
 * Turns presses, releases and wheel steps into action codes for runAction, which commits a value
 * through the subclass's hooks. A value is clamped, then stored and shown if it differs from the
 * stored one, and announceChoice follows either way. pressAt decides what a press arms, and
 * mouseUp opens the popup only when that arming and the release position allow it.
 */
#include "widgets/GestureControl.h"

#include "widgets/ValueBox.h"

int GestureControl::clampToRange (int v) const noexcept
{
    const int maximum = getMaximum();
    const int minimum = getMinimum();

    // A range whose minimum lies above its maximum clamps to the minimum.
    if (v > maximum)
        v = maximum;
    if (v < minimum)
        v = minimum;
    return v;
}

void GestureControl::commitValue (int v)
{
    v = clampToRange (v);

    if (v == getStoredValue())
        return;

    storeValue (v);
    showValue (v);
    repaint();
}

void GestureControl::stepTo (int v)
{
    pendingValue = clampToRange (v);

    if (pendingValue != getStoredValue())
        runAction (userChange);
}

void GestureControl::Send_Wheel (int v)
{
    stepTo (v);
}

void GestureControl::runAction (int code)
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
        // Returns before pendingValue is touched, so a dismissed popup leaves the earlier pending
        // value and announces nothing.
        if (r < 0)
            return;

        pendingValue = r;
    }
    else if (code != userChange)
    {
        return;
    }

    commitValue (pendingValue);
    announceChoice();
}

bool GestureControl::isContextPress (const juce::MouseEvent& e)
{
    return e.mods.isCtrlDown() || e.mods.isRightButtonDown();
}

void GestureControl::mouseDown (const juce::MouseEvent& e)
{
    if (isContextPress (e) || uiScale < minScale)
    {
        dragArmed = false;
        runAction (contextClick);
        return;
    }

    pressX = e.x;
    pressY = e.y;
    pressAt (e.x, e.y);
}

void GestureControl::mouseUp (const juce::MouseEvent& e)
{
    if (isContextPress (e))
        return;

    // Worked out before the flags are cleared, since it reads popupArmed; they are cleared before
    // the popup opens.
    const bool open = releaseMayOpenPopup() && popupArmed && ValueBox::inBox (e.y, uiScale);
    dragArmed = false;
    popupArmed = false;

    if (open)
        runAction (valuePopup);
}

void GestureControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the sign of deltaY counts, so each event is one step. A step past the range is clamped
    // back by stepTo and dropped.
    if (wheel.deltaY > 0)
        Send_Wheel (getStoredValue() + 1);
    else if (wheel.deltaY < 0)
        Send_Wheel (getStoredValue() - 1);
}
