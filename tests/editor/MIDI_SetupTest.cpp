// The MIDI set-up page: its layout, what it takes from the controller state,
// the port lists and what a choice hands the owner, the switches and buttons,
// and what it draws.
#include "editor/MIDI_SETUP.h"
#include "controller/MidiCntrState.h"
#include "widgets/ValueBox.h"

#include "support/RecordingGraphics.h"
#include "support/SynthLinkFixture.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace WidgetEvents;
using WidgetRecords::MenuItem;
using WidgetRecords::itemsOf;

namespace
{
    using Rect = juce::Rectangle<int>;
    using Told = std::vector<std::pair<int, int>>;

    // An owner that writes down each code, and may close the page on one.
    struct Owner : public MIDI_SetupListener
    {
        // Keeps a reference to the log, so several owners can write into one list and the order in
        // which they were told stays visible.
        Owner (Told& l, int n) : log (l), number (n) {}

        void Config_MIDI (int code, int value) override
        {
            // The owner's number goes into the thousands: owner 2 hearing code 206 logs 2206. This
            // works while the codes stay below 1000, since take() gets the code back with % 1000.
            log.push_back ({ number * 1000 + code, value });
            // With closeOn at -1 no code told in these tests matches. On a match the page is
            // destroyed while it is still telling its listeners, so nothing after this point may
            // use it.
            if (code == closeOn && page != nullptr)
                page->reset();
        }

        Told& log;
        int number;
        int closeOn = -1;
        // Points at the test's unique_ptr and not at the page itself, so that closing leaves the
        // test's own pointer null and the test can check for that.
        std::unique_ptr<MIDI_Setup>* page = nullptr;
    };

    // The members depend on their order: link comes before page, which is built on its state, and
    // told comes before owner, which keeps a reference to it. Destruction runs the other way
    // round.
    class SetupPage : public ::testing::Test
    {
    protected:
        SetupPage()
        {
            page->addListener (&owner);
            link.sentBytes();
        }

        // The codes told since the last call, without the owner's number.
        Told take()
        {
            Told result;
            // Strips the owner's number, so 1206 is handed back as 206. Tests that need to know
            // which owner was told read the log directly.
            for (auto [code, value] : told)
                result.push_back ({ code % 1000, value });
            // Emptying the log makes each take() report just what was told since the one before.
            told.clear();
            return result;
        }

        // A click as the user makes it, with the change message delivered.
        void click (Check_But& box)
        {
            press (box, 5, 5);
            release (box, 5, 5);
            // A change message is normally delivered later by the message loop, which does not run
            // here. Without this call the click would leave the log empty.
            box.dispatchPendingMessages();
        }

        void click (KvBut& button)
        {
            press (button, 5, 5);
            release (button, 5, 5);
            button.dispatchPendingMessages();
        }

        // A press on the page answered by the chooser; the menus shown.
        int pressPage (int x, int y, int answer)
        {
            // The chooser reads nextAnswer while the press is being handled, so the answer has to
            // be in place before the press.
            nextAnswer = answer;
            const int before = menus;
            press (*page, x, y);
            return menus - before;
        }

        SynthLink link;
        // Held by pointer so that an owner can destroy the page in the middle of a test.
        std::unique_ptr<MIDI_Setup> page = std::make_unique<MIDI_Setup> (*link.state);
        Told told;
        Owner owner { told, 1 };

        int menus = 0, nextAnswer = 0;
        std::vector<MenuItem> menuItems;
        // Stands in for the real pop-up menu as long as the fixture lives. It counts the menu,
        // copies its entries and answers at once with nextAnswer, where 0 means the menu was
        // dismissed.
        ValueBox::ScopedChooser chooser { [this] (const juce::PopupMenu& m) {
            ++menus;
            menuItems = itemsOf (m);
            return nextAnswer;
        } };
    };
}

