#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KroResor;

// The drag-editable picture of one ADSR envelope. It draws the four stage
// values as a filled outline over the envelope background and lets three
// handles be dragged: the attack peak, the sustain plateau and the release
// end. It knows no parameter: its owner reads the stages after a change
// message (lastAction 1) and sets its stage controls from them, and sets the
// stages with SetValue when a stage parameter changes elsewhere.
class Envel : public juce::Component,
              public juce::ChangeBroadcaster,
              public juce::Timer
{
public:
    explicit Envel (KroResor& resources);
    ~Envel() override;

    // Stage 0 attack, 1 decay, 2 sustain, 3 release := v. Sends nothing.
    void SetValue (int stage, int v);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The handle under a point in component pixels: 0 attack peak, 1 sustain
    // plateau, 2 release end, -1 none.
    int hitHandle (int x, int y) const;

    enum Action
    {
        dragBegun = 67,
        valuesChanged = 1,
        gestureEnded = 66,
        contextClick = 100
    };
    enum Handle
    {
        noHandle = -1,
        attackPeak = 0,
        sustainPlateau = 1,
        releaseEnd = 2
    };

    KroResor& resources;
    int lastAction = 0;
    float stageA = 30, stageD = 30, stageS = 30, stageR = 30;
    int groupId = 0;
    float uiScale = 1.0f;
    juce::Path outline;
    float pointX[5] {}, pointY[5] {};
    float savedA = 0, savedD = 0, savedS = 0, savedR = 0;
    float unit = 58.0f / 127.0f;
    float graphHeight = 64;
    float originX = 5;
    float topY = 4;
    int maxSustain = 127, maxTime = 127;
    bool dragArmed = false;
    int activeHandle = noHandle;
    int pressX = 0, pressY = 0;
    int lastDragX = noDrag, lastDragY = noDrag;
    float minScale = 0.6f;

    // Unscaled length of the sustain plateau in value steps.
    static constexpr float plateauSteps = 120;
    // Half the side of a handle's hit box, unscaled.
    static constexpr float handleReach = 7;
    // Pixels of mouse travel per value step.
    static constexpr double pixelsPerStep = 1.5;
    static constexpr int endDelayMs = 100;
    static constexpr juce::uint32 fillColour = 0x66CDCDCD;
    static constexpr juce::uint32 strokeColour = 0xFFCCCCCC;
    static constexpr float strokeThickness = 1.1f;

private:
    static constexpr int noDrag = std::numeric_limits<int>::min();

    void buildOutline();
    static bool isContextPress (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
