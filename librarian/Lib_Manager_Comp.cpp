/*
 * Builds the librarian window's content and the window around it. A tab click arrives in
 * LibBut_Clicked, which calls one of the two show methods; that method parks the other page,
 * creates its own on first use and has resized place it. Closing is only requested here: an action
 * code goes out through the tool strip for its listener to act on. Page visibility is the state
 * that resized reads, so it has to be settled before each layout.
 */
#include "Lib_Manager_Comp.h"

#include "controller/PluginProcessor.h"
#include "widgets/KeyPlayClass.h"

namespace
{
    const juce::Rectangle<int> parkedPageBounds { -1000, -1000, 20, 20 };
    // The page starts 50 pixels down and is 92 shorter than the content, so 42 pixels stay free
    // beneath it: in a content 620 high it is 528 tall and ends at 578.
    constexpr int pageTop = 50, pageMargins = 92;
}

Lib_Manager_Comp::Lib_Manager_Comp (VelridAudioProcessor* owner)
    : processor (owner)
{
    presetBankTab = std::make_unique<LibBut> ("PRESET BANK", presetBankTabId, 12.0f);
    libraryTab = std::make_unique<LibBut> ("LIBRARY", libraryTabId, 12.0f);
    for (auto* tab : { presetBankTab.get(), libraryTab.get() })
    {
        addAndMakeVisible (*tab);
        tab->addListener (this);
    }

    toolStrip = std::make_unique<WinMovCan>();
    addAndMakeVisible (*toolStrip);

    // Setting the size runs resized, which uses the tool strip and both tabs without a null test,
    // so they have to exist by now. The pages and the key strip are tested there and may come
    // later.
    setSize (500, 620);
    Show_FXB (true);

    if (processor != nullptr)
    {
        keyPlayer = std::make_unique<KeyPlayClass> (processor->midiCntrState);
        keyPlayer->backgroundColour = 0x000A0A0A;
        keyPlayer->textColour = 0xFFFFFFFF;
        addAndMakeVisible (*keyPlayer);
        // The layout passes above ran before the key strip existed, so it needs one more to get
        // its bounds.
        resized();
    }
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    // The pages go before the tool strip because the library page's onDone callback reaches
    // through it.
    libraryPage.reset();
    presetBankPage.reset();
    keyPlayer.reset();
    toolStrip.reset();
    libraryTab.reset();
    presetBankTab.reset();
}

//==============================================================================
void Lib_Manager_Comp::hide (juce::Component* page)
{
    if (page == nullptr)
        return;

    page->setBounds (parkedPageBounds);
    page->setVisible (false);
}

void Lib_Manager_Comp::Show_FXB (bool show)
{
    hide (libraryPage.get());

    if (show)
    {
        tabName = "PRESET BANK";

        // A page is built once; a later visit to the tab finds it as it was left.
        if (presetBankPage == nullptr)
        {
            presetBankPage = std::make_unique<Plugin_Bank> (processor);
            addAndMakeVisible (*presetBankPage);
            presetBankPage->buttons[Plugin_Bank::doneButton]->addListener (this);
        }

        // A page that comes back was made invisible by hide, so creation alone is not enough to
        // show it.
        presetBankPage->setVisible (true);
    }

    resized();
    if (show)
        repaint();
}

void Lib_Manager_Comp::Show_LIB (bool show)
{
    hide (presetBankPage.get());

    if (show)
    {
        tabName = "LIBRARY";

        if (libraryPage == nullptr)
        {
            libraryPage = std::make_unique<LibClass> (processor);
            addAndMakeVisible (*libraryPage);
            // Its DONE closes the window only once "Lib.dat" holds the
            // library; the page tells when.
            libraryPage->onDone = [this] { toolStrip->sendAction (WinMovCan::closeCode); };
            // Runs for a newly built page only. Returning to the tab does not read the file again,
            // so the list keeps changes not yet written.
            libraryPage->Load_Library_Default_File();
        }

        libraryPage->setVisible (true);
    }

    resized();
    if (show)
        repaint();
}

void Lib_Manager_Comp::LibBut_Clicked (LibBut*, int id)
{
    switch (id)
    {
        // clang-format off
        case presetBankTabId:   Show_FXB (true); break;
        case libraryTabId:      Show_LIB (true); break;
        // The preset-bank page's DONE closes the window as the strip's own
        // button does; the library page's does once its write is done.
        case doneId:            toolStrip->sendAction (WinMovCan::closeCode); break;
        // clang-format on
        default: break;
    }
}

//==============================================================================
void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();

    toolStrip->setBounds (2, 3, 54, 22);
    presetBankTab->setPosition (20, 22, 100, 34);
    libraryTab->setPosition (130, 22, 100, 34);

    if (keyPlayer != nullptr)
        keyPlayer->setBounds (100, 4, 200, 20);

    for (juce::Component* page : { (juce::Component*) presetBankPage.get(), (juce::Component*) libraryPage.get() })
        if (page != nullptr)
            page->setBounds (page->isVisible() ? juce::Rectangle<int> (0, pageTop, w, h - pageMargins)
                                               : parkedPageBounds);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const juce::Rectangle<int> strip (0, 4, w, dragStripHeight);

    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (titleStripColour));
    g.fillRect (strip);

    g.setColour (juce::Colour (titleTextColour));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.drawText ("PROPHET ZEZ2 : " + tabName, strip, juce::Justification::centred, true);
}

//==============================================================================
void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < dragStripHeight ? juce::MouseCursor::DraggingHandCursor
                                          : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    // The press alone decides whether this is a window drag, so the drag goes on when the pointer
    // later leaves the strip.
    dragging = e.y < dragStripHeight;
    pressX = e.x;
    pressY = e.y;
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || window == nullptr)
        return;

    // The pointer stays where it took hold of the content, so the window follows it.
    window->setTopLeftPosition (window->getX() + e.x - pressX, window->getY() + e.y - pressY);
}

//==============================================================================
Lib_Manager_Win::Lib_Manager_Win (VelridAudioProcessor* processor, bool putOnDesktop)
    : juce::DocumentWindow ({}, juce::Colour (0xFF000000), 0, putOnDesktop)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setResizable (false, false);

    content = new Lib_Manager_Comp (processor);
    // The link is set only after the content's constructor has returned, so code running in that
    // constructor sees a null window.
    content->window = this;
    // Ownership passes to the window here, and the window takes the content's size; the member
    // pointer is only for access.
    setContentOwned (content, true);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The pointer does not own the content, so it is cleared before the next call deletes what it
    // points to.
    content = nullptr;
    clearContentComponent();
}
