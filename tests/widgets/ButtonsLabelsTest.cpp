// The image push buttons, the clickable label and the plain label: clicks,
// listener order, what they draw and when they repaint.
#include "widgets/KroBut.h"
#include "widgets/KroLabel.h"
#include "widgets/KvBut.h"
#include "widgets/SimpleLabel.h"

#include "support/RecordingGraphics.h"
#include "support/RepaintCounter.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;
    using namespace WidgetEvents;

    // Cleared to transparent. The drawing tests compare which image and which rectangles were
    // used, not pixels, so a blank picture of the right size is enough.
    juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

    // The JUCE initialiser is declared first, so it is up before the recorder and goes after it.
    // Widgets made as locals in a test body are gone before either.
    class Widgets : public ::testing::Test
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juce;
        RecordingGraphics rec;
    };

    // Logs me * 10000 + id into a vector that several listeners can share, so one number tells who
    // was called and for which button: listener 2 hearing button 730 logs 20730. The order of the
    // entries is the order of the calls. Ids must stay below 10000 to keep the two parts apart.
    struct ButtonLog : krobutListener
    {
        ButtonLog (std::vector<int>& order, int tag) : log (order), me (tag) {}
        void Action_Button (int id) override { log.push_back (me * 10000 + id); }
        std::vector<int>& log;
        int me;
    };

    // The label callback hands over the label rather than an id, so an entry pairs the listener's
    // tag with the label's address. That keeps two labels apart when they share one listener.
    struct LabelLog : kroLabelListener
    {
        LabelLog (std::vector<std::pair<int, KroLabel*>>& order, int tag) : log (order), me (tag) {}
        void Action_kroLabel (KroLabel* label) override { log.push_back ({ me, label }); }
        std::vector<std::pair<int, KroLabel*>>& log;
        int me;
    };
}

TEST_F (Widgets, KvButSendsOneChangeMessagePerReleaseInsideAfterAPress)
{
    KvBut button ("OK", 1111, 0);
    button.InitializeMe (10, 20, 50, 18, true);
    EXPECT_EQ (button.getBounds(), Rect (10, 20, 50, 18));
    ChangeRecorder changes (button, [&] { return button.buttonId; });

    press (button, 5, 5);
    EXPECT_TRUE (button.pressed);
    release (button, 25, 9);
    EXPECT_FALSE (button.pressed);
    EXPECT_EQ (changes.take(), std::vector<int> { 1111 });

    press (button, 5, 5);
    // x 51 lies past the 50-pixel width whether or not the edge itself counts as inside. The press
    // still ends, so pressed goes back to false, but no message is sent.
    release (button, 51, 9);
    EXPECT_FALSE (button.pressed);
    EXPECT_TRUE (changes.take().empty());

    // A release with no press before it (the press began elsewhere).
    release (button, 25, 9);
    EXPECT_TRUE (changes.take().empty());

    // Only the position changes; the 50 by 18 given to InitializeMe stays.
    button.MoveMe (3, 4);
    EXPECT_EQ (button.getBounds(), Rect (3, 4, 50, 18));
}

// A button of 60 by 18 takes releases from 0 to 60 across and 0 to 18 down. That is one pixel more
// each way than juce::Rectangle::contains, which leaves out the right and bottom edges; with that
// test in the widget the second, third and fourth cases would fail.
TEST_F (Widgets, KroButCountsItsEdgesAsInside)
{
    struct Case
    {
        int x, y;
        bool clicks;
    };
    const Case cases[] = {
        // clang-format off
        { 0, 0, true }, { 60, 18, true }, { 60, 0, true }, { 0, 18, true }, { 30, 9, true },
        { 61, 9, false }, { 30, 19, false }, { -1, 9, false }, { 30, -1, false },
        // clang-format on
    };

    KroBut button ("EDIT", 73, 0);
    button.InitializeMe (68, 142, 60, 18, true);
    std::vector<int> log;
    ButtonLog listener (log, 1);
    button.addListener (&listener);

    for (const auto& c : cases)
    {
        log.clear();
        // The press is at the same inside point each time, so the release point alone decides.
        // 10073 is listener 1 and button 73.
        press (button, 10, 10);
        release (button, c.x, c.y);
        EXPECT_EQ (log, c.clicks ? std::vector<int> { 10073 } : std::vector<int> {}) << c.x << "," << c.y;
        EXPECT_FALSE (button.pressed);
    }
}

