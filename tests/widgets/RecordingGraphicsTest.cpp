/*
 * Checks the recorder that widget tests draw into: JUCE drawing calls reach it through a
 * juce::Graphics and come back as lists of images, fills and texts, with ops keeping the order
 * across them. Positions are expected in the recorder's own coordinates, with origin shifts and
 * child offsets already added. The calls come either from a Graphics made by hand or from a
 * component passed to paint or paintWithChildren.
 */
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
    // Lets a test supply its painting as a lambda. onPaint has to be set before the component is
    // painted, since calling an empty std::function throws.
    struct Painter : juce::Component
    {
        std::function<void (juce::Graphics&)> onPaint;
        void paint (juce::Graphics& g) override { onPaint (g); }
    };
} // namespace

TEST (RecordingGraphics, ImageSourceAreaAndDestinationSurviveOriginAndState)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Image strip (juce::Image::ARGB, 560, 56, true);
    // Same size and just as blank as strip, so isFrom has to tell them apart by identity.
    juce::Image other (juce::Image::ARGB, 560, 56, true);

    RecordingGraphics rec ({ 0, 0, 200, 100 });
    {
        juce::Graphics g (rec);
        // Destination comes first, then source: 56 x 56 pixels at 6, 6, taken from x 419 of the
        // strip.
        g.drawImage (strip, 6, 6, 56, 56, 419, 0, 56, 56);
        g.saveState();
        g.setOrigin (10, 20);
        g.setOpacity (0.5f);
        g.drawImageAt (strip, 1, 2);
        g.restoreState();
        g.drawImage (strip, 0, 0, 28, 28, 0, 0, 56, 56); // scaled down
    }

    ASSERT_EQ (rec.images.size(), 3u);
    EXPECT_EQ (rec.images[0].sourceIn (strip), juce::Rectangle<int> (419, 0, 56, 56));
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (6, 6, 56, 56));
    EXPECT_FALSE (rec.images[0].isFrom (other));

    EXPECT_EQ (rec.images[1].sourceIn (strip), strip.getBounds());
    // The shifted origin is added in: 10 + 1 and 20 + 2.
    EXPECT_EQ (rec.images[1].destInt(), juce::Rectangle<int> (11, 22, 560, 56));
    EXPECT_FLOAT_EQ (rec.images[1].opacity, 0.5f);

    EXPECT_EQ (rec.images[2].sourceIn (strip), juce::Rectangle<int> (0, 0, 56, 56));
    EXPECT_EQ (rec.images[2].destInt(), juce::Rectangle<int> (0, 0, 28, 28));
    // restoreState has undone the half opacity along with the origin.
    EXPECT_FLOAT_EQ (rec.images[2].opacity, 1.0f);
    EXPECT_EQ (rec.saveCount, rec.restoreCount);
    EXPECT_EQ (rec.depth(), 0);
}

TEST (RecordingGraphics, FillsCarryColourAndClipAndTextIsJoinedFromGlyphs)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Painter p;
    p.setBounds (0, 0, 120, 18);
    p.onPaint = [] (juce::Graphics& g) {
        g.fillAll (juce::Colours::darkgrey);
        g.setColour (juce::Colours::red);
        g.reduceClipRegion (2, 2, 50, 10);
        g.fillEllipse (4.0f, 4.0f, 8.0f, 8.0f);
        g.setColour (juce::Colours::white);
        g.setFont (13.0f);
        // The clip set for the ellipse still ends at x 52, yet the run is expected whole and
        // centred in the 120 wide box: texts are recorded uncut.
        g.drawText ("OSC 1 Freq", 0, 0, 120, 18, juce::Justification::centred, false);
    };

    RecordingGraphics rec (p.getLocalBounds());
    rec.paint (p);

    ASSERT_EQ (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 120, 18));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colours::darkgrey);
    EXPECT_EQ (rec.fills[1].shape, RecordingGraphics::Fill::Shape::path);
    EXPECT_EQ (rec.fills[1].bounds, juce::Rectangle<float> (4, 4, 8, 8));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colours::red);
    EXPECT_EQ (rec.fills[1].clip, juce::Rectangle<int> (2, 2, 50, 10));

    ASSERT_EQ (rec.texts.size(), 1u);
    const auto& run = rec.texts[0];
    EXPECT_EQ (run.text, "OSC 1 Freq");
    EXPECT_FLOAT_EQ (run.font.getHeight(), 13.0f);
    EXPECT_EQ (run.colour(), juce::Colours::white);
    // Centred: as much room on the left as on the right.
    EXPECT_NEAR (run.bounds.getX(), 120.0f - run.bounds.getRight(), 2.0f);
    EXPECT_EQ (rec.joinedText(), "OSC 1 Freq");
    EXPECT_EQ (rec.findText (" OSC  1 Freq "), &run);   // whitespace is drawn as no glyph

    // Two fills and one text, in drawing order.
    ASSERT_EQ (rec.ops.size(), 3u);
    EXPECT_EQ (rec.ops[2].kind, RecordingGraphics::Op::Kind::text);
}

TEST (RecordingGraphics, TwoTextsOnOneLineStayApartAndChildrenPaintAtTheirPlace)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Painter parent, child;
    parent.setBounds (0, 0, 200, 40);
    child.setBounds (100, 10, 50, 20);
    parent.addAndMakeVisible (child);
    parent.onPaint = [] (juce::Graphics& g) {
        g.setFont (12.0f);
        g.drawText ("A", 0, 0, 20, 20, juce::Justification::left, false);
        g.drawText ("B", 60, 0, 20, 20, juce::Justification::left, false);
    };
    child.onPaint = [] (juce::Graphics& g) { g.fillRect (0, 0, 5, 5); };

    RecordingGraphics rec (parent.getLocalBounds());
    rec.paintWithChildren (parent);

    ASSERT_EQ (rec.texts.size(), 2u);
    EXPECT_EQ (rec.texts[0].text, "A");
    EXPECT_EQ (rec.texts[1].text, "B");
    EXPECT_NE (rec.findText ("B"), nullptr);
    // The gap between the two boxes parts the runs, so neither of them reads "AB".
    EXPECT_EQ (rec.findText ("AB"), nullptr);
    ASSERT_EQ (rec.fills.size(), 1u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (100, 10, 5, 5));
    // The child's clip is its own area moved to 100, 10, and the fill at its 0, 0 lands there too.
    EXPECT_EQ (rec.fills[0].clip, juce::Rectangle<int> (100, 10, 50, 20));
}
