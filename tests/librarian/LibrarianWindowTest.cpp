// The librarian window and its content: the tabs and the pages they build
// once, the title strip, DONE closing through the tool strip, the drag strip
// that moves the window, and the working library read and written only once
// the LIBRARY tab was chosen. The window is never put on the desktop.
#include "librarian/Lib_Manager_Comp.h"

#include "LibraryFixtures.h"
#include "support/HostHarness.h"
#include "support/RecordingGraphics.h"
#include "widgets/KeyPlayClass.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using namespace LibraryFixtures;
    using Rect = juce::Rectangle<int>;

    // The window's owner as the root view is: it hides the window on close.
    struct Owner : winToolListener
    {
        // Every code is recorded together with the strip that sent it, but only the close code
        // hides the window. It is hidden and not deleted, so a test can show it again.
        void WIN_Action (WinMovCan* strip, int code) override
        {
            codes.push_back (code);
            strips.push_back (strip);
            if (code == WinMovCan::closeCode && window != nullptr)
                window->setVisible (false);
        }

        juce::Component* window = nullptr;
        std::vector<int> codes;
        std::vector<WinMovCan*> strips;
    };

    class LibrarianWindow : public ::testing::Test
    {
    protected:
        LibrarianWindow()
        {
            window = std::make_unique<Lib_Manager_Win> (&host.processor(), false);
            owner.window = window.get();
            // The owner listens on the content's tool strip, which is the route by which a page's
            // DONE button reaches it.
            content().toolStrip->addListener (&owner);
            // Only the content is sized. The window takes its size from it, which the first test
            // checks.
            content().setSize (1000, 620);   // as the editor opens it
            window->setVisible (true);
        }

        // Looked up through the window on each call, so it stays right after a test replaces the
        // window.
        Lib_Manager_Comp& content() { return *window->content; }
        juce::File workingFile() { return FileMan::DefaultObjectLib(); }

        juce::String title()
        {
            // The content's own paint draws a single run of text, so joining everything recorded
            // gives just the title.
            RecordingGraphics rec (content().getLocalBounds());
            rec.paint (content());
            return rec.joinedText();
        }

        // The window is declared last and so is destroyed first, while the processor it was given
        // and the owner registered with its tool strip still exist.
        HostHarness host;
        Owner owner;
        std::unique_ptr<Lib_Manager_Win> window;
    };
}

TEST_F (LibrarianWindow, IsATitlelessBlackWindowThatFitsItsContent)
{
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_EQ (window->getTitleBarHeight(), 0);
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xFF000000));
    EXPECT_EQ (window->getContentComponent(), &content());
    EXPECT_EQ (content().window, window.get());
    EXPECT_EQ (window->getBounds().getWidth(), 1000);
    EXPECT_EQ (window->getBounds().getHeight(), 620);
    EXPECT_EQ (content().getPosition(), juce::Point<int> (0, 0));

    // Built alone, the content has its own size.
    Lib_Manager_Comp alone (&host.processor());
    EXPECT_EQ (alone.getBounds(), Rect (0, 0, 500, 620));
    // The page starts 50 pixels down and is 528 high, which leaves 620 - 50 - 528 = 42 pixels free
    // below it.
    EXPECT_EQ (alone.presetBankPage->getBounds(), Rect (0, 50, 500, 528));
}

