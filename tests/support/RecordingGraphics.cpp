/*
 * Turns the drawing calls of a paint into lists of images, fills and text runs. Calls that set
 * state change the top entry of a stack, and each drawing call combines its own geometry with that
 * entry's transform, brush and clip before it is stored. Every stored item also gets an entry in
 * ops, which holds its index in its own list. Glyphs arrive one at a time and are joined into runs
 * through lastOpWasGlyph and lastGlyphEnd, so any other drawing call has to reset that flag.
 */
#include "support/RecordingGraphics.h"

#include <cmath>

namespace
{
    bool isTranslationOnly (const juce::AffineTransform& t)
    {
        // Exact comparison is meant: a matrix that is off by the smallest amount takes the general
        // path, which still gives a valid enclosing rectangle.
        return t.mat00 == 1.0f && t.mat01 == 0.0f && t.mat10 == 0.0f && t.mat11 == 1.0f;
    }
} // namespace

std::optional<juce::Rectangle<int>> RecordingGraphics::ImageDraw::sourceIn (const juce::Image& parent) const
{
    if (! image.isValid() || ! parent.isValid())
        return std::nullopt;

    if (image.getPixelData() == parent.getPixelData())
        return parent.getBounds();

    // A sub-image reads its parent's pixels in place, so the distance between
    // the two first pixels gives the sub-image's position in the parent.
    const juce::Image::BitmapData sub (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData whole (parent, juce::Image::BitmapData::readOnly);

    // Images that share memory share their strides too. The test for a positive pixel stride also
    // protects the modulo and division below.
    if (sub.lineStride != whole.lineStride || sub.pixelStride != whole.pixelStride || whole.pixelStride <= 0)
        return std::nullopt;

    const auto offset = (std::ptrdiff_t) (sub.data - whole.data);

    // An image with pixels of its own normally starts outside the parent's memory and is turned
    // away here.
    if (offset < 0 || offset >= (std::ptrdiff_t) whole.lineStride * whole.height)
        return std::nullopt;

    // With 4 bytes a pixel and 400 a line, an offset of 840 leaves 40 within the line, so the area
    // starts at x = 40 / 4 = 10 and y = 840 / 400 = 2.
    const auto inLine = offset % whole.lineStride;

    if (inLine % whole.pixelStride != 0)
        return std::nullopt;

    const juce::Rectangle<int> area ((int) (inLine / whole.pixelStride), (int) (offset / whole.lineStride),
                                     image.getWidth(), image.getHeight());

    // The offset vouches for the first pixel alone; this makes sure that the width and height fit
    // as well.
    if (! parent.getBounds().contains (area))
        return std::nullopt;

    return area;
}

RecordingGraphics::RecordingGraphics (juce::Rectangle<int> area)
{
    State s;
    s.clip = juce::RectangleList<int> (area);
    stack.push_back (s);
}

void RecordingGraphics::paintClipped (juce::Component& c, bool withChildren)
{
    // As the framework does, the paint sees only the component's own bounds.
    const auto outer = stack.size();
    // The copy keeps the caller's transform and brush, while the narrower clip goes away with it.
    stack.push_back (top());
    top().clip.clipTo (toRecorder (c.getLocalBounds()));
    {
        juce::Graphics g (*this);
        if (withChildren)
            c.paintEntireComponent (g, true);
        else
            c.paint (g);
    }
    // Cutting back to the old size, instead of popping once, also drops states that the paint
    // saved and did not restore. The two counters still show such an imbalance.
    stack.resize (outer);
}

void RecordingGraphics::paint (juce::Component& c) { paintClipped (c, false); }
void RecordingGraphics::paintWithChildren (juce::Component& c) { paintClipped (c, true); }

void RecordingGraphics::clear()
{
    // The state stack and the glyph tables are kept, so a recorder can be cleared between paints
    // without losing its origin or clip.
    images.clear();
    fills.clear();
    texts.clear();
    ops.clear();
    saveCount = restoreCount = 0;
    lastOpWasGlyph = false;
}

juce::String RecordingGraphics::joinedText() const
{
    juce::StringArray parts;

    for (auto& t : texts)
        parts.add (t.text);

    return parts.joinIntoString (" ");
}

const RecordingGraphics::TextRun* RecordingGraphics::findText (const juce::String& s) const
{
    // No glyph is drawn for whitespace, so a run has none at its ends and one
    // space for each gap, however wide.
    auto drawnForm = [] (const juce::String& text) {
        auto words = juce::StringArray::fromTokens (text, " \t\r\n", {});
        words.removeEmptyStrings();
        return words.joinIntoString (" ");
    };

    const auto wanted = drawnForm (s);

    for (auto& t : texts)
        if (t.text == wanted)
            return &t;

    return nullptr;
}

//==============================================================================
void RecordingGraphics::setOrigin (juce::Point<int> o)
{
    addTransform (juce::AffineTransform::translation ((float) o.x, (float) o.y));
}

void RecordingGraphics::addTransform (const juce::AffineTransform& t)
{
    // The new transform acts first and the existing one after it. With an origin of (10, 0) and
    // then a scale of 2, local x = 1 becomes 1 * 2 + 10 = 12; the other order would give 22.
    top().transform = t.followedBy (top().transform);
}

float RecordingGraphics::getPhysicalPixelScaleFactor()
{
    // The determinant is the factor by which areas grow, so its root is the mean scale of a
    // length: a scale of 2 has determinant 4 and gives 2. The absolute value covers mirrored
    // transforms.
    return std::sqrt (std::abs (top().transform.getDeterminant()));
}

juce::Rectangle<int> RecordingGraphics::toRecorder (juce::Rectangle<int> local) const
{
    const auto& t = top().transform;

    // Rounding the shift keeps the size. A width of 10 moved by 0.4 stays 10, where the enclosing
    // rectangle used for other transforms would be 11 wide.
    if (isTranslationOnly (t))
        return local.translated ((int) std::lround (t.mat02), (int) std::lround (t.mat12));

    return local.toFloat().transformedBy (t).getSmallestIntegerContainer();
}

bool RecordingGraphics::clipToRectangle (const juce::Rectangle<int>& r)
{
    top().clip.clipTo (toRecorder (r));
    return ! top().clip.isEmpty();
}

bool RecordingGraphics::clipToRectangleList (const juce::RectangleList<int>& list)
{
    juce::RectangleList<int> mapped;

    for (auto& r : list)
        mapped.add (toRecorder (r));

    top().clip.clipTo (mapped);
    return ! top().clip.isEmpty();
}

void RecordingGraphics::excludeClipRectangle (const juce::Rectangle<int>& r)
{
    // Under a rotation or scale the excluded area is no rectangle; keeping the
    // clip a little too large is better than hiding what was drawn.
    if (isTranslationOnly (top().transform))
        top().clip.subtract (toRecorder (r));
}

void RecordingGraphics::clipToPath (const juce::Path& p, const juce::AffineTransform& t)
{
    // The clip is cut to the path's bounding box, not its outline, so it may be larger than the
    // true one.
    top().clip.clipTo (p.getBoundsTransformed (t.followedBy (top().transform)).getSmallestIntegerContainer());
}

void RecordingGraphics::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    // The alpha values are not read; the image's transformed bounds stand in for its shape.
    top().clip.clipTo (image.getBounds().toFloat().transformedBy (t.followedBy (top().transform)).getSmallestIntegerContainer());
}