TEST_F (SetupPage, BuildsItsChildrenWhereTheLayoutPutsThem)
{
    // Before it is shown, the page has the size of its box but sits at 0, 0. The box itself is
    // drawn at 20, 30 and so reaches beyond these bounds until ShowMe or setMidPos gives the page
    // the editor's size.
    EXPECT_EQ (page->getBounds(), Rect (0, 0, 740, 240));
    EXPECT_EQ (page->boxArea, Rect (20, 30, 740, 240));

    EXPECT_EQ (page->onLineLabel->getBounds(), Rect (20, 36, 400, 14));
    EXPECT_EQ (page->onLineLabel->text, "------");
    EXPECT_EQ (page->onLineLabel->fontName, "Arial");
    EXPECT_EQ (page->onLineLabel->fontHeight, 13.0f);
    EXPECT_EQ (page->onLineLabel->textColour, 0xFFFFFFFFu);
    EXPECT_EQ (page->onLineLabel->justification, juce::Justification::centred);

    struct Case
    {
        Check_But* box;
        const char* caption;
        Rect area;
        float fontHeight;
    };
    // The four switches on the right share x 374 and stand 20 pixels apart. The clock switch
    // stands alone at the lower left and has the larger font.
    const Case boxes[] = {
        // clang-format off
        { page->pcAutomationBox.get(),  "Control Program Change with Automation", { 374, 52, 300, 18 },  13.0f },
        { page->thruInToHostBox.get(),  "THRU: MIDI In Port -> Host",             { 374, 72, 300, 18 },  13.0f },
        { page->thruHostToOutBox.get(), "THRU: Host -> MIDI Out Port",            { 374, 92, 300, 18 },  13.0f },
        { page->monitorBox.get(),       "THRU: Host -> Host Velrid Monitoring",   { 374, 112, 300, 18 }, 13.0f },
        { page->clockBox.get(),         "Clock ON/OFF",                           { 40, 220, 300, 18 },  14.0f },
        // clang-format on
    };
    for (const auto& c : boxes)
    {
        EXPECT_EQ (c.box->captionText, c.caption);
        EXPECT_EQ (c.box->getBounds(), c.area) << c.caption;
        EXPECT_EQ (c.box->fontHeight, c.fontHeight) << c.caption;
        EXPECT_EQ (c.box->textColour, 0xFFFFFFFFu);
        // With the caption outside, the box does not write its own text. The page has to paint it,
        // which the drawing test checks.
        EXPECT_FALSE (c.box->captionInside);
        EXPECT_TRUE (c.box->isVisible());
        EXPECT_FALSE (c.box->ticked);
    }

    EXPECT_EQ (page->clockSelector->globalIndex, 3);
    EXPECT_EQ (page->clockSelector->caption, "MIDI Clock Select");
    EXPECT_EQ (page->clockSelector->getBounds(), Rect (170, 218, 150, 20));

    EXPECT_EQ (page->okButton->caption, "OK");
    EXPECT_EQ (page->okButton->buttonId, 1111);
    EXPECT_EQ (page->okButton->getBounds(), Rect (666, 240, 60, 18));
    EXPECT_EQ (page->scanButton->caption, "Scan");
    EXPECT_EQ (page->scanButton->buttonId, 999);
    EXPECT_EQ (page->scanButton->getBounds(), Rect (666, 210, 60, 18));

    EXPECT_EQ (page->syncPanel->getBounds(), Rect (340, 180, 310, 80));
    EXPECT_TRUE (page->syncPanel->isVisible());
    // As a child of the page the panel is shown, hidden and destroyed together with it.
    EXPECT_EQ (page->syncPanel->getParentComponent(), page.get());

    const auto& label = *page->instructionLabel;
    EXPECT_EQ (label.getName(), "glbLabel");
    EXPECT_EQ (label.getBounds(), Rect (20, 270, 360, 160));
    EXPECT_EQ (label.getText(),
               "ZEZ2 Global Settings should be set manually as follows:\n\nMIDI Channel = ALL\nParam Xmit = NRPN\n"
               "Param Rcv = NRPN\nMIDI Control = ON\nMIDI SysEx = USB or MIDI depending on connection\n"
               "MIDI Out = USB or MIDI depending on connection");
    EXPECT_EQ (label.getFont().getHeight(), 14.0f);
    EXPECT_EQ (label.getFont().getTypefaceName(), "Arial");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());

    // Nothing is listed before the owner gives the devices.
    EXPECT_EQ (page->inputNames, juce::StringArray ("NONE"));
    EXPECT_EQ (page->outputNames, juce::StringArray ("NONE"));
}

