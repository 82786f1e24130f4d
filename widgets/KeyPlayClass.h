#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MidiCntrState;

// Plays the synthesizer from the computer keyboard while it has the focus:
// Z S X D C V G B H N J M play one octave chromatically from the base note,
// O and P move the octave, U and I the velocity, the space bar lets every
// note go, and a one-line caption tells what happened for 750 ms. It keeps
// its own octave and velocity, apart from the on-screen keys', and plays on
// the synthesizer only.
class KeyPlayClass : public juce::Component,
                     private juce::Timer
{
public:
    explicit KeyPlayClass (MidiCntrState& state);
    ~KeyPlayClass() override;

    bool keyPressed (const juce::KeyPress& key) override;
    // Lets go of at most one note whose key is up; true when it did.
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    void paint (juce::Graphics& g) override;

    // Whether a key is held at this moment. The framework asks the system;
    // tests put their own answer in front of it.
    using KeyDownQuery = std::function<bool (int keyCode)>;
    static KeyDownQuery setKeyDownQuery (KeyDownQuery query);

    struct ScopedKeyDownQuery
    {
        explicit ScopedKeyDownQuery (KeyDownQuery query) : previous (setKeyDownQuery (std::move (query))) {}
        ~ScopedKeyDownQuery() { setKeyDownQuery (std::move (previous)); }
        KeyDownQuery previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedKeyDownQuery)
    };

    // "C3" for note 36, "C5" for note 60.
    static juce::String noteName (int note);

    int velocity = 100;
    int baseNote = 36;
    juce::uint32 backgroundColour = 0xFF000000;
    juce::uint32 textColour = 0xFFFFFFFF;
    float fontHeight = 12.0f;
    juce::String caption;
    std::array<juce::uint8, 128> heldNotes {};   // 1 while the player holds the note on

    // The note keys in the order of their notes from the base note, as the
    // framework's key codes of letter keys give them.
    static constexpr const char* noteKeys = "ZSXDCVGBHNJM";
    static constexpr int captionMs = 750;

    // Fires once, captionMs after the caption was set: it clears the caption.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

private:
    void Set_Note_On (int index);
    void allNotesOff();
    void showCaption (const juce::String& text);

    MidiCntrState& state;
    // The note each note key plays while held, -1 when it plays none: a key
    // lets go of its own note even when the octave moved meanwhile.
    std::array<int, 12> keyNote;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