TEST_F (LibrarianWindow, OpensOnThePresetBankPageWithItsTitleAndChildrenInPlace)
{
    auto& c = content();
    EXPECT_EQ (c.tabName, "PRESET BANK");
    EXPECT_EQ (title(), "PROPHET ZEZ2 : PRESET BANK");
    ASSERT_NE (c.presetBankPage, nullptr);
    // The library page does not exist until its tab is chosen. Code that reaches for it before
    // then has to allow for null.
    EXPECT_EQ (c.libraryPage, nullptr);
    EXPECT_TRUE (c.presetBankPage->isVisible());
    EXPECT_EQ (c.presetBankPage->getBounds(), Rect (0, 50, 1000, 528));

    EXPECT_EQ (c.presetBankTab->caption, "PRESET BANK");
    EXPECT_EQ (c.presetBankTab->id, 1218);
    EXPECT_EQ (c.presetBankTab->getBounds(), Rect (20, 22, 100, 34));
    EXPECT_EQ (c.libraryTab->caption, "LIBRARY");
    EXPECT_EQ (c.libraryTab->id, 1217);
    EXPECT_EQ (c.libraryTab->getBounds(), Rect (130, 22, 100, 34));
    EXPECT_TRUE (c.presetBankTab->isVisible() && c.libraryTab->isVisible() && c.toolStrip->isVisible());
    EXPECT_EQ (c.toolStrip->getBounds(), Rect (2, 3, 54, 22));

    ASSERT_NE (c.keyPlayer, nullptr);
    EXPECT_EQ (c.keyPlayer->getBounds(), Rect (100, 4, 200, 20));
    // The alpha byte is 0, so the key player's background is transparent and the title strip of
    // the same shade, at the same height, shows through.
    EXPECT_EQ (c.keyPlayer->backgroundColour, 0x000A0A0Au);
    EXPECT_EQ (c.keyPlayer->textColour, 0xFFFFFFFFu);

    RecordingGraphics rec (c.getLocalBounds());
    rec.paint (c);
    ASSERT_GE (rec.fills.size(), 2u);
    // The fills are checked by position because order matters: the background covers everything,
    // so the title strip has to be painted after it.
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1000, 620));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF373535));
    EXPECT_EQ (rec.fills[1].bounds, juce::Rectangle<float> (0, 4, 1000, 20));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0xFF0A0A0A));
    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFEDE9E9));
    EXPECT_FLOAT_EQ (rec.texts[0].font.getHeight(), 15.0f);
}

TEST_F (LibrarianWindow, BuildsTheLibraryPageOnceAndReadsTheWorkingLibraryOnce)
{
    // The file must be in place before the tab is pressed, since that press builds the page and
    // reads the library.
    writeFile (workingFile(), libraryFile ({ 1, 2 }));
    auto& c = content();

    WidgetEvents::press (*c.libraryTab, 10, 10);
    ASSERT_NE (c.libraryPage, nullptr);
    auto* library = c.libraryPage.get();
    EXPECT_EQ (c.tabName, "LIBRARY");
    EXPECT_EQ (title(), "PROPHET ZEZ2 : LIBRARY");
    EXPECT_TRUE (library->isVisible());
    EXPECT_EQ (library->getBounds(), Rect (0, 50, 1000, 528));
    EXPECT_FALSE (c.presetBankPage->isVisible());
    // A page that is not shown is made invisible and also parked at a small size outside the
    // window.
    EXPECT_EQ (c.presetBankPage->getBounds(), Rect (-1000, -1000, 20, 20));
    EXPECT_EQ (library->list->LIB.size(), 2);

    // Back and forth: the same pages, and the file is not read again.
    writeFile (workingFile(), libraryFile ({ 1, 2, 3 }));
    // The plain pointers are kept to compare later, which proves that the tabs return to the same
    // page objects and do not build new ones.
    auto* presets = c.presetBankPage.get();
    WidgetEvents::press (*c.presetBankTab, 10, 10);
    EXPECT_EQ (c.tabName, "PRESET BANK");
    EXPECT_TRUE (presets->isVisible());
    EXPECT_EQ (presets->getBounds(), Rect (0, 50, 1000, 528));
    EXPECT_FALSE (library->isVisible());
    EXPECT_EQ (library->getBounds(), Rect (-1000, -1000, 20, 20));

    WidgetEvents::press (*c.libraryTab, 10, 10);
    EXPECT_EQ (c.presetBankPage.get(), presets);
    EXPECT_EQ (c.libraryPage.get(), library);
    // The file now holds three programs, so a list that still has two shows that it was not read
    // again.
    EXPECT_EQ (library->list->LIB.size(), 2);
}