TEST_F (SetupPage, CoversTheEditorInFrontOfItsOtherChildren)
{
    juce::Component editor, below, above;
    editor.setSize (1200, 870);
    editor.addAndMakeVisible (below);
    // Added without being made visible, and between two siblings, so that ShowMe itself has to
    // show the page and bring it to the front.
    editor.addChildComponent (*page);
    editor.addAndMakeVisible (above);

    page->ShowMe (1200, 870);
    EXPECT_EQ (page->getBounds(), Rect (0, 0, 1200, 870));
    EXPECT_TRUE (page->isVisible());
    // JUCE draws children in index order, so the last index is the one in front.
    EXPECT_EQ (editor.getIndexOfChildComponent (page.get()), editor.getNumChildComponents() - 1);

    page->setMidPos (900, 600);
    EXPECT_EQ (page->getBounds(), Rect (0, 0, 900, 600));
    // Detaches the children while all of them still exist: below and above are destroyed before
    // the editor, and the page outlives it.
    editor.removeAllChildren();
}

TEST_F (SetupPage, FillsItselfFromTheControllerState)
{
    auto& state = *link.state;
    state.clockOut = true;
    state.thruInToHost = true;
    state.pcAutomation = true;
    state.thruHostToOut = false;
    state.thruHostToHost = false;
    state.SetSampleRate (96000);

    page->FillFromState();

    EXPECT_EQ (page->inputNames, (juce::StringArray { "NONE", "ZEZ2 Out", "Keyboard" }));
    EXPECT_EQ (page->outputNames, (juce::StringArray { "NONE", "ZEZ2 In" }));
    // Positions count from the "NONE" entry at 0, so "ZEZ2 Out" is 1 and "Keyboard" is 2 in the
    // input list, and "ZEZ2 In" is 1 in the output list.
    EXPECT_EQ (page->synthInput, 1);
    EXPECT_EQ (page->output, 1);
    EXPECT_EQ (page->controllerInput, 2);
    EXPECT_TRUE (page->synthInputOpen);
    EXPECT_TRUE (page->controllerInputOpen);
    EXPECT_TRUE (page->outputOpen);

    EXPECT_TRUE (page->clockBox->ticked);
    EXPECT_TRUE (page->thruInToHostBox->ticked);
    EXPECT_TRUE (page->pcAutomationBox->ticked);
    EXPECT_FALSE (page->thruHostToOutBox->ticked);
    EXPECT_FALSE (page->monitorBox->ticked);
    // The page passes the state's sample rate on to the latency panel inside it, so one
    // FillFromState refreshes both.
    EXPECT_EQ (page->syncPanel->rateLabel->text, "96000 Hz");

    // Filling reports nothing and sends nothing to the synthesizer.
    for (auto* box : { page->clockBox.get(), page->thruInToHostBox.get(), page->pcAutomationBox.get() })
        box->dispatchPendingMessages();
    EXPECT_TRUE (take().empty());
    EXPECT_TRUE (link.sentBytes().empty());

    // The settings' defaults, 0xFF, name no device; closed ports show as closed.
    state.Deactivate_MIDI_IN();
    state.Deactivate_MIDI_KBD();
    // The output is closed by choosing port 0, the "NONE" entry, while the two inputs have calls
    // of their own for it.
    state.midiOut->Activate_Port (0);
    // These three bytes hold the stored choice for the three ports. All are set, so each of the
    // positions below has to turn from a real entry to none.
    for (int byte : { 0, 1, 2 })
        state.setSettingsByte (byte, 0xFF);
    page->FillFromState();
    // The position -1 means no entry at all. It differs from 0, which is the "NONE" entry and
    // would show that name.
    EXPECT_EQ (page->synthInput, -1);
    EXPECT_EQ (page->output, -1);
    EXPECT_EQ (page->controllerInput, -1);
    EXPECT_FALSE (page->synthInputOpen || page->controllerInputOpen || page->outputOpen);
    // Tries a position below the list, the first one past a list of three names and one far
    // beyond. Each has to give an empty name and not a read outside the list.
    for (int position : { -1, 3, 1000 })
        EXPECT_TRUE (MIDI_Setup::nameAt (page->inputNames, position).isEmpty()) << position;
}

