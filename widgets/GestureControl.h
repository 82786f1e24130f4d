#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the parameter control and the global-settings control share: how a
// press, its release and a wheel step become one of three actions, and how an
// action turns a pending value, or the value popup's choice, into a clamped
// value that is stored and shown. Each control says where its value lives,
// its range, what it shows, what a press on its style arms, whether its
// release may still open the popup, and whom it tells of a choice.
// Message thread only.
class GestureControl : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    enum Action
    {
        userChange = 1,
        valuePopup = 99,
        contextClick = 100
    };

    // The value the control shows and steps from.
    virtual int getStoredValue() const = 0;
    // Shows the value popup; the chosen value, -1 when dismissed.
    virtual int Menu_Parameter_At() = 0;

    // A wheel step to v: acted on only when it changes the stored value.
    void Send_Wheel (int v);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    int lastAction = 0;
    int pendingValue = 0;
    bool popupArmed = false;
    bool dragArmed = false;
    int pressX = 0, pressY = 0;
    float uiScale = 1.0f;
    float minScale = 0.6f;

protected:
    GestureControl() = default;

    // userChange applies pendingValue, valuePopup applies the popup's choice
    // (a dismissed popup applies nothing), contextClick tells the owner with
    // a change message; any other code only becomes lastAction.
    void runAction (int code);
    // A user's step to v, clamped: acted on as a userChange only when it
    // changes the stored value.
    void stepTo (int v);
    // Clamps v; stores and shows it only when it differs from the stored value.
    void commitValue (int v);
    int clampToRange (int v) const noexcept;

private:
    virtual int getMinimum() const = 0;
    virtual int getMaximum() const = 0;
    virtual void storeValue (int v) = 0;
    // Takes v into what the control draws; a repaint follows.
    virtual void showValue (int v) = 0;
    // A plain press at a scale that takes clicks: what it arms or sets.
    virtual void pressAt (int x, int y) = 0;
    // Whether an armed press released in the box band opens the popup.
    virtual bool releaseMayOpenPopup() const = 0;
    // After every applied action, the value changed or not.
    virtual void announceChoice() = 0;

    static bool isContextPress (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE (GestureControl)
};
