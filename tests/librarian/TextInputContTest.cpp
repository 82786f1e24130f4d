// The librarian's image push button and the in-page text box: presses,
// listener order, the prompts' layouts, the category menu and what they draw.
#include "librarian/LibBut.h"
#include "librarian/TextInputCont.h"
#include "widgets/ValueBox.h"

#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;
    using namespace WidgetEvents;

    // The JUCE initialiser is the first member, so the GUI system is up before a test builds its
    // components and is shut down after they are gone. A derived fixture's members are built later
    // still.
    class Librarian : public ::testing::Test
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juce;
        RecordingGraphics rec;
    };

    struct PressLog : LibButListener
    {
        PressLog (std::vector<std::pair<int, int>>& l, int tag) : log (l), me (tag) {}
        void LibBut_Clicked (LibBut* b, int id) override
        {
            log.push_back ({ me, id });
            last = b;
        }
        std::vector<std::pair<int, int>>& log;
        int me;
        LibBut* last = nullptr;
    };

    // Answers of the text box: (listener, action, button).
    struct Answer
    {
        int listener, action, button;
        bool operator== (const Answer& o) const { return listener == o.listener && action == o.action && button == o.button; }
    };

    struct AnswerLog : textmsgListener
    {
        AnswerLog (std::vector<Answer>& l, int tag) : log (l), me (tag) {}
        void Msg_Action (int action, int button) override
        {
            // Logged before the callback, since onAnswer may destroy the box that is sending this
            // answer.
            log.push_back ({ me, action, button });
            // An empty std::function throws when called, and the TextBox tests leave this one
            // unset.
            if (onAnswer)
                onAnswer();
        }
        std::vector<Answer>& log;
        int me;
        std::function<void()> onAnswer;
    };

    struct TextBox : Librarian
    {
        TextInputCont box;
        std::vector<Answer> answers;
        AnswerLog owner { answers, 1 };

        TextBox() { box.addListener (&owner); }

        // Each shown button, left to right: caption and bounds.
        std::vector<std::pair<juce::String, Rect>> shownButtons() const
        {
            std::vector<std::pair<juce::String, Rect>> shown;
            for (auto* b : { &box.okButton, &box.noButton, &box.cancelButton })
                if (b->isVisible())
                    shown.push_back ({ b->caption, b->getBounds() });
            std::sort (shown.begin(), shown.end(), [] (auto& a, auto& b) { return a.second.getX() < b.second.getX(); });
            return shown;
        }
    };
}

TEST_F (Librarian, LibButReportsThePressAtOnceLastListenerFirst)
{
    LibBut button ("DONE", 77, 12.0f);
    EXPECT_EQ (button.getBounds(), Rect (0, 0, 60, 40));
    EXPECT_EQ (button.leftImage.getBounds(), Rect (0, 0, 200, 48));
    // Both images are held at double size: 200 x 48 is drawn as 100 x 24 and 10 x 48 as 5 x 24.
    EXPECT_EQ (button.capImage.getBounds(), Rect (0, 0, 10, 48));

    std::vector<std::pair<int, int>> log;
    PressLog first (log, 1), second (log, 2);
    button.addListener (&first);
    button.addListener (&second);
    // The repeated add is expected to change nothing: the later listener, 2, still hears first and
    // listener 1 hears once.
    button.addListener (&first);

    press (button, 5, 5);
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 77 }, { 1, 77 } }));
    EXPECT_EQ (first.last, &button);

    // Release, drag and hover report nothing.
    log.clear();
    drag (button, 8, 8);
    release (button, 5, 5);
    button.mouseEnter (at (button, 5, 5));
    EXPECT_TRUE (log.empty());

    button.setPosition (10, 20, 100, 34);
    EXPECT_EQ (button.getBounds(), Rect (10, 20, 100, 34));
}

TEST_F (Librarian, LibButDrawsItsHalfSizeImagesCentredAndTheCaptionOverThem)
{
    struct Case
    {
        int w, h;
        juce::String caption;
        int y0;
    };
    // y0 is (height - 24) / 2 in whole numbers: 34 gives 5 and 40 gives 8. For 23, -1 / 2 is cut
    // toward zero, so the image starts at 0, not at -1.
    for (const auto& c : { Case { 100, 34, "OK", 5 }, Case { 60, 40, "Cancel", 8 }, Case { 140, 24, "", 0 },
                           Case { 80, 23, "LOAD", 0 } })
    {
        LibBut button (c.caption, 1, 12.0f);
        button.setPosition (0, 0, c.w, c.h);
        rec.clear();
        rec.paint (button);

        ASSERT_EQ (rec.images.size(), 2u) << c.w;
        EXPECT_EQ (rec.images[0].sourceIn (button.leftImage), Rect (0, 0, 200, 48));
        EXPECT_EQ (rec.images[0].destInt(), Rect (0, c.y0, 100, 24)) << c.h;
        EXPECT_EQ (rec.images[1].sourceIn (button.capImage), Rect (0, 0, 10, 48));
        // The cap is drawn second and flush with the right edge, so on the 60 wide button it
        // covers pixels 55 to 59 of the left image.
        EXPECT_EQ (rec.images[1].destInt(), Rect (c.w - 5, c.y0, 5, 24)) << c.w;
        EXPECT_EQ (rec.images[0].colour().getAlpha(), 255);

        if (c.caption.isEmpty())
        {
            EXPECT_TRUE (rec.texts.empty());
            continue;
        }
        ASSERT_EQ (rec.texts.size(), 1u);
        EXPECT_EQ (rec.texts[0].text, c.caption);
        EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFF7F7F7));
        EXPECT_EQ (rec.texts[0].font.getHeight(), 12.0f);
    }
}