TEST_F (Widgets, KroButTellsTheLastRegisteredFirstAndEachListenerOnce)
{
    KroBut button ("Draw Mode", 730, 0);
    button.InitializeMe (720, 62, 100, 18, true);
    std::vector<int> log;
    ButtonLog a (log, 1), b (log, 2);
    button.addListener (&a);
    button.addListener (&b);
    // Adding a again neither makes it heard twice nor moves it: had it gone to the end of the
    // list, 10730 would come before 20730. The null listener must leave the walk unharmed.
    button.addListener (&a);
    button.addListener (nullptr);

    press (button, 1, 1);
    release (button, 1, 1);
    EXPECT_EQ (log, (std::vector<int> { 20730, 10730 }));
}

TEST_F (Widgets, KroButListenerMayDeleteTheButton)
{
    // A close button whose window goes with it: the listener told first
    // deletes the button, and the walk ends there.
    auto button = std::make_unique<KroBut> ("OK", 1111, 0);
    button->InitializeMe (0, 0, 60, 18, true);
    std::vector<int> log;
    // Tag 1 and id 1111 would log 11111, so a walk that went on after the deletion would show up
    // as a second entry.
    ButtonLog earlier (log, 1);

    struct Deleter : krobutListener
    {
        std::unique_ptr<KroBut>& owned;
        std::vector<int>& log;
        Deleter (std::unique_ptr<KroBut>& b, std::vector<int>& l) : owned (b), log (l) {}
        void Action_Button (int id) override
        {
            log.push_back (id);
            // Resets the test's own pointer through the reference, so the button is destroyed
            // while its mouseUp is still running. Once this listener returns, mouseUp must not
            // touch the button's members or its listener list again.
            owned.reset();
        }
    } deleter (button, log);

    button->addListener (&earlier);
    button->addListener (&deleter);
    press (*button, 1, 1);
    button->mouseUp (at (*button, 1, 1));
    EXPECT_EQ (button, nullptr);
    EXPECT_EQ (log, std::vector<int> { 1111 });
}

// The heights sit on both sides of each switch: up to 16 gives 0, 17 and 18 give 1, 19 and 20 give
// 2, and from 21 on it is 3. Heights far off, such as 10 and 40, take the nearest end.
TEST_F (Widgets, ImageButtonChoosesItsBackgroundByHeight)
{
    struct Case
    {
        int height, index;
    };
    for (auto c : { Case { 10, 0 }, Case { 16, 0 }, Case { 17, 1 }, Case { 18, 1 }, Case { 19, 2 },
                    Case { 20, 2 }, Case { 21, 3 }, Case { 22, 3 }, Case { 40, 3 } })
        EXPECT_EQ (KroImageButton::backgroundIndexFor (c.height), c.index) << c.height;
}

TEST_F (Widgets, ImageButtonsLoadTheEmbeddedBackgroundOfTheirHeight)
{
    struct Case
    {
        int height, imageHeight;
    };
    for (auto c : { Case { 14, 16 }, Case { 16, 16 }, Case { 17, 18 }, Case { 18, 18 }, Case { 20, 20 },
                    Case { 21, 22 }, Case { 24, 22 } })
    {
        KvBut kv ("BANK U1", 0, 0);
        KroBut kro ("SAVE", 3, 0);
        // With false as the last argument the bounds stay empty, but the background is still
        // chosen from the height passed in.
        kv.InitializeMe (0, 0, 60, c.height, false);
        kro.InitializeMe (0, 0, 60, c.height, false);
        EXPECT_EQ (kv.getBounds(), Rect());
        ASSERT_TRUE (kv.background.isValid()) << c.height;
        // A height with no picture of its own gets a neighbour's: 17 takes the 18-row picture and
        // 24 the 22-row one. The comparison after this one is between pixel-data pointers, so it
        // holds only when both classes share one loaded image, not for two equal copies.
        EXPECT_EQ (kv.background.getBounds(), Rect (0, 0, 100, c.imageHeight)) << c.height;
        // The two classes' backgrounds are the same pictures.
        EXPECT_EQ (kro.background.getPixelData(), kv.background.getPixelData()) << c.height;
    }

    // Drawn from the real picture: the left 48 pixels, then the right cap.
    KroBut button ("LOAD", 1, 0);
    button.InitializeMe (0, 0, 48, 16, true);
    rec.paint (button);
    ASSERT_EQ (rec.images.size(), 2u);
    // Just the top 8 rows of the 16-row picture are used, stretched to the full height of 16. The
    // right cap is the picture's last two columns, drawn at 48 - 2 = 46 over the end of the first
    // draw.
    EXPECT_EQ (rec.images[0].sourceIn (button.background), Rect (0, 0, 48, 8));
    EXPECT_EQ (rec.images[1].sourceIn (button.background), Rect (98, 0, 2, 8));
    EXPECT_EQ (rec.images[1].destInt(), Rect (46, 0, 2, 16));
}

