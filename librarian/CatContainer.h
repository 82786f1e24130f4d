#pragma once

#include "widgets/KroListenerList.h"
#include "widgets/KvBut.h"
#include "widgets/SimpleLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Told which category button was pressed: 0 not assigned, 1 to 25 a
// category, 27 every program.
class CatListener
{
public:
    virtual ~CatListener() = default;
    virtual void Action_CatCon (int category) = 0;
};

// The category grid of the bank browser and the library page: a button per
// program category plus "-----" and "ALL" in four columns, each with a
// counter label under it that its owner fills. Message thread only.
class CatContainer : public juce::Component,
                     private juce::ChangeListener
{
public:
    static constexpr int buttonCount = 28;
    static constexpr int columns = 4;
    static constexpr int hiddenButton = 26;   // the last category has no button of its own
    static constexpr int allButton = 27;
    static constexpr int buttonWidth = 100, buttonHeight = 18, columnPitch = 110, rowPitch = 36;

    explicit CatContainer (unsigned int backgroundColour);
    ~CatContainer() override;

    // Places button n = 4 x row + column at (110 x column, row x (gap + 36))
    // and its counter 18 below; x is not used.
    void SetPosition (int x, int gap);
    // Adds a listener once; there is no removal.
    void addListener (CatListener* listener);

    void paint (juce::Graphics& g) override;

    juce::uint32 backgroundColour;
    juce::OwnedArray<KvBut> buttons;
    juce::OwnedArray<SimpleLabel> counters;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    KroListenerList<CatListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};
