#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;
class VelIndClass;
class PianoPad;
class WheelCnt;
class OctaveKeyClass;
class KeyPlayClass;

// What the keyboard panel tells its owner: the user moved it by its top
// strip (KeyBrd_mouseDrag, with its new top) and let it go (KeyBrd_mouseUp).
class KeyBrdListener
{
public:
    virtual ~KeyBrdListener() = default;
    virtual void KeyBrd_mouseUp() = 0;
    virtual void KeyBrd_mouseDrag (int x, int top) = 0;
};

// The on-screen keyboard below the editing panel: the 65-key piano, the pitch
// and modulation wheels, the velocity fader, the octave strip and the
// computer-keyboard player, under a top strip with the synthesizer's on-line
// caption by which the user drags the panel up and down.
class KeyBrd : public juce::Component
{
public:
    explicit KeyBrd (MidiCntrState& state);
    ~KeyBrd() override;

    // Takes s as the panel's scale only when it is above 0 and at most 1;
    // bounds := (x x scale, y, width x s, height x scale). Lays out the
    // children at the panel's scale and brings the panel to the front.
    void ScaleMe (float s, int x, int y, int width, int height);

    // Adds a listener once; listeners are called from the last added to the first.
    void addListener (KeyBrdListener* listener);
    void removeListener (KeyBrdListener* listener);

    // A press in the top strip starts a drag, which moves the panel between
    // the size policy's Piano_Top (times the scale) and the top bar's bottom.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    float getScale() const noexcept { return scale; }
    bool isDragging() const noexcept { return dragging; }

    // clang-format off
    VelIndClass& velocityFader()        { return *fader; }
    PianoPad& pianoPad()                { return *pad; }
    WheelCnt& pitchWheel()              { return *pitch; }
    WheelCnt& modulationWheel()         { return *modulation; }
    OctaveKeyClass& octaveStrip()       { return *octave; }
    KeyPlayClass& keyPlayer()           { return *player; }
    // clang-format on

    // "OFF-LINE" until the owner shows the synthesizer's on-line state.
    juce::String caption { "OFF-LINE" };

    juce::Image topImage, wheelBevelImage;

    static const char* const topSide_png;             // 100 x 20: the top strip
    static const int topSide_pngSize;
    static const char* const wheelShadow_bevel_png;   // 81 x 206: the bevel behind each wheel
    static const int wheelShadow_bevel_pngSize;

    static constexpr int stripHeight = 20;        // the top strip, by which the panel is dragged
    static constexpr int stripRightMargin = 60;   // the strip's right end does not drag

private:
    MidiCntrState& state;
    juce::CriticalSection listenerLock;
    juce::Array<KeyBrdListener*> listeners;
    float scale = 1.0f;

    // Created in this order, deleted in the reverse one.
    std::unique_ptr<VelIndClass> fader;
    std::unique_ptr<PianoPad> pad;
    std::unique_ptr<WheelCnt> pitch, modulation;
    std::unique_ptr<OctaveKeyClass> octave;
    std::unique_ptr<KeyPlayClass> player;

    int dragStartY = 0;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