TEST_F (Widgets, ImageButtonDrawsItsBackgroundBetweenCapsAndItsCaptionCentred)
{
    struct Draw
    {
        Rect source, dest;
    };
    struct Case
    {
        // w and h go to InitializeMe and boundsH to setSize afterwards, so the two heights can
        // differ. In the last case the y offset is (20 - 16) / 2 = 2.
        int w, h, boundsH;           // stored size and the component's own height
        int imageH;
        // Listed in drawing order, which matters because the caps lie over what was drawn before
        // them. Source heights are half of imageH: 8 of 16, 9 of 18, 11 of 22.
        std::vector<Draw> draws;
    };
    const Case cases[] = {
        // Narrower than the image: its left w pixels, then the right cap.
        { 48, 16, 16, 16, { { { 0, 0, 48, 8 }, { 0, 0, 48, 16 } }, { { 98, 0, 2, 8 }, { 46, 0, 2, 16 } } } },
        // Wide: the middle strip stretched over the whole width, then both caps.
        { 120, 18, 18, 18, { { { 2, 0, 10, 9 }, { 0, 0, 120, 18 } }, { { 0, 0, 2, 9 }, { 0, 0, 2, 18 } }, { { 98, 0, 2, 9 }, { 118, 0, 2, 18 } } } },
        // Exactly 100 wide counts as wide.
        { 100, 22, 22, 22, { { { 2, 0, 10, 11 }, { 0, 0, 100, 22 } }, { { 0, 0, 2, 11 }, { 0, 0, 2, 22 } }, { { 98, 0, 2, 11 }, { 98, 0, 2, 22 } } } },
        // A component taller than the stored height centres the image by the difference.
        { 50, 16, 20, 16, { { { 0, 0, 50, 8 }, { 0, 2, 50, 20 } }, { { 98, 0, 2, 8 }, { 48, 2, 2, 20 } } } },
    };

    for (const auto& c : cases)
    {
        KvBut button ("Cancel", 1113, 0);
        button.InitializeMe (0, 0, c.w, c.h, true);
        // The size and the picture are replaced after InitializeMe, since it sets the bounds and
        // loads a background itself and would undo both.
        button.setSize (c.w, c.boundsH);
        const auto image = blank (100, c.imageH);
        button.background = image;

        rec.clear();
        rec.paint (button);

        ASSERT_EQ (rec.images.size(), c.draws.size()) << c.w;
        for (size_t i = 0; i < c.draws.size(); ++i)
        {
            EXPECT_EQ (rec.images[i].sourceIn (image), c.draws[i].source) << c.w << " draw " << i;
            EXPECT_EQ (rec.images[i].destInt(), c.draws[i].dest) << c.w << " draw " << i;
            // JUCE draws an image with the opacity of the current colour, so opaque black here
            // means the picture is not faded.
            EXPECT_EQ (rec.images[i].colour(), juce::Colours::black);
        }
        EXPECT_TRUE (rec.fills.empty());
        ASSERT_EQ (rec.texts.size(), 1u);
        EXPECT_EQ (rec.texts[0].text, "Cancel");
        EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFF000000));
        EXPECT_FLOAT_EQ (rec.texts[0].font.getHeight(), 12.0f);
        EXPECT_NEAR (rec.texts[0].bounds.getCentreX(), c.w / 2.0f, 2.0f) << c.w;
    }
}

