#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MidiCntrState;

// One key of the on-screen piano. It plays its note (the controller state's
// keyboard octave x 12 + its note offset) on the synthesizer only, at the
// keyboard velocity or, when that is 5 or below, at a velocity taken from
// the height of the click. Its image follows the note a moment later.
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,
                 private juce::Timer
{
public:
    static constexpr int white = 0, black = 1;

    PianoKey (MidiCntrState& state, int noteOffset, int kind);
    ~PianoKey() override;

    void setKPosition (int x, int y, int width, int height);

    // y in the pad's coordinates, which the key's share.
    void NoteON (int y);
    void NoteOFF();

    // The velocity of a click at height y: -1 below the key; 5 in a white
    // key's top 52 units, rising to 127 at its bottom edge; a black key rises
    // from its top.
    int GetVelocity (int y) const;

    // The note the key plays at the current octave (may lie above 127).
    int currentNote() const;

    void paint (juce::Graphics& g) override;

    float posX = 0.0f, posY = 0.0f, posWidth = 0.0f, posHeight = 0.0f;
    float upperLeft = 0.0f;   // where the key starts above the black keys' bottom
    float scale = 1.0f;
    const int kind;
    const int noteOffset;
    bool down = false;
    bool paintedDown = false;
    int velocity = 0;

    static constexpr int noteOnDelayMs = 20, noteOffDelayMs = 30;

    // Fires once, the delay after a press or a release: the image catches up
    // with the note when it differs from what was painted.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

private:
    MidiCntrState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};

// The transparent layer over the keys that takes every mouse event on them:
// a press plays the key under the pointer, a drag glides from key to key, a
// release lets every key go.
class KeyOverlay : public juce::Component
{
public:
    KeyOverlay();
    ~KeyOverlay() override;

    // The key under (x, y) in the pad's coordinates, -1 when there is none.
    int getKey (int x, int y) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Array<PianoKey*> keys;   // not owned
    int keyCount = 0;
    int glideKey = -1;

private:
    bool isKey (int k) const noexcept { return k >= 0 && k < keyCount && k < keys.size(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};

// The 65 keys of the on-screen piano (five octaves and C to E, 38 white
// keys) under their overlay.
class PianoPad : public juce::Component
{
public:
    static constexpr int keyCount = 65;
    static constexpr int whiteKeyCount = 38;

    explicit PianoPad (MidiCntrState& state);
    ~PianoPad() override;

    void setPosition (int x, int y, int width, int height);
    void ScaleMe (float s);

    // Notes from the synthesizer: the keys do not show them.
    void NoteON_Rec (int note);
    void NoteOFF_Rec (int note);

    void paint (juce::Graphics& g) override;

    PianoKey& key (int k) { return *keys[k]; }
    KeyOverlay& getOverlay() { return overlay; }

    float scale = 1.0f;

    // One octave from C: which keys are black, and where each black key lies
    // from the octave's left edge (white entries hold the white-key width).
    static constexpr int kindPattern[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    static constexpr int offsetPattern[12] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };

private:
    MidiCntrState& state;
    float padX = 0.0f, padY = 0.0f, padWidth = 0.0f, padHeight = 0.0f;
    std::array<int, 144> keyKind {};
    std::array<int, 144> blackOffset {};
    KeyOverlay overlay;
    juce::OwnedArray<PianoKey> keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