TEST_F (TextBox, StartsWithOnlyOkShownAndASingleLineEditor)
{
    EXPECT_EQ (box.getBounds(), Rect (0, 0, 600, 400));
    EXPECT_TRUE (box.okButton.isVisible());
    EXPECT_FALSE (box.cancelButton.isVisible());
    EXPECT_FALSE (box.noButton.isVisible());
    EXPECT_EQ (box.okButton.id, 1201);
    EXPECT_EQ (box.cancelButton.id, 1202);
    EXPECT_EQ (box.noButton.id, 1200);
    EXPECT_EQ (box.cancelButton.caption, "Cancel");
    EXPECT_TRUE (box.title.getText().isEmpty());
    EXPECT_FALSE (box.editor.isMultiLine());
    EXPECT_FALSE (box.editor.getReturnKeyStartsNewLine());
    EXPECT_FALSE (box.categoryShown);
    // -1 stands for no category; 0 is a real one.
    EXPECT_EQ (box.category, -1);

    // Centred in the box: (600 - 280) / 2 = 160. The title instead keeps 20 free on both sides,
    // 600 - 40 = 560.
    EXPECT_EQ (box.editor.getBounds(), Rect (160, 64, 280, 24));
    EXPECT_EQ (box.title.getBounds(), Rect (20, 24, 560, 30));

    // Return neither confirms nor starts a line.
    box.showTextInp ("Name", "Pads 1", "CANCEL", "OK", "", -1, 5);
    box.editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (box.editor.getText(), "Pads 1");
    EXPECT_TRUE (answers.empty());
}

TEST_F (TextBox, MessagePromptsLayTheirAnswersOutByHowManyShow)
{
    using Shown = std::vector<std::pair<juce::String, Rect>>;

    // The arguments are title, editor text, the captions of cancel, OK and NO, the category, and
    // the action code that comes back with each answer. An empty NO caption hides that button.
    box.showTextInp ("Delete the program?", {}, "CANCEL", "YES", "NO", -1, 42);
    EXPECT_EQ (box.title.getText(), "Delete the program?");
    // Three buttons of 100 with gaps of 20 take 340, so the first starts at (600 - 340) / 2 = 130.
    EXPECT_EQ (shownButtons(), (Shown { { "YES", { 130, 116, 100, 34 } }, { "NO", { 250, 116, 100, 34 } }, { "CANCEL", { 370, 116, 100, 34 } } }));

    // No NO: the pair is centred; the hidden button keeps its caption.
    box.showTextInp ("Replace?", {}, "CANCEL", "OK", "", -1, 43);
    EXPECT_EQ (shownButtons(), (Shown { { "OK", { 190, 116, 100, 34 } }, { "CANCEL", { 310, 116, 100, 34 } } }));
    EXPECT_EQ (box.noButton.caption, "NO");

    // A wider box centres them again on resize.
    box.setSize (800, 300);
    // The resize alone must lay out again, without a new prompt: two buttons and a gap take 220,
    // and (800 - 220) / 2 = 290.
    EXPECT_EQ (shownButtons(), (Shown { { "OK", { 290, 116, 100, 34 } }, { "CANCEL", { 410, 116, 100, 34 } } }));
    EXPECT_EQ (box.editor.getBounds(), Rect (260, 64, 280, 24));
    EXPECT_EQ (box.title.getBounds(), Rect (20, 24, 760, 30));
}

TEST_F (TextBox, ACategoryMovesTheButtonsDownAndItsPlaceStaysAfterwards)
{
    box.showTextInp ("Save to library", "Warm Pad", "CANCEL", "OK", "", 2, 7);
    EXPECT_TRUE (box.categoryShown);
    EXPECT_EQ (box.category, 2);
    EXPECT_EQ (box.categoryText, "ORGANS");
    EXPECT_EQ (box.editor.getText(), "Warm Pad");
    // The field lies 6 below the editor, which ends at 64 + 24 = 88. It ends at 124 and the
    // buttons follow 12 lower, at 136.
    EXPECT_EQ (box.categoryArea, Rect (160, 94, 280, 30));
    EXPECT_EQ (box.okButton.getY(), 136);
    EXPECT_EQ (box.cancelButton.getY(), 136);

    rec.paint (box);
    ASSERT_EQ (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF191919));
    EXPECT_EQ (rec.fills[1].bounds.toNearestInt(), Rect (160, 94, 280, 30));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0xFF272527));
    // Only the category is recorded although a title and captions are set, so the recording holds
    // what the box draws itself, not the drawing of its title, editor and buttons.
    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_EQ (rec.texts[0].text, "ORGANS");
    EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFF2F0F0));
    EXPECT_EQ (rec.texts[0].font.getHeight(), 15.0f);

    // Without a category the field is gone, the buttons rise again, but the
    // field keeps its place for the next prompt that shows it.
    box.showTextInp ("Rename", "Warm Pad", "CANCEL", "OK", "", -1, 8);
    EXPECT_FALSE (box.categoryShown);
    EXPECT_EQ (box.category, -1);
    EXPECT_EQ (box.okButton.getY(), 116);
    EXPECT_EQ (box.categoryArea.getY(), 94);
    EXPECT_EQ (box.categoryArea.getWidth(), 280);
    rec.clear();
    rec.paint (box);
    // The background fill alone is left: a hidden field draws neither box nor name.
    EXPECT_EQ (rec.fills.size(), 1u);
    EXPECT_TRUE (rec.texts.empty());

    // Category names past the list read "*/*".
    box.showTextInp ("Save", {}, "CANCEL", "OK", "", 99, 9);
    EXPECT_EQ (box.categoryText, "*/*");
}