// Hover and press each lay a translucent black fill over the whole button, hover first, so the two
// shades add up. The white caption belongs to the press, not to the hover.
TEST_F (Widgets, ImageButtonShadesWhileHoveredAndPressed)
{
    KroBut button ("FILE", 6, 0);
    button.InitializeMe (0, 0, 48, 16, true);
    button.fontHeight = 11.0f;
    button.background = blank (100, 16);

    button.mouseEnter (at (button, 2, 2));
    press (button, 2, 2);
    rec.paint (button);

    ASSERT_EQ (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0x11000000));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0x22000000));
    for (const auto& f : rec.fills)
        EXPECT_EQ (f.bounds, juce::Rectangle<float> (0, 0, 48, 16));
    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_EQ (rec.texts[0].colour(), juce::Colours::white);
    EXPECT_FLOAT_EQ (rec.texts[0].font.getHeight(), 11.0f);

    // Released outside, still hovered: one shade, black text again.
    release (button, 100, 2);
    rec.clear();
    rec.paint (button);
    ASSERT_EQ (rec.fills.size(), 1u);
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0x11000000));
    EXPECT_EQ (rec.texts[0].colour(), juce::Colours::black);

    // The hover shade follows mouseEnter and mouseExit, not the position of the release, so it
    // takes this call to remove it.
    button.mouseExit (at (button, 100, 2));
    rec.clear();
    rec.paint (button);
    EXPECT_TRUE (rec.fills.empty());
}

// Entering and leaving cost one repaint each and a click inside costs two. A press released
// outside counts one in all, so a release that sends nothing asks for no repaint of its own.
TEST_F (Widgets, ImageButtonRepaintsOnHoverPressAndAClickOnly)
{
    KvBut button ("OK", 1111, 0);
    button.InitializeMe (0, 0, 50, 18, true);
    RepaintCounter repaints (button);

    button.mouseEnter (at (button, 1, 1));
    button.mouseExit (at (button, 1, 1));
    EXPECT_EQ (repaints.count(), 2);

    repaints.reset();
    press (button, 1, 1);
    release (button, 1, 1);
    EXPECT_EQ (repaints.count(), 2);

    repaints.reset();
    press (button, 1, 1);
    release (button, 90, 1);
    EXPECT_EQ (repaints.count(), 1);
}

TEST_F (Widgets, KroLabelRepaintsOnlyForANewText)
{
    KroLabel label;
    label.setBounds (0, 0, 70, 16);
    // Called before the counter is attached, so setting the first text is not counted.
    label.InitializeMe ("EDIT", "Arial", 12.0f, 0xFFFFFFFF, juce::Font::plain, juce::Justification::centred);
    RepaintCounter repaints (label);

    label.Caption ("EDIT");
    label.setText ("EDIT");
    EXPECT_EQ (repaints.count(), 0);

    label.Caption ("Channel: 1");
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_EQ (label.text, "Channel: 1");

    label.setText ("");
    EXPECT_EQ (repaints.count(), 2);
    EXPECT_TRUE (label.text.isEmpty());
}

// Style 0 draws the text alone, 1 adds a fill in the first colour and 2 also a border in the
// second. isOpaque has to follow the style: JUCE does not paint what lies behind an opaque
// component, so a label claiming to be opaque without filling its bounds would show leftovers.
TEST_F (Widgets, KroLabelDrawsItsStyleAndScalesItsFont)
{
    KroLabel label;
    label.setBounds (0, 0, 70, 16);
    label.InitializeMe ("LAYER A", "Arial", 12.0f, 0xFFFFFFFF, juce::Font::bold, juce::Justification::centred);
    EXPECT_FALSE (label.isOpaque());

    rec.paint (label);
    EXPECT_TRUE (rec.fills.empty());
    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_EQ (rec.texts[0].text, "LAYER A");
    EXPECT_TRUE (rec.texts[0].font.isBold());

    label.SetStyle (1, 0xFF282828, 0xFF575757);
    EXPECT_TRUE (label.isOpaque());
    rec.clear();
    rec.paint (label);
    // Exactly one fill: style 1 leaves its second colour, 0xFF575757, unused.
    ASSERT_EQ (rec.fills.size(), 1u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 70, 16));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF282828));

    label.SetStyle (2, 0xFF000000, 0xFF9F9F9F);
    // Set without another InitializeMe, so the scale has to be applied when painting: 12 * 1.5 =
    // 18.
    label.scale = 1.5f;
    rec.clear();
    rec.paint (label);
    ASSERT_GE (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF000000));
    juce::Rectangle<float> border;
    for (size_t i = 1; i < rec.fills.size(); ++i)
    {
        EXPECT_EQ (rec.fills[i].colour(), juce::Colour (0xFF9F9F9F));
        // The border may arrive as several strips. Their number is left open; their colour and the
        // union, which must reach the label's edges, are not.
        border = border.isEmpty() ? rec.fills[i].bounds : border.getUnion (rec.fills[i].bounds);
    }
    EXPECT_EQ (border, juce::Rectangle<float> (0, 0, 70, 16));
    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_FLOAT_EQ (rec.texts[0].font.getHeight(), 18.0f);
    // The text comes last, so neither the fill nor the border covers it.
    EXPECT_EQ (rec.ops.back().kind, RecordingGraphics::Op::Kind::text);

    label.SetStyle (0, 0, 0);
    EXPECT_FALSE (label.isOpaque());
}

