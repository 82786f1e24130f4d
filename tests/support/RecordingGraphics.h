#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <optional>
#include <vector>

// A graphics context that draws nothing and keeps a list of what a paint asked
// for, so a painter test can assert on images, fills and texts headless.
//
//     RecordingGraphics rec (button.getLocalBounds());
//     rec.paint (button);                           // or: juce::Graphics g (rec); ...
//     ASSERT_EQ (rec.images.size(), 1u);
//     EXPECT_EQ (rec.images[0].sourceIn (strip), juce::Rectangle<int> (419, 0, 56, 56));
//     EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (6, 6, 56, 56));
//     EXPECT_EQ (rec.joinedText(), "OSC 1");
//
// Every position is in the coordinates of the Graphics as it was when the
// recorder was made: origins and transforms set during the paint are applied,
// so a child painted through paintEntireComponent lands where the user sees it.
// Text is recovered from the glyphs JUCE draws: consecutive glyphs of one font
// on one baseline join into one run, with a space wherever the gap between two
// glyphs is as wide as half a space (JUCE draws no glyph for whitespace).
class RecordingGraphics : public juce::LowLevelGraphicsContext
{
public:
    // What every recorded operation shares: the brush and the clip it met.
    struct Paint
    {
        juce::FillType fill;
        float opacity = 1.0f;          // setOpacity times any transparency layers
        juce::Rectangle<int> clip;     // bounds of the clip at the time

        // The solid colour with the opacity applied (transparent black for gradients).
        juce::Colour colour() const { return fill.colour.withMultipliedAlpha (opacity); }
    };

    struct ImageDraw : Paint
    {
        juce::Image image;              // what reached the context (a sub-image for a source rectangle)
        juce::AffineTransform transform; // image space to recorder space
        juce::Rectangle<float> dest;    // the image's bounds under the transform

        juce::Rectangle<int> destInt() const { return dest.toNearestInt(); }

        // Where in `parent` the drawn pixels come from: the whole image when it
        // is `parent` itself, the source rectangle when it is a sub-image of it
        // (Graphics::drawImage with a source area), nothing otherwise.
        std::optional<juce::Rectangle<int>> sourceIn (const juce::Image& parent) const;
        bool isFrom (const juce::Image& parent) const { return sourceIn (parent).has_value(); }
    };

    struct Fill : Paint
    {
        enum class Shape
        {
            rect,
            path,
            line
        };
        Shape shape = Shape::rect;
        juce::Rectangle<float> bounds;  // the rectangle, the path's or the line's bounds
        juce::Path path;                // for Shape::path, already in recorder space
        juce::Line<float> line;         // for Shape::line (a one-pixel drawLine)
    };

    struct TextRun : Paint
    {
        juce::String text;
        juce::Font font;                // font of the glyphs (its height is the drawn height)
        juce::Point<float> start;       // baseline start of the first glyph
        juce::Rectangle<float> bounds;  // from the first glyph's start to the last's advance, one font height tall
        int glyphs = 0;
    };

    // One entry per operation in the order they came, to check what lies on top.
    struct Op
    {
        enum class Kind
        {
            image,
            fill,
            text
        };
        Kind kind;
        size_t index;                   // into images, fills or texts
    };

    explicit RecordingGraphics (juce::Rectangle<int> area = { 0, 0, 4096, 4096 });

    // Paints the component alone (its paint) or with its children and their
    // transforms, as JUCE does for a snapshot, clipped to the component's
    // bounds; the state is back to the recorder's own afterwards.
    void paint (juce::Component& c);
    void paintWithChildren (juce::Component& c);

    void clear();

    std::vector<ImageDraw> images;
    std::vector<Fill> fills;
    std::vector<TextRun> texts;
    std::vector<Op> ops;

    // All text runs' strings in drawing order, joined with single spaces.
    juce::String joinedText() const;
    // The first run whose text is `s` as drawn (whitespace at the ends
    // dropped, each inner run of it one space), or null.
    const TextRun* findText (const juce::String& s) const;

    int saveCount = 0, restoreCount = 0; // to check that a paint leaves the state balanced
    int depth() const { return (int) stack.size() - 1; }

    //==============================================================================
    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() override;

    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override;
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;

    void setFill (const juce::FillType&) override;
    void setOpacity (float) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;

    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

private:
    struct State
    {
        juce::AffineTransform transform;   // local to recorder space
        juce::RectangleList<int> clip;     // in recorder space
        juce::FillType fill { juce::Colours::black };
        float opacity = 1.0f;
        float layerOpacity = 1.0f;
        juce::Font font;
        bool isLayer = false;
    };

    State& top() { return stack.back(); }
    const State& top() const { return stack.back(); }
    void paintClipped (juce::Component& c, bool withChildren);
    Paint currentPaint() const;
    void addFill (Fill f);
    juce::Rectangle<int> toRecorder (juce::Rectangle<int> local) const;

    // What JUCE drew a glyph number for, found by asking the typeface for the
    // glyphs of the characters a panel can show; advance is per unit of height.
    struct GlyphChar
    {
        juce::juce_wchar character = '?';
        float advance = 0.0f;
    };
    struct TypefaceGlyphs
    {
        juce::Typeface::Ptr typeface;
        std::map<int, GlyphChar> glyphs;
    };
    GlyphChar charForGlyph (const juce::Font& font, int glyph);

    std::vector<State> stack;
    std::vector<TypefaceGlyphs> typefaces;
    bool lastOpWasGlyph = false;
    float lastGlyphEnd = 0.0f;
};
