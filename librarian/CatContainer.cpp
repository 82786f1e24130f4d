/*
 * Builds a grid of buttons with a label under each and turns a button press into a category number
 * for the listeners. The index n ties it together: it picks the caption, the grid place and the
 * label, and changeListenerCallback passes it on as the category. So the order of the two arrays
 * must not change.
 */
#include "CatContainer.h"

#include "widgets/ParDes.h"

namespace
{
    juce::String captionOf (int n)
    {
        if (n == 0)
            return "-----";
        if (n == CatContainer::allButton)
            return "ALL";
        return ParDes::CategoryName (n).toUpperCase();
    }
}

CatContainer::CatContainer (unsigned int background)
    : backgroundColour (background)
{
    for (int n = 0; n < buttonCount; ++n)
    {
        auto* button = buttons.add (new KvBut (captionOf (n), n, 0));
        button->InitializeMe (0, 0, buttonWidth, buttonHeight, true);
        button->addChangeListener (this);

        auto* counter = counters.add (new SimpleLabel (12.0f, backgroundColour, 0xFFFFFFFF, juce::Font::plain,
                                                       juce::Justification::centred));
        counter->setSize (buttonWidth, buttonHeight);

        // The hidden button is still created and added, so index 27 stays the "ALL" button and its
        // place does not shift.
        const bool shown = n != hiddenButton;
        addChildComponent (button);
        addChildComponent (counter);
        button->setVisible (shown);
        counter->setVisible (shown);
    }

    SetPosition (0, 0);
}

CatContainer::~CatContainer()
{
    for (auto* button : buttons)
        button->removeChangeListener (this);
}

void CatContainer::SetPosition (int, int gap)
{
    for (int n = 0; n < buttonCount; ++n)
    {
        // With a gap of 4, n = 27 lies in column 3 and row 6, so x = 330 and y = 6 x 40 = 240.
        const int x = columnPitch * (n % columns);
        const int y = (n / columns) * (gap + rowPitch);
        buttons[n]->InitializeMe (x, y, buttonWidth, buttonHeight, true);
        counters[n]->setBounds (x, y + buttonHeight, buttonWidth, buttonHeight);
    }
}

void CatContainer::addListener (CatListener* listener)
{
    listeners.add (listener);
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int n = 0; n < buttonCount; ++n)
    {
        if (source == buttons[n])
        {
            listeners.callLastFirst (*this, [n] (CatListener& l) { l.Action_CatCon (n); });
            return;
        }
    }
}

void CatContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}
