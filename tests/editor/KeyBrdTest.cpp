// The keyboard panel: its children and their layout, its scale policy, the
// drag by its top strip with the owner hearing of it, and what it paints.
#include "editor/KeyBrd.h"
#include "editor/KeyboardFixture.h"
#include "widgets/KeyPlayClass.h"
#include "editor/OctaveKeyClass.h"
#include "editor/PianoPad.h"
#include "editor/VelIndClass.h"
#include "editor/WheelCnt.h"

#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Both owners write into one log held by reference, so the order of calls between owners can
    // be checked as well as their content. The vector must outlive each owner that refers to it.
    struct RecordingOwner : public KeyBrdListener
    {
        RecordingOwner (std::vector<juce::String>& l, juce::String n) : log (l), name (std::move (n)) {}
        void KeyBrd_mouseUp() override { log.push_back (name + " up"); }
        void KeyBrd_mouseDrag (int x, int top) override { log.push_back (name + " drag " + juce::String (x) + " " + juce::String (top)); }
        std::vector<juce::String>& log;
        juce::String name;
    };

    // The link in the KeyboardLink base is built before the panel and destroyed after it, so the
    // controller state outlives the view that was given it. Declaring parent before keyboard means
    // the panel goes first and detaches itself from a parent that still exists.
    class Keyboard : public KeyboardLink
    {
    protected:
        Keyboard()
        {
            parent.setBounds (0, 0, 1200, 1000);
            parent.addAndMakeVisible (keyboard);
        }

        juce::Component parent;
        KeyBrd keyboard { state() };
    };
}

TEST_F (Keyboard, BuildsItsChildrenFromTheControllerState)
{
    EXPECT_EQ (keyboard.caption, "OFF-LINE");
    EXPECT_EQ (keyboard.velocityFader().getValue(), 100);
    // The controller state starts at keyboardOctave 2, and 2 x 12 gives note 24 as the lowest key
    // of the window.
    EXPECT_EQ (keyboard.octaveStrip().value, 24);
    EXPECT_EQ (keyboard.octaveStrip().keyCount, 65);
    EXPECT_EQ (keyboard.pitchWheel().getValue(), 64);
    EXPECT_TRUE (keyboard.pitchWheel().pitchBend);
    EXPECT_EQ (keyboard.modulationWheel().getValue(), 0);
    EXPECT_FALSE (keyboard.modulationWheel().pitchBend);
    EXPECT_EQ (keyboard.keyPlayer().getBounds(), Rect (400, 4, 200, 12));
    EXPECT_EQ (keyboard.keyPlayer().fontHeight, 10.0f);
    EXPECT_EQ (keyboard.keyPlayer().backgroundColour, 0x000A0A0Au);
    EXPECT_TRUE (keyboard.keyPlayer().getWantsKeyboardFocus());
    EXPECT_EQ (keyboard.getNumChildComponents(), 6);
    EXPECT_TRUE (synth().empty());   // building plays nothing
}

// The arguments are scale, x, top, width and height. The top is taken as it is, while x, width and
// height are multiplied by a scale.
TEST_F (Keyboard, ScaleMeTakesScalesUpToOneAndLaysOutTheChildren)
{
    keyboard.ScaleMe (0.5f, 0, 696, 1000, 172);
    EXPECT_EQ (keyboard.getScale(), 0.5f);
    EXPECT_EQ (keyboard.getBounds(), Rect (0, 696, 500, 86));
    // The octave strip has its own factor of 0.7 on top of the panel's scale. At 0.5 that makes
    // 0.35, so a width of 269 becomes 94.15 and is cut to 94; at 1.0 the same width gives 188.
    EXPECT_EQ (keyboard.octaveStrip().getBounds(), Rect (19, 12, 94, 5));   // at 0.35
    EXPECT_EQ (keyboard.pitchWheel().getBounds(), Rect (55, 22, 15, 56));
    EXPECT_EQ (keyboard.velocityFader().getBounds(), Rect (17, 19, 35, 60));
    EXPECT_EQ (keyboard.pianoPad().getBounds(), Rect (116, 10, 456, 75));

    keyboard.ScaleMe (1.4f, 10, 600, 1000, 172);   // too large: the old scale stays
    EXPECT_EQ (keyboard.getScale(), 0.5f);
    // The width alone follows the refused argument: 1000 x 1.4 = 1400. The left edge (10 x 0.5 =
    // 5) and the height (172 x 0.5 = 86) use the scale that was kept.
    EXPECT_EQ (keyboard.getBounds(), Rect (5, 600, 1400, 86));
    EXPECT_EQ (keyboard.pitchWheel().getBounds(), Rect (55, 22, 15, 56));

    keyboard.ScaleMe (0.0f, 0, 600, 1000, 172);    // a damaged stored scale is refused
    EXPECT_EQ (keyboard.getScale(), 0.5f);
    keyboard.ScaleMe (-1.0f, 0, 600, 1000, 172);
    EXPECT_EQ (keyboard.getScale(), 0.5f);
    // The width is again taken from the argument, and a component's width cannot go below 0, so
    // 1000 x -1 ends as 0.
    EXPECT_EQ (keyboard.getWidth(), 0);

    keyboard.ScaleMe (1.0f, 0, 696, 1000, 172);
    EXPECT_EQ (keyboard.getBounds(), Rect (0, 696, 1000, 172));
    EXPECT_EQ (keyboard.octaveStrip().getBounds(), Rect (38, 25, 188, 11));
    EXPECT_EQ (keyboard.velocityFader().getBounds(), Rect (35, 38, 70, 120));
}