TEST_F (LibrarianWindow, WithFalseATabOnlyHidesTheOtherPage)
{
    auto& c = content();
    // False hides the preset page but neither builds the library page nor changes the tab name, so
    // no page is visible afterwards.
    c.Show_LIB (false);
    EXPECT_EQ (c.libraryPage, nullptr);
    EXPECT_FALSE (c.presetBankPage->isVisible());
    EXPECT_EQ (c.presetBankPage->getBounds(), Rect (-1000, -1000, 20, 20));
    EXPECT_EQ (c.tabName, "PRESET BANK");
}

TEST_F (LibrarianWindow, DoneOnEitherPageClosesTheWindowThroughTheToolStrip)
{
    auto& c = content();
    // The press goes from the page to the content, on to its tool strip and from there to the
    // owner, which hides the window on code 122.
    WidgetEvents::press (*c.presetBankPage->buttons[Plugin_Bank::doneButton], 10, 10);
    EXPECT_EQ (owner.codes, (std::vector<int> { 122 }));
    EXPECT_EQ (owner.strips, (std::vector<WinMovCan*> { c.toolStrip.get() }));
    EXPECT_FALSE (window->isVisible());

    window->setVisible (true);
    WidgetEvents::press (*c.libraryTab, 10, 10);
    WidgetEvents::press (*c.libraryPage->buttons[LibClass::doneButton], 10, 10);
    EXPECT_EQ (owner.codes, (std::vector<int> { 122, 122 }));
    EXPECT_FALSE (window->isVisible());

    // Shown again, it keeps the tab last chosen.
    window->setVisible (true);
    EXPECT_EQ (c.tabName, "LIBRARY");
    EXPECT_TRUE (c.libraryPage->isVisible());

    // Other buttons of the pages do not close it.
    WidgetEvents::press (*c.libraryPage->buttons[LibClass::addCurrentButton], 10, 10);
    // The two codes are those of the two DONE presses, so this button added none.
    EXPECT_EQ (owner.codes.size(), 2u);
}

TEST_F (LibrarianWindow, ADragFromTheTopTwentyPixelsMovesTheWindow)
{
    struct Case
    {
        int pressY;
        bool moves;
    };
    // Row 19 is the last that starts a move and row 20 the first that does not. Row 0 checks the
    // top edge.
    for (const auto& test : { Case { 19, true }, Case { 20, false }, Case { 0, true } })
    {
        SCOPED_TRACE (test.pressY);
        // Each case starts from the same place, since the case before may have moved the window.
        window->setTopLeftPosition (300, 200);
        auto& c = content();

        // Each drag event is in the content's coordinates after the moves
        // before it: (10, 5), then (13, 1) more.
        WidgetEvents::press (c, 400, test.pressY);
        // In the first case this event is at y = 24, already below the strip. The window still
        // moves, because it is the press that decides and not where the drag goes.
        WidgetEvents::drag (c, 410, test.pressY + 5);
        WidgetEvents::drag (c, 413, test.pressY + 1);
        WidgetEvents::release (c, 413, test.pressY + 1);

        // The content moves along with the window, so the two offsets from the press point add up:
        // 300 + 10 + 13 = 323 and 200 + 5 + 1 = 206.
        EXPECT_EQ (window->getPosition(), test.moves ? juce::Point<int> (323, 206) : juce::Point<int> (300, 200));
    }

    auto& c = content();
    // The cursor follows the same limit as the drag, and it has to change back once the pointer
    // leaves the strip.
    c.mouseMove (WidgetEvents::at (c, 400, 19));
    EXPECT_TRUE (c.getMouseCursor() == juce::MouseCursor::DraggingHandCursor);
    c.mouseMove (WidgetEvents::at (c, 400, 20));
    EXPECT_TRUE (c.getMouseCursor() == juce::MouseCursor::NormalCursor);
}