TEST_F (SetupPage, APressInsideAPortBoxOpensItsList)
{
    // The page puts "NONE" in front of what it is given, so two inputs make a menu of three
    // entries and one output a menu of two.
    page->SetPortNames ({ "ZEZ2 Out", "Keyboard" }, { "ZEZ2 In" });

    struct Case
    {
        int x, y;
        int menuItems;
    };   // 0: no menu
    // Each port box is 290 by 24 pixels from x 40, at y 70, 120 and 170, and its edges do not
    // count. So x 41 and 329 hit while 40 and 330 miss, and in the first box y 71 and 93 hit while
    // 70 and 94 miss.
    const Case cases[] = {
        // clang-format off
        { 41, 71, 3 }, { 329, 93, 3 }, { 200, 80, 3 },      // synthesizer input
        { 41, 121, 2 }, { 329, 143, 2 },                    // output
        { 41, 171, 3 }, { 329, 193, 3 },                    // controller input
        { 40, 80, 0 }, { 330, 80, 0 }, { 100, 70, 0 }, { 100, 94, 0 },   // edges belong to no box
        { 100, 120, 0 }, { 100, 144, 0 }, { 100, 170, 0 }, { 100, 194, 0 },
        { 100, 100, 0 }, { 500, 80, 0 }, { 20, 30, 0 },
        // clang-format on
    };
    for (const auto& c : cases)
    {
        // A press that opens no menu never calls the chooser, so the entries of the case before
        // would still be here and be counted again.
        menuItems.clear();
        EXPECT_EQ (pressPage (c.x, c.y, 0), c.menuItems > 0 ? 1 : 0) << c.x << ", " << c.y;
        EXPECT_EQ ((int) menuItems.size(), c.menuItems) << c.x << ", " << c.y;
    }
    EXPECT_TRUE (take().empty());   // dismissing tells nothing

    pressPage (100, 80, 0);
    ASSERT_EQ (menuItems.size(), 3u);
    // A menu id is the list position plus 1, because a pop-up menu returns 0 when it is dismissed.
    // "ZEZ2 Out" at position 1 therefore has id 2.
    const std::pair<int, const char*> inputs[] = { { 1, "NONE" }, { 2, "ZEZ2 Out" }, { 3, "Keyboard" } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (menuItems[i].id, inputs[i].first);
        EXPECT_EQ (menuItems[i].text, inputs[i].second);
        EXPECT_TRUE (menuItems[i].enabled);
    }
    pressPage (100, 130, 0);
    ASSERT_EQ (menuItems.size(), 2u);
    EXPECT_EQ (menuItems[1].text, "ZEZ2 In");
}

TEST_F (SetupPage, AChosenPortIsKeptAndToldWithItsListPosition)
{
    page->SetPortNames ({ "ZEZ2 Out", "Keyboard" }, { "ZEZ2 In" });
    // All three start on a real port. The first output case then picks the port already chosen,
    // which shows that the owner is told even when the position does not change.
    page->synthInput = page->controllerInput = page->output = 1;

    struct Case
    {
        int y;
        int answer;
        int code;
        // A pointer to member lets one loop check whichever of the three positions the case is
        // about.
        int MIDI_Setup::* position;
        int expected;
    };
    // The height picks the box and the answer picks the entry. Answer 3 at y 80 is list position
    // 2, told to the owner as code 300 with value 2.
    const Case cases[] = {
        { 80, 3, 300, &MIDI_Setup::synthInput, 2 },
        { 80, 1, 300, &MIDI_Setup::synthInput, 0 },         // "NONE" closes the port
        { 180, 3, 301, &MIDI_Setup::controllerInput, 2 },
        { 180, 2, 301, &MIDI_Setup::controllerInput, 1 },   // the synthesizer's own port: the owner decides
        { 130, 2, 302, &MIDI_Setup::output, 1 },
        { 130, 1, 302, &MIDI_Setup::output, 0 },
    };
    for (const auto& c : cases)
    {
        pressPage (100, c.y, c.answer);
        EXPECT_EQ ((*page).*c.position, c.expected) << c.code << " " << c.answer;
        EXPECT_EQ (take(), (Told { { c.code, c.expected } }));
    }

    // Dismissed, or an answer naming no entry: the position stays, nothing is told.
    for (int answer : { 0, 3, -4, 99 })
    {
        // The output list has two entries with ids 1 and 2, so 3 is the first answer past its end.
        // The position stays at 0, where the last case of the table left it.
        pressPage (100, 130, answer);
        EXPECT_EQ (page->output, 0) << answer;
    }
    EXPECT_TRUE (take().empty());

    // A list of "NONE" alone opens no menu.
    page->SetPortNames ({}, {});
    // Answer 1 would be a valid choice if a menu opened, so the count of 0 shows that the page did
    // not ask at all.
    EXPECT_EQ (pressPage (100, 80, 1), 0);
    EXPECT_EQ (pressPage (100, 130, 1), 0);
    EXPECT_TRUE (take().empty());
}