TEST_F (TextBox, APressInsideTheCategoryFieldChoosesFromTheCategoryMenu)
{
    int menus = 0, answer = 0;
    std::vector<WidgetRecords::MenuItem> items;
    // Stands in for the popup so that no real menu opens, and returns the id chosen. It captures
    // by reference, so setting answer before a press picks that press's result.
    ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m) { ++menus; items = WidgetRecords::itemsOf (m); return answer; } };

    // No field, no menu.
    box.showTextInp ("Rename", {}, "CANCEL", "OK", "", -1, 1);
    press (box, 300, 109);
    EXPECT_EQ (menus, 0);

    box.showTextInp ("Save", {}, "CANCEL", "OK", "", 5, 1);

    answer = 1;
    press (box, 300, 109);
    ASSERT_EQ (menus, 1);
    ASSERT_EQ (items.size(), 26u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "- Not Assigned -");
    // Menu ids are the category plus 1, so id 1 is category 0 and id 25 is category 24. This keeps
    // 0 free for a dismissed menu.
    EXPECT_EQ (box.category, 0);
    EXPECT_EQ (box.categoryText, "- NOT ASSIGNED -");

    answer = 25;
    press (box, 161, 95);
    EXPECT_EQ (box.category, 24);
    EXPECT_EQ (box.categoryText, "PADS");

    // Dismissed: nothing changes.
    answer = 0;
    press (box, 300, 109);
    EXPECT_EQ (menus, 3);
    EXPECT_EQ (box.category, 24);

    // The edges and beyond are outside; the release never opens it.
    for (auto p : { juce::Point<int> (160, 109), juce::Point<int> (440, 109), juce::Point<int> (300, 94),
                    juce::Point<int> (300, 124), juce::Point<int> (50, 50) })
        press (box, p.x, p.y);
    release (box, 300, 109);
    // Still the 3 menus of the presses inside: the points on 160, 440 = 160 + 280, 94 and 124 = 94
    // + 30 count as outside.
    EXPECT_EQ (menus, 3);
    EXPECT_TRUE (answers.empty());
}

TEST_F (TextBox, EachAnswerButtonReportsTheOwnersCodeAndLeavesTheBoxShown)
{
    AnswerLog second (answers, 2);
    box.addListener (&second);
    // A second add of owner must not bring a second report, so each press below yields two
    // entries, not three.
    box.addListener (&owner);

    box.setVisible (true);
    box.showTextInp ("Delete?", {}, "CANCEL", "YES", "NO", -1, 42);

    struct Case
    {
        LibBut* button;
        int id;
    };
    for (auto c : { Case { &box.okButton, 1201 }, Case { &box.noButton, 1200 }, Case { &box.cancelButton, 1202 } })
    {
        answers.clear();
        press (*c.button, 10, 10);
        EXPECT_EQ (answers, (std::vector<Answer> { { 2, 42, c.id }, { 1, 42, c.id } })) << c.id;
    }
    // No answer hides the box, so the owner has to do that itself.
    EXPECT_TRUE (box.isVisible());
}

TEST_F (Librarian, AnOwnerThatDeletesTheBoxOnAnAnswerEndsTheReport)
{
    std::vector<Answer> answers;
    auto box = std::make_unique<TextInputCont>();
    // Listeners hear in reverse order, so closer, added last, gets the answer first and earlier
    // would be next.
    AnswerLog earlier (answers, 1), closer (answers, 2);
    box->addListener (&earlier);
    box->addListener (&closer);
    // Destroys the box, and with it the pressed okButton, in the middle of the button's own press.
    closer.onAnswer = [&] { box.reset(); };

    box->showTextInp ("Delete?", {}, "CANCEL", "YES", "NO", -1, 3);
    press (box->okButton, 10, 10);

    EXPECT_EQ (box, nullptr);
    // The listener earlier must hear nothing: once closer has deleted the box, its listener list
    // is gone and the report may not touch it again.
    EXPECT_EQ (answers, (std::vector<Answer> { { 2, 3, 1201 } }));
}