TEST_F (Keyboard, TopStripDragMovesThePanelBetweenTheTopBarAndItsLowestPlace)
{
    std::vector<juce::String> log;
    RecordingOwner first (log, "first"), second (log, "second");
    keyboard.addListener (&first);
    keyboard.addListener (&second);
    keyboard.addListener (&first);   // once only
    keyboard.ScaleMe (1.0f, 0, 500, 1000, 172);

    press (keyboard, 300, 10);
    EXPECT_TRUE (keyboard.isDragging());
    drag (keyboard, 300, 60);        // 50 down
    EXPECT_EQ (keyboard.getY(), 550);
    drag (keyboard, 300, 400);       // far down: stops at Piano_Top
    EXPECT_EQ (keyboard.getY(), 692);
    drag (keyboard, 300, -2000);     // far up: stops under the top bar
    EXPECT_EQ (keyboard.getY(), 28);
    release (keyboard, 300, 10);
    // Owners are called last added first, and adding "first" again neither moves it nor calls it
    // twice. The second number is the panel's top after clamping, so it matches getY at each step.
    EXPECT_EQ (log, (std::vector<juce::String> { "second drag 0 550", "first drag 0 550", "second drag 0 692",
                                                 "first drag 0 692", "second drag 0 28", "first drag 0 28",
                                                 "second up", "first up" }));

    log.clear();
    press (keyboard, 300, 10);
    // The panel is 1000 wide, so its last 60 units begin at 940 and 941 lies inside them. Once
    // ended, the drag does not resume when the pointer comes back to 300, and the release reports
    // no "up" either.
    drag (keyboard, 941, 30);        // into the right 60 units: the drag ends
    drag (keyboard, 300, 60);
    EXPECT_EQ (keyboard.getY(), 28);
    release (keyboard, 300, 60);
    EXPECT_TRUE (log.empty());

    // The strip is 20 high at scale 1, so 20 is the first row outside it.
    press (keyboard, 300, 20);       // below the strip: no drag
    EXPECT_FALSE (keyboard.isDragging());
    drag (keyboard, 300, 100);
    release (keyboard, 300, 100);
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (keyboard.getY(), 28);
}

TEST_F (Keyboard, DragLimitFollowsTheScale)
{
    keyboard.ScaleMe (0.5f, 0, 300, 1000, 172);
    press (keyboard, 100, 5);        // the strip is 10 high at this scale
    drag (keyboard, 100, 800);
    EXPECT_EQ (keyboard.getY(), 346);   // int(692 x 0.5)
    press (keyboard, 100, 11);
    EXPECT_FALSE (keyboard.isDragging());
}

TEST_F (Keyboard, DragLimitFollowsTheStoredEditorHeight)
{
    // The panel already exists when the height is stored, so this also shows that the limit is not
    // fixed at construction.
    state().monitorArea = { 0, 0, 1920, 1080 };
    state().setINI_int32Val (24, 600);   // the editor's stored height: Piano_Top is 592
    keyboard.ScaleMe (1.0f, 0, 300, 1000, 172);
    press (keyboard, 100, 5);
    drag (keyboard, 100, 800);
    EXPECT_EQ (keyboard.getY(), 592);
}

TEST_F (Keyboard, PaintsTheStripTheBevelsAndTheCaption)
{
    keyboard.ScaleMe (0.5f, 0, 696, 1000, 172);
    keyboard.caption = "DSI: PROPHET ZEZ2 ON-LINE";
    RecordingGraphics rec;
    rec.paint (keyboard);

    // The children's own pictures are not in this count, as each wheel would add one. The three
    // are the strip and one bevel per wheel, and the exact count guards the indexing below.
    ASSERT_EQ (rec.images.size(), 3u);
    EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, 500, 10));
    EXPECT_TRUE (rec.images[0].isFrom (keyboard.topImage));
    // The bevel starts one pixel left of and above the pitch wheel, which sits at 55, 22 at this
    // scale, and ends one pixel below it: 21 + 58 = 79 against 22 + 56 = 78.
    EXPECT_EQ (rec.images[1].destInt(), Rect (54, 21, 21, 58));
    EXPECT_EQ (rec.images[2].destInt(), Rect (84, 21, 21, 58));
    EXPECT_TRUE (rec.images[2].isFrom (keyboard.wheelBevelImage));
    ASSERT_FALSE (rec.fills.empty());
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF111214));

    ASSERT_FALSE (rec.texts.empty());
    EXPECT_EQ (rec.texts[0].colour(), juce::Colour (0xFFF0E5E5));
    EXPECT_FLOAT_EQ (rec.texts[0].font.getHeight(), 6.0f);
    EXPECT_GE (rec.texts[0].bounds.getX(), 10.0f);
}