// The callback comes with the press itself; no release follows here. Adding b twice still gets it
// told once, and a serves both labels, so the label pointer tells its two entries apart.
TEST_F (Widgets, KroLabelTellsItsListenersOfAPressLastRegisteredFirst)
{
    KroLabel mode, rate;
    std::vector<std::pair<int, KroLabel*>> log;
    LabelLog a (log, 1), b (log, 2);
    mode.addListener (&a);
    mode.addListener (&b);
    mode.addListener (&b);
    rate.addListener (&a);

    press (mode, 1, 1);
    press (rate, 1, 1);
    const std::vector<std::pair<int, KroLabel*>> expected { { 2, &mode }, { 1, &mode }, { 1, &rate } };
    EXPECT_EQ (log, expected);
}

TEST_F (Widgets, SimpleLabelShowsCountsAboveZeroOnly)
{
    SimpleLabel label (16.0f, 0xFF373535, 0xFFAAAAAA, juce::Font::bold, juce::Justification::left);
    EXPECT_EQ (label.getBounds(), Rect (0, 0, 100, 20));
    RepaintCounter repaints (label);

    struct Case
    {
        int n;
        const char* text;
    };
    // Zero and negative counts give an empty text. The smallest int is among them because negating
    // it would overflow.
    for (auto c : { Case { 0, "" }, Case { -3, "" }, Case { 12, "12" }, Case { 1, "1" },
                    Case { std::numeric_limits<int>::min(), "" } })
    {
        repaints.reset();
        label.set_CaptionCN (c.n);
        // One repaint per call even when the text stays the same, as from 0 to -3, unlike
        // KroLabel.
        EXPECT_EQ (repaints.count(), 1) << c.n;
        EXPECT_EQ (label.text, c.text) << c.n;

        rec.clear();
        rec.paint (label);
        ASSERT_EQ (rec.fills.size(), 1u) << c.n;
        EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF373535));
        EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 100, 20));
        EXPECT_EQ (rec.joinedText(), c.text) << c.n;
        // An empty caption may record no text at all, so colour, font and position are checked
        // only when there is one.
        if (! rec.texts.empty())
        {
            EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFAAAAAA));
            EXPECT_TRUE (rec.texts[0].font.isBold());
            EXPECT_LT (rec.texts[0].bounds.getX(), 3.0f);   // left-justified
        }
    }
}

TEST_F (Widgets, SimpleLabelCutsALongTextWithAnEllipsisWithinItsFirstTwentyPixels)
{
    SimpleLabel label (16.0f, 0xFF373535, 0xFFAAAAAA, juce::Font::plain, juce::Justification::centredLeft);
    // Too narrow for the whole text at 16 pixels and twice as high as the 20 pixels it is laid out
    // in, so both the cut and the centring show.
    label.setSize (60, 40);
    label.setText ("Size: 1234567890");
    rec.paint (label);

    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_TRUE (rec.texts[0].text.startsWith ("Size"));
    // Three dots and the single ellipsis character are both accepted.
    EXPECT_TRUE (rec.texts[0].text.endsWith ("...") || rec.texts[0].text.endsWith (juce::String::charToString (0x2026)))
        << rec.texts[0].text;
    EXPECT_LE (rec.texts[0].bounds.getRight(), 61.0f);
    // Vertically centred in the first 20 pixels, not in the 40-pixel label.
    EXPECT_LT (rec.texts[0].bounds.getBottom(), 21.0f);
}
