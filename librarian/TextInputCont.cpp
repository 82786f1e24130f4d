/*
 * Fills, lays out and answers one reusable prompt box. showTextInp loads the texts, the action
 * code and the category, then calls layout, which places the children for the buttons now visible.
 * A button press goes through LibBut_Clicked to the listeners as the stored action code plus the
 * button's id. The typed text and the chosen category are not passed along; they stay in the
 * public editor and category members.
 */
#include "TextInputCont.h"

namespace
{
    constexpr int editorWidth = 280, editorY = 64, editorHeight = 24;
    // The pitch is the button width plus a gap of 20.
    constexpr int buttonWidth = 100, buttonHeight = 34, buttonPitch = 120;
    // The category field covers y 94 to 124 at its height of 30, so buttons at 116 would overlap
    // it; 136 leaves 12 pixels between.
    constexpr int buttonsY = 116, buttonsBelowCategoryY = 136;
    constexpr int shownCategoryY = 94, shownCategoryWidth = 280;

    juce::String categoryCaption (int category) { return ParDes::CategoryName (category).toUpperCase(); }
}

TextInputCont::TextInputCont()
{
    title.setFont (juce::Font (24.0f));
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setEditable (false);
    addAndMakeVisible (title);

    editor.setMultiLine (false, false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setReadOnly (false);
    editor.setScrollbarsShown (true);
    editor.setCaretVisible (true);
    editor.setPopupMenuEnabled (true);
    editor.setFont (juce::Font (16.0f));
    addAndMakeVisible (editor);

    for (auto* button : { &okButton, &cancelButton, &noButton })
    {
        addChildComponent (*button);
        button->addListener (this);
    }
    okButton.setVisible (true);

    // The size change calls resized, so the children have bounds before the first prompt.
    setSize (600, 400);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::showTextInp (juce::String titleText, juce::String text, juce::String cancelCaption,
                                 juce::String okCaption, juce::String noCaption, int newCategory, int newAction)
{
    title.setText (titleText, juce::dontSendNotification);
    editor.setText (text, false);
    action = newAction;
    category = newCategory;

    // Category 0 is a real category; only negative values hide the field.
    categoryShown = category >= 0;
    if (categoryShown)
        categoryText = categoryCaption (category);

    const std::pair<LibBut*, const juce::String*> captions[] = {
        // clang-format off
        { &cancelButton, &cancelCaption }, { &okButton, &okCaption }, { &noButton, &noCaption },
        // clang-format on
    };
    for (auto [button, caption] : captions)
    {
        if (caption->isNotEmpty())
            button->setCaption (*caption);
        button->setVisible (caption->isNotEmpty());
    }

    // Must follow the loop above, since layout picks the two- or three-button row by whether
    // noButton is visible.
    layout();
    repaint();
}

void TextInputCont::addListener (textmsgListener* listener)
{
    listeners.add (listener);
}

void TextInputCont::LibBut_Clicked (LibBut*, int id)
{
    // The owner may hide or delete the box; the walk stops if it goes.
    listeners.callLastFirst (*this, [this, id] (textmsgListener& l) { l.Msg_Action (action, id); });
}

void TextInputCont::resized()
{
    layout();
}

void TextInputCont::placeCategoryField()
{
    // In a box 600 wide, a field of 280 starts at x = 160.
    categoryArea.setX ((getWidth() - categoryArea.getWidth()) / 2);
}

void TextInputCont::layout()
{
    const int w = getWidth();
    editor.setBounds ((w - editorWidth) / 2, editorY, editorWidth, editorHeight);
    title.setBounds (20, 24, w - 40, 30);

    int y = buttonsY;
    if (categoryShown)
    {
        // Once shown, the field keeps this place for every later prompt.
        y = buttonsBelowCategoryY;
        categoryArea.setY (shownCategoryY);
        categoryArea.setWidth (shownCategoryWidth);
    }

    // The field is centred when painted; placing it here as well lets a press
    // find it before the first paint.
    placeCategoryField();

    if (noButton.isVisible())
    {
        // 340 is three buttons of 100 and two gaps of 20; at width 600 they start at 130, 250 and
        // 370.
        const int x0 = (w - 340) / 2;
        okButton.setPosition (x0, y, buttonWidth, buttonHeight);
        noButton.setPosition (x0 + buttonPitch, y, buttonWidth, buttonHeight);
        cancelButton.setPosition (x0 + 2 * buttonPitch, y, buttonWidth, buttonHeight);
    }
    else
    {
        // 220 is two buttons and one gap, giving 190 and 310 at width 600. A hidden OK or Cancel
        // leaves its place empty.
        const int x0 = (w - 220) / 2;
        okButton.setPosition (x0, y, buttonWidth, buttonHeight);
        cancelButton.setPosition (x0 + buttonPitch, y, buttonWidth, buttonHeight);
    }
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    if (! categoryShown)
        return;

    placeCategoryField();
    g.setColour (juce::Colour (categoryFillColour));
    g.fillRect (categoryArea);
    g.setColour (juce::Colour (categoryTextColour));
    g.setFont (juce::Font ("Arial", categoryFontHeight, juce::Font::plain));
    g.drawText (categoryText, categoryArea, juce::Justification::centred, true);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    if (! categoryShown)
        return;

    // Strictly inside: the field's edges do not open the menu.
    const auto& r = categoryArea;
    if (! (e.x > r.getX() && e.x < r.getRight() && e.y > r.getY() && e.y < r.getBottom()))
        return;

    const int chosen = menuBuilder.ShowCategoryMenu (&editor);
    if (chosen < 1)
        return;

    // Menu results count from 1 and categories from 0, so a result of 3 stores category 2.
    category = chosen - 1;
    categoryText = categoryCaption (category);
    // No listener is told of the choice; only the field is redrawn.
    repaint (categoryArea);
}