TEST_F (SetupPage, SwitchesAndButtonsTellTheirCodes)
{
    struct Case
    {
        std::unique_ptr<Check_But> MIDI_Setup::* box;
        int code;
    };
    const Case cases[] = {
        // clang-format off
        { &MIDI_Setup::thruHostToOutBox, 202 }, { &MIDI_Setup::clockBox, 206 }, { &MIDI_Setup::monitorBox, 207 },
        { &MIDI_Setup::thruInToHostBox, 210 }, { &MIDI_Setup::pcAutomationBox, 212 },
        // clang-format on
    };
    for (const auto& c : cases)
    {
        // The member pointer yields the unique_ptr, and the outer star the switch it owns.
        auto& box = *((*page).*c.box);
        // The first click ticks the switch and the second unticks it. The value told is the new
        // state, so 1 is followed by 0.
        click (box);
        click (box);
        EXPECT_EQ (take(), (Told { { c.code, 1 }, { c.code, 0 } }));

        // Shown ticked from outside, the next click unticks it.
        box.SetValue (true);
        click (box);
        EXPECT_EQ (take(), (Told { { c.code, 0 } }));
    }

    click (*page->scanButton);
    click (*page->okButton);
    // The buttons have no state, so their value is 0. What the owner hears are the page's codes
    // 211 and 203, not the buttons' own ids 999 and 1111.
    EXPECT_EQ (take(), (Told { { 211, 0 }, { 203, 0 } }));
}

TEST_F (SetupPage, EveryListenerIsToldOnceLastAddedFirst)
{
    Owner second { told, 2 };
    page->addListener (&second);
    // Adding a listener again must neither tell it twice nor move it forward. The second owner is
    // still told first below, although this call came later.
    page->addListener (&owner);
    // A null listener has to be dropped here, or the next round of telling would call through it.
    page->addListener (nullptr);

    click (*page->clockBox);
    EXPECT_EQ (told, (Told { { 2206, 1 }, { 1206, 1 } }));
    told.clear();

    // An owner that closes the page on OK: the page is gone and nothing after
    // it is touched, the listener before it included.
    second.closeOn = MIDI_Setup::okCode;
    second.page = &page;
    // Sent directly and not with click(), because the button is destroyed during the call. click()
    // would go on to use it afterwards.
    page->okButton->sendSynchronousChangeMessage();
    EXPECT_EQ (page, nullptr);
    EXPECT_EQ (told, (Told { { 2203, 0 } }));
}

TEST_F (SetupPage, ShowsTheClockModeWithoutSendingIt)
{
    // Modes 0 to 4 have names. Any other number, negative ones included, becomes its own digits,
    // so an unexpected mode can still be read on the page.
    const std::pair<int, const char*> names[] = { { 0, "OFF" }, { 1, "OUT MASTER" }, { 2, "SLAVE" }, { 3, "SLAVE THRU" }, { 4, "SLAVE No S/S" }, { 5, "5" }, { -1, "-1" }, { 300, "300" } };
    for (auto [mode, text] : names)
        EXPECT_EQ (MIDI_Setup::ClockSet (mode), text);

    page->SetCLKsel (2);
    EXPECT_EQ (page->clockSelector->valueText, "SLAVE");
    EXPECT_EQ (page->clockSelector->getStoredValue(), 2);

    // A mode beyond the range keeps its own number as text; the value is cut.
    page->SetCLKsel (9);
    EXPECT_EQ (page->clockSelector->valueText, "9");
    EXPECT_EQ (page->clockSelector->getStoredValue(), 4);

    EXPECT_TRUE (link.sentBytes().empty());
    EXPECT_TRUE (take().empty());
}