bool RecordingGraphics::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return top().clip.intersectsRectangle (toRecorder (r));
}

juce::Rectangle<int> RecordingGraphics::getClipBounds() const
{
    const auto bounds = top().clip.getBounds();
    const auto& t = top().transform;

    // The clip is stored in recorder space and the caller expects local coordinates, so this
    // undoes toRecorder(), with the same rounding for a plain shift.
    if (isTranslationOnly (t))
        return bounds.translated (-(int) std::lround (t.mat02), -(int) std::lround (t.mat12));

    return bounds.toFloat().transformedBy (t.inverted()).getSmallestIntegerContainer();
}

bool RecordingGraphics::isClipEmpty() const
{
    return top().clip.isEmpty();
}

void RecordingGraphics::saveState()
{
    ++saveCount;
    auto copy = top();
    // A state saved inside a layer is not itself the layer. Without this, endTransparencyLayer()
    // could pop a state that belongs to restoreState(). The inherited layerOpacity stays in force.
    copy.isLayer = false;
    stack.push_back (copy);
}

void RecordingGraphics::restoreState()
{
    // Counted even when there is nothing left to pop, so a surplus restore shows up in the
    // numbers. The bottom state stays, as top() needs one.
    ++restoreCount;

    if (stack.size() > 1)
        stack.pop_back();
}

