#pragma once

#include "LibBut.h"
#include "widgets/KroListenerList.h"
#include "widgets/ParDes.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Told which button of the text box was pressed, with the action code its
// owner gave when it showed the prompt.
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;
    virtual void Msg_Action (int action, int button) = 0;
};

// The in-page box through which the librarian's pages ask the user: a text
// prompt (title, one-line editor, optionally a program category chosen from a
// menu, OK and Cancel) or a message prompt (title and up to three answers).
// It only reports the pressed button; hiding it is the owner's business.
class TextInputCont : public juce::Component,
                      public LibButListener
{
public:
    // The answer buttons' ids, which are also the answers the owner is told.
    static constexpr int noButtonId = 1200;
    static constexpr int okButtonId = 1201;
    static constexpr int cancelButtonId = 1202;

    TextInputCont();
    ~TextInputCont() override;

    // Shows a prompt. A category below 0 hides the category field; an empty
    // caption hides its button (which keeps its old caption). The owner shows
    // or hides the editor before calling this.
    void showTextInp (juce::String title, juce::String text, juce::String cancelCaption, juce::String okCaption,
                      juce::String noCaption, int category, int action);

    // Adds a listener once; there is no removal.
    void addListener (textmsgListener* listener);

    void LibBut_Clicked (LibBut* button, int id) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    static constexpr juce::uint32 backgroundColour = 0xFF191919;
    static constexpr juce::uint32 categoryFillColour = 0xFF272527;
    static constexpr juce::uint32 categoryTextColour = 0xFFF2F0F0;

    juce::Label title;
    juce::TextEditor editor;
    LibBut okButton { "OK", okButtonId, 12.0f };
    LibBut cancelButton { "Cancel", cancelButtonId, 12.0f };
    LibBut noButton { "NO", noButtonId, 12.0f };

    bool categoryShown = false;
    int category = -1;
    juce::String categoryText;
    juce::Rectangle<int> categoryArea { 0, 0, 150, 30 };
    float categoryFontHeight = 15.0f;

    int action = 0;

private:
    void layout();
    void placeCategoryField();

    ParDes menuBuilder;
    KroListenerList<textmsgListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