TEST_F (SetupPage, DrawsTheBoxHeadingsPortsAndCaptions)
{
    page->SetPortNames ({ "ZEZ2 Out", "Keyboard" }, { "ZEZ2 In" });
    // The three ports cover three cases: an open port with a name, a position past the end of the
    // list, and the "NONE" entry.
    page->synthInput = 1;
    page->synthInputOpen = true;
    page->output = 7;            // beyond the list: no name
    page->controllerInput = 0;
    page->setMidPos (1000, 870);

    RecordingGraphics rec;
    rec.paint (*page);

    // The order matters as well: the see-through shade over the whole page comes first and the box
    // is laid on top of it. Drawn the other way round, the shade would darken the box.
    ASSERT_GE (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1000, 870));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xAA000000));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0xDD15222A));
    EXPECT_EQ (rec.fills[1].bounds, juce::Rectangle<float> (20, 30, 740, 240));

    struct TextCase
    {
        const char* text;
        float x, y;
        juce::uint32 colour;
        float height;
    };
    // The y values are baselines. A heading's baseline is 6 pixels above its box, as 64 is to 70,
    // and a port name's is 16 below the box's top, as 86 is to 70.
    const TextCase texts[] = {
        { "MIDI In Port", 40, 64, 0xFFF3F3F3, 14 },
        { "MIDI Out Port", 40, 114, 0xFFF3F3F3, 14 },
        { "MIDI In Controller Port (Optional)", 40, 164, 0xFFF3F3F3, 14 },
        { "ZEZ2 Out", 44, 86, 0xFFFFFFFF, 14 },
        { "NONE", 44, 186, 0xFFFFFFFF, 14 },
    };
    for (const auto& t : texts)
    {
        const auto* run = rec.findText (t.text);
        ASSERT_NE (run, nullptr) << t.text;
        EXPECT_EQ (run->start, juce::Point<float> (t.x, t.y)) << t.text;
        EXPECT_EQ (run->colour(), juce::Colour (t.colour)) << t.text;
        EXPECT_EQ (run->font.getHeight(), t.height) << t.text;
    }
    // The output list does contain this name, but position 7 does not point to it, so it must not
    // be drawn.
    EXPECT_EQ (rec.findText ("ZEZ2 In"), nullptr);

    // The switches' captions are the page's, right of each box.
    for (const char* caption : { "Clock ON/OFF", "THRU: MIDI In Port -> Host", "THRU: Host -> MIDI Out Port",
                                 "THRU: Host -> Host Velrid Monitoring", "Control Program Change with Automation" })
    {
        const auto* run = rec.findText (caption);
        ASSERT_NE (run, nullptr) << caption;
        EXPECT_EQ (run->colour(), juce::Colour (0xFFFFFFFF));
    }
    EXPECT_GE (rec.findText ("Clock ON/OFF")->start.x, 70.0f);

    const auto* clockCaption = rec.findText ("MIDI Clock Select");
    ASSERT_NE (clockCaption, nullptr);
    EXPECT_EQ (clockCaption->font.getHeight(), 12.0f);
    // The caption is centred over the selector, which starts at x 170 and is 150 wide: 170 + 75 =
    // 245. The two checks below keep it just above the selector's top at 218, with half a pixel to
    // spare.
    EXPECT_NEAR (clockCaption->bounds.getCentreX(), 245.0f, 1.0f);
    EXPECT_GE (clockCaption->bounds.getY(), 198.0f);
    EXPECT_LE (clockCaption->bounds.getBottom(), 218.5f);

    // Each box, and its LED: lit red for the open synthesizer input only.
    const auto fillAt = [&] (juce::Rectangle<float> r) -> const RecordingGraphics::Fill* {
        for (const auto& f : rec.fills)
            if (f.bounds == r)
                return &f;
        return nullptr;
    };
    for (float y : { 70.0f, 120.0f, 170.0f })
    {
        const auto* box = fillAt ({ 40, y, 290, 24 });
        ASSERT_NE (box, nullptr) << y;
        EXPECT_EQ (box->colour(), juce::Colour (0xFF282626));

        // The LED is 8 pixels high in a box of 24, so an offset of 8 centres it. For the box at y
        // 70 it lies at y 78.
        const auto* led = fillAt ({ 310, y + 8, 10, 8 });
        ASSERT_NE (led, nullptr) << y;
        EXPECT_EQ (led->colour(), juce::Colour (y == 70.0f ? 0xFFFF0000 : 0xFF432D24)) << y;
    }
}