void RecordingGraphics::beginTransparencyLayer (float opacity)
{
    auto copy = top();
    copy.isLayer = true;
    // Nested layers multiply: a layer of 0.5 inside another of 0.5 draws at 0.25. Layers leave
    // saveCount and restoreCount alone.
    copy.layerOpacity *= opacity;
    stack.push_back (copy);
}

void RecordingGraphics::endTransparencyLayer()
{
    if (stack.size() > 1 && top().isLayer)
        stack.pop_back();
}

void RecordingGraphics::setFill (const juce::FillType& f)
{
    top().fill = f;
}

void RecordingGraphics::setOpacity (float o)
{
    top().opacity = o;
}

//==============================================================================
RecordingGraphics::Paint RecordingGraphics::currentPaint() const
{
    Paint p;
    p.fill = top().fill;
    p.opacity = top().opacity * top().layerOpacity;
    p.clip = top().clip.getBounds();
    return p;
}

void RecordingGraphics::addFill (Fill f)
{
    // Assigns just the shared Paint part; the shape and geometry that the caller filled in are
    // untouched.
    static_cast<Paint&> (f) = currentPaint();
    // The size before the push is the index that the new fill is about to get, so the op has to be
    // added first.
    ops.push_back ({ Op::Kind::fill, fills.size() });
    fills.push_back (std::move (f));
    lastOpWasGlyph = false;
}

void RecordingGraphics::fillRect (const juce::Rectangle<int>& r, bool)
{
    fillRect (r.toFloat());
}

void RecordingGraphics::fillRect (const juce::Rectangle<float>& r)
{
    Fill f;
    f.shape = Fill::Shape::rect;
    // Under a rotation this is the box around the turned rectangle, not the rectangle itself.
    f.bounds = r.transformedBy (top().transform);
    addFill (std::move (f));
}

void RecordingGraphics::fillRectList (const juce::RectangleList<float>& list)
{
    // Each rectangle becomes a fill and an op of its own, so a list of three adds three entries.
    for (auto& r : list)
        fillRect (r);
}

void RecordingGraphics::fillPath (const juce::Path& p, const juce::AffineTransform& t)
{
    Fill f;
    f.shape = Fill::Shape::path;
    f.path = p;
    // The path is stored already transformed, which is why its bounds can be taken from it
    // directly.
    f.path.applyTransform (t.followedBy (top().transform));
    f.bounds = f.path.getBounds();
    addFill (std::move (f));
}

void RecordingGraphics::drawLine (const juce::Line<float>& l)
{
    Fill f;
    f.shape = Fill::Shape::line;
    f.line = { l.getStart().transformedBy (top().transform), l.getEnd().transformedBy (top().transform) };
    // A line that ends up horizontal or vertical has bounds of zero height or width, which JUCE
    // treats as an empty rectangle.
    f.bounds = juce::Rectangle<float> (f.line.getStart(), f.line.getEnd());
    addFill (std::move (f));
}

void RecordingGraphics::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    ImageDraw d;
    static_cast<Paint&> (d) = currentPaint();
    // An Image is a counted handle to shared pixels, so the record keeps them alive, and
    // sourceIn() can still compare addresses after the paint.
    d.image = image;
    d.transform = t.followedBy (top().transform);
    d.dest = image.getBounds().toFloat().transformedBy (d.transform);
    ops.push_back ({ Op::Kind::image, images.size() });
    images.push_back (std::move (d));
    lastOpWasGlyph = false;
}