TEST_F (LibrarianWindow, TheWorkingLibraryIsWrittenOnlyWhenTheLibraryTabWasChosen)
{
    // Destroying the window is the moment of saving. Without a library page there is nothing to
    // save, so no file may appear.
    window.reset();
    EXPECT_FALSE (workingFile().exists());

    writeFile (workingFile(), libraryFile ({ 4 }));
    window = std::make_unique<Lib_Manager_Win> (&host.processor(), false);
    WidgetEvents::press (*content().libraryTab, 10, 10);
    // One program from the file and one added here make two. The list is changed in memory and
    // reaches the file when the window is destroyed.
    content().libraryPage->list->addItem ("Added", block (image (5)));
    window.reset();

    Lib_Manager_Comp again (&host.processor());
    // A fresh content reads the file from disk, so finding two entries proves that the added one
    // was written.
    again.Show_LIB (true);
    EXPECT_EQ (again.libraryPage->list->LIB.size(), 2);
}

// The library page's DONE closes the window only once "Lib.dat" holds the
// library: a write that fails keeps the window open with the page's notice;
// once the file can be written, DONE closes it.
TEST_F (LibrarianWindow, LibraryDoneWithAWriteThatFailsKeepsTheWindowOpenWithItsNotice)
{
    writeFile (workingFile(), libraryFile ({ 1 }));
    auto& c = content();
    WidgetEvents::press (*c.libraryTab, 10, 10);
    auto& page = *c.libraryPage;
    page.list->addItem ("Kept", block (image (2)));

    workingFile().deleteFile();
    workingFile().createDirectory();   // no file can be put there
    WidgetEvents::press (*page.buttons[LibClass::doneButton], 10, 10);
    EXPECT_TRUE (owner.codes.empty());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (promptTitle (page.textBox), LibClass::unwrittenMessage());
    EXPECT_TRUE (page.list->workingChanged);

    answer (page.textBox, TextInputCont::okButtonId);
    workingFile().deleteRecursively();
    WidgetEvents::press (*page.buttons[LibClass::doneButton], 10, 10);
    EXPECT_EQ (owner.codes, (std::vector<int> { WinMovCan::closeCode }));
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (readFile (workingFile()).size(), 26 + 2 * 2048);
    EXPECT_FALSE (page.list->workingChanged);
}

// Changes that "Lib.dat" could not take when the editor closed stay with the
// instance: the next library page shows them, still marked modified and
// still to be written, and the instance's end writes them, merged with what
// another instance wrote meanwhile.
TEST_F (LibrarianWindow, ChangesUnwrittenWhenTheEditorClosesComeBackInTheNextPageAndGoAtTheInstancesEnd)
{
    const auto names = [] (const Lib_Prog_Obj& store) {
        std::vector<juce::String> n;
        for (int i = 0; i < store.size(); ++i)
            n.push_back (store.NAME (i).trimEnd());
        return n;
    };
    const std::vector<juce::String> kept { "Seed 1", "Kept" };

    writeFile (workingFile(), libraryFile ({ 1 }));
    content().Show_LIB (true);
    content().libraryPage->list->addItem ("Kept", block (image (2)));
    workingFile().deleteFile();
    workingFile().createDirectory();
    window.reset();   // the editor closes

    // Opened again, still unwritable: the page starts from the changes.
    window = std::make_unique<Lib_Manager_Win> (&host.processor(), false);
    content().Show_LIB (true);
    auto* list = content().libraryPage->list.get();
    EXPECT_EQ (names (list->LIB), kept);
    EXPECT_EQ (list->rowCount, 2);
    EXPECT_TRUE (list->modified);
    EXPECT_TRUE (list->workingChanged);
    window.reset();

    // Another instance writes "Lib.dat" meanwhile; this instance then ends.
    workingFile().deleteRecursively();
    writeFile (workingFile(), libraryFile ({ 1, 3 }));
    host.destroy();

    KroFile reader;
    ASSERT_EQ (reader.readWorkingLibrary (workingFile()), KroFile::Read::read);
    EXPECT_EQ (names (reader.LIB), (std::vector<juce::String> { "Seed 1", "Kept", "Seed 3" }));
}