//==============================================================================
void RecordingGraphics::setFont (const juce::Font& f)
{
    top().font = f;
}

const juce::Font& RecordingGraphics::getFont()
{
    return top().font;
}

RecordingGraphics::GlyphChar RecordingGraphics::charForGlyph (const juce::Font& font, int glyph)
{
    auto typeface = font.getTypefacePtr();

    if (typeface == nullptr)
        return {};

    auto known = std::find_if (typefaces.begin(), typefaces.end(),
                               [&] (const TypefaceGlyphs& t) { return t.typeface == typeface; });

    // The table is built once per typeface and kept. Its counted pointer also keeps the typeface
    // alive, so the address compared above cannot pass to another one.
    if (known == typefaces.end())
    {
        TypefaceGlyphs table { typeface, {} };

        auto addRange = [&] (juce::juce_wchar first, juce::juce_wchar last) {
            for (auto c = first; c <= last; ++c)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

                // The first character that gives a glyph keeps it, so a font's
                // "missing" glyph does not turn every later character into it.
                if (glyphs.size() == 1 && offsets.size() == 2)
                    table.glyphs.emplace (glyphs[0], GlyphChar { c, offsets[1] - offsets[0] });
            }
        };

        // These are Unicode code points: visible ASCII, visible Latin-1, the two dashes, the
        // bullet and the ellipsis. A glyph of any other character reads as '?' with no advance, so
        // text outside these ranges needs a new range here.
        addRange (0x21, 0x7e);
        addRange (0xa1, 0xff);
        addRange (0x2013, 0x2014);
        addRange (0x2022, 0x2022);
        addRange (0x2026, 0x2026);

        typefaces.push_back (std::move (table));
        known = std::prev (typefaces.end());
    }

    auto found = known->glyphs.find (glyph);
    return found != known->glyphs.end() ? found->second : GlyphChar {};
}

void RecordingGraphics::drawGlyph (int glyphNumber, const juce::AffineTransform& t)
{
    const auto& font = top().font;
    const auto origin = juce::Point<float>().transformedBy (t.followedBy (top().transform));
    const auto glyph = charForGlyph (font, glyphNumber);
    // Advances are stored for a font of height 1, so they are scaled by the font's height and
    // horizontal stretch.
    const auto scale = font.getHeight() * font.getHorizontalScale();
    const auto advance = glyph.advance * scale;
    const auto spaceWidth = juce::jmax (1.0f, font.getStringWidthFloat (" "));

    if (lastOpWasGlyph && ! texts.empty())
    {
        auto& run = texts.back();
        // Distance from where the previous glyph's advance ended. With a space 4 wide, a gap from
        // 2 to just under 12 joins with a space, a smaller one down to just above -1 joins
        // directly, and anything else starts a new run.
        const auto gap = origin.x - lastGlyphEnd;

        // One run is one font on one baseline, going right; a far jump starts
        // another text that happens to share the line.
        if (run.font == font && std::abs (run.start.y - origin.y) < 0.5f
            && gap > -1.0f && gap < 3.0f * spaceWidth && run.fill == top().fill)
        {
            if (gap >= 0.5f * spaceWidth)
                run.text << ' ';

            run.text << juce::String::charToString (glyph.character);
            ++run.glyphs;
            lastGlyphEnd = origin.x + advance;
            run.bounds = run.bounds.withRight (lastGlyphEnd);
            return;
        }
    }

    TextRun run;
    // Opacity and clip are taken from the first glyph; a change of either within the run does not
    // split it.
    static_cast<Paint&> (run) = currentPaint();
    run.text = juce::String::charToString (glyph.character);
    run.font = font;
    run.start = origin;
    run.glyphs = 1;
    // The origin lies on the baseline, so the top is one ascent above it.
    run.bounds = { origin.x, origin.y - font.getAscent(), advance, font.getHeight() };
    ops.push_back ({ Op::Kind::text, texts.size() });
    texts.push_back (std::move (run));
    lastOpWasGlyph = true;
    lastGlyphEnd = origin.x + advance;
}
