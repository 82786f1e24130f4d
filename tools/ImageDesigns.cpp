// The pixels of the editor's images: a dark hardware panel look, warm amber
// accents, light gray captions. Each painter fills exactly the size its image
// is listed with; where a reader addresses cells of an image (LEDs on and
// off, knob and wheel frames, button caps) the painter keeps to those cells.

#include "ImageDesigns.h"

#include "widgets/KnobFrame.h"

#include <cmath>

using namespace raster;

namespace
{
// Palette.
    const Colour panelTop = Colour::rgb (0x2a2d32), panelBottom = Colour::rgb (0x1a1c20);
    const Colour edgeDark = Colour::rgb (0x08090b), rimLight = Colour::rgb (0x4a4f57);
    const Colour accent = Colour::rgb (0xff8a3d), accentDeep = Colour::rgb (0xc2521c);
    const Colour ledLit = Colour::rgb (0xff4a32), ledUnlit = Colour::rgb (0x3b1613);
    const Colour silver = Colour::rgb (0xdfe2e6), silverDim = Colour::rgb (0x8d939c);

    Box boxOf (float x, float y, float w, float h) { return { x, y, x + w, y + h }; }

//==============================================================================
// Segment glyphs: strokes in a unit cell (0..1 across, 0..1 down), drawn with
// round ends and an italic lean. Only the characters the logos need.
    struct Stroke
    {
        float u0, v0, u1, v1;
    };

    std::vector<Stroke> glyphStrokes (char c)
    {
        switch (c)
        {
            case 'Z': return { { 0, 0, 1, 0 }, { 1, 0, 0, 1 }, { 0, 1, 1, 1 } };
            case 'E': return { { 0, 0, 0, 1 }, { 0, 0, 1, 0 }, { 0, 0.5f, 0.78f, 0.5f }, { 0, 1, 1, 1 } };
            case '2': return { { 0, 0, 1, 0 }, { 1, 0, 1, 0.5f }, { 1, 0.5f, 0, 0.5f }, { 0, 0.5f, 0, 1 }, { 0, 1, 1, 1 } };
            default: return {};
        }
    }

    struct TextStyle
    {
        float cellWidth, height, stroke, gap, lean; // lean: x shift per unit of height, to the right at the top
    };

    Sdf segmentText (const std::string& text, float x, float y, const TextStyle& s)
    {
        std::vector<Sdf> parts;
        float left = x;
        for (char c : text)
        {
            for (const auto& st : glyphStrokes (c))
            {
                auto px = [&] (float u, float v) { return left + u * s.cellWidth + (1 - v) * s.height * s.lean; };
                parts.push_back (segment (px (st.u0, st.v0), y + st.v0 * s.height, px (st.u1, st.v1), y + st.v1 * s.height, s.stroke));
            }
            left += s.cellWidth + s.gap;
        }
        return [parts] (float px, float py) {
            float d = 1e30f;
            for (const auto& p : parts)
                d = std::min (d, p (px, py));
            return d;
        };
    }

    float segmentTextWidth (const std::string& text, const TextStyle& s)
    {
        return (float) text.size() * s.cellWidth + (float) (text.size() - 1) * s.gap + s.height * s.lean;
    }

// The synthesizer's word mark, centred in a box.
    void drawWordMark (Canvas& c, Box box, float height)
    {
        const TextStyle style { height * 0.78f, height, height * 0.16f, height * 0.3f, 0.2f };
        const float w = segmentTextWidth ("ZEZ2", style);
        const float x = (box.x0 + box.x1 - w) * 0.5f, y = (box.y0 + box.y1 - height) * 0.5f;
        const float pad = style.stroke;
        const Box area { x - pad, y - pad, x + w + pad, y + height + pad };

    // A soft dark shadow under silver strokes with a top-lit sheen.
        c.fill ({ area.x0, area.y0, area.x1 + 2, area.y1 + 2 }, segmentText ("ZEZ2", x + 1.5f, y + 1.5f, style), edgeDark, 0.6f);
        c.fill (area, segmentText ("ZEZ2", x, y, style), vertical (y, Colour::rgb (0xf4f6f8), y + height, silverDim));
    }

// The maker's mark: nested diamonds cut by a bar, then three tapering bars.
    void drawMakerMark (Canvas& c, float cx, float cy, float size, float barsX, float barsWidth)
    {
        auto diamond = [&] (float r) { return polygon ({ cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy }); };
        const float r = size * 0.5f;
        c.fill (boxOf (cx - r, cy - r, size, size), outline (diamond (r - 1.5f), 3.0f), silver);
        c.fill (boxOf (cx - r, cy - r, size, size), diamond (r * 0.52f), vertical (cy - r, accent, cy + r, accentDeep));
        c.fill (boxOf (cx - r, cy - 1.5f, size, 3), subtract (rect (cx - r, cy - 1.0f, size, 2.0f), diamond (r * 0.3f)), edgeDark, 0.8f);

        const float barH = size * 0.14f, step = size * 0.27f;
        for (int i = 0; i < 3; ++i)
        {
            const float y = cy - step + (float) i * step - barH * 0.5f;
            const float w = barsWidth * (1.0f - 0.22f * (float) i);
            c.fill (boxOf (barsX, y, w, barH), roundRect (barsX, y, w, barH, barH * 0.5f), i == 1 ? accent : silver);
        }
    }

//==============================================================================
// Knobs.
    constexpr float knobCx = 19.0f, knobCy = 19.0f; // the knob's centre within its frame (the painter's ring and shadow sit there)

    void drawKnobFrame (Canvas& c, float x0, int frame)
    {
        const float cx = x0 + knobCx, cy = knobCy;
        const float angle = -135.0f + 270.0f * (float) frame / 60.0f;
        const Box area = boxOf (x0, 0, 40, 40);

    // Value arc from the minimum to the pointer, just outside the body.
        if (frame > 0)
            c.fill (area, arc (cx, cy, 17.0f, 2.2f, -135.0f, angle), vertical (0, accent.brighter (0.2f), 38, accentDeep));

    // Body: dark rim, brushed cap lit from the top, a thin bright bevel.
        c.fill (area, circle (cx, cy, 14.5f), edgeDark);
        c.fill (area, circle (cx, cy, 13.5f), vertical (cy - 13.5f, Colour::rgb (0x585d66), cy + 13.5f, Colour::rgb (0x1e2024)));
        c.fill (area, circle (cx, cy, 11.0f), vertical (cy - 11.0f, Colour::rgb (0x2b2e33), cy + 11.0f, Colour::rgb (0x3d4148)));
        c.fill (area, outline (circle (cx, cy, 13.0f), 0.8f), vertical (cy - 13, Colour::rgb (0x9aa0aa, 0.7f), cy + 2, Colour::rgb (0x9aa0aa, 0.0f)));

    // Pointer from near the centre to the cap's edge.
        const float rad = angle * pi / 180.0f, dx = std::sin (rad), dy = -std::cos (rad);
        c.fill (area, segment (cx + dx * 4.0f, cy + dy * 4.0f, cx + dx * 11.5f, cy + dy * 11.5f, 2.4f), silver);
        c.fill (area, circle (cx + dx * 11.0f, cy + dy * 11.0f, 1.3f), Colour::rgb (0xffffff));
    }

    void knobStrip (Canvas& c)
    {
        for (int f = 0; f < KnobFrame::frameCount; ++f)
            drawKnobFrame (c, (float) KnobFrame::sourceX (f), f);
    }

// The ring behind a knob: the value track and eleven scale ticks, centred
// where the painter puts the knob's centre (source 41, 39).
    void knobIndicatorsBlank (Canvas& c)
    {
        const float cx = 41.0f, cy = 39.0f;
        const Box area = boxOf (0, 0, 80, 80);
        c.fill (area, arc (cx, cy, 17.0f, 3.0f, -135.0f, 135.0f), Colour::rgb (0x0c0d0f));
        for (int i = 0; i <= 10; ++i)
        {
            const float rad = (-135.0f + 27.0f * (float) i) * pi / 180.0f, dx = std::sin (rad), dy = -std::cos (rad);
            const bool major = i == 0 || i == 5 || i == 10;
            c.fill (area, segment (cx + dx * 19.5f, cy + dy * 19.5f, cx + dx * (major ? 21.8f : 21.0f), cy + dy * (major ? 21.8f : 21.0f), major ? 1.6f : 1.1f),
                    major ? silver : silverDim);
        }
    }

//==============================================================================
// Panels, boxes and LEDs.
    void envBk (Canvas& c)
    {
        const float w = 250, h = 76;
        c.fill (boxOf (0, 0, w, h), roundRect (0, 0, w, h, 3), vertical (0, Colour::rgb (0x121417), h, Colour::rgb (0x1c1f23)));
        for (int i = 1; i < 10; ++i)
            c.fill (boxOf (25.0f * (float) i - 1, 1, 2, h - 2), rect (25.0f * (float) i - 0.5f, 1, 1, h - 2), Colour::rgb (0x2a2e34, i == 5 ? 0.9f : 0.55f));
        for (int j = 1; j < 4; ++j)
            c.fill (boxOf (1, 19.0f * (float) j - 1, w - 2, 2), rect (1, 19.0f * (float) j - 0.5f, w - 2, 1), Colour::rgb (0x2a2e34, 0.55f));
        c.fill (boxOf (0, 0, w, 6), rect (1, 1, w - 2, 5), vertical (1, Colour::rgb (0x000000, 0.45f), 6, Colour::rgb (0x000000, 0.0f)));
        c.fill (boxOf (0, 0, w, h), outline (roundRect (0.5f, 0.5f, w - 1, h - 1, 3), 1.0f), rimLight);
    }

// A recessed dark box; the left and right ends live in the outer 4 columns so
// the box can be cut to any width and its end drawn from the last columns.
    void valueBox (Canvas& c)
    {
        const float w = 200, h = 18;
        c.fill (boxOf (0, 0, w, h), roundRect (0, 0, w, h, 3.5f), vertical (0, Colour::rgb (0x07080a), h, Colour::rgb (0x17191d)));
        c.fill (boxOf (0, 0, w, h), outline (roundRect (0.5f, 0.5f, w - 1, h - 1, 3), 1.0f), vertical (0, Colour::rgb (0x000000), h, rimLight));
    }

// One LED cell: lit cells glow in the accent red, unlit ones sit dark.
    void drawLed (Canvas& c, Sdf body, Box box, bool lit)
    {
        if (lit)
        {
            c.fill (box, body, vertical (box.y0, ledLit.brighter (0.35f), box.y1, ledLit.darker (0.25f)));
            c.fill (box, outline (body, 1.0f), Colour::rgb (0xffb08a, 0.55f));
        }
        else
        {
            c.fill (box, body, vertical (box.y0, ledUnlit, box.y1, ledUnlit.darker (0.45f)));
            c.fill (box, outline (body, 1.0f), edgeDark);
        }
    }

// Cells of width cw at x = 0 and x = cw + 1; the lit cell's last column may
// fall outside the image, so both cells draw within cw - 1 columns.
    void ledCells (Canvas& c, float cellWidth, float ledW, float ledH, float imageH, float radius)
    {
        for (int lit = 0; lit < 2; ++lit)
        {
            const float x0 = (float) lit * (cellWidth + 1);
            const float x = x0 + (cellWidth - 1 - ledW) * 0.5f, y = (imageH - ledH) * 0.5f;
            const Box box = boxOf (x - 1, y - 1, ledW + 2, ledH + 2);
            c.fill (box, roundRect (x - 0.5f, y - 0.5f, ledW + 1, ledH + 1, radius + 0.5f), edgeDark);
            drawLed (c, roundRect (x, y, ledW, ledH, radius), box, lit == 1);
        }
    }

    void ledR2Rect (Canvas& c) { ledCells (c, 28, 21, 10, 20, 3); }
    void ledR2Sqr (Canvas& c) { ledCells (c, 20, 12, 12, 20, 2.5f); }
    void ledLphp (Canvas& c) { ledCells (c, 10, 7, 7, 10, 3.5f); }
    void ledXx (Canvas& c) { ledCells (c, 14, 11, 5, 9, 2.5f); }

// Small slide toggles of the check buttons: off (knob left), on (lit, knob
// right) and pressed (knob in the middle).
    void drawToggle (Canvas& c, int state)
    {
        const float w = 20, h = 11;
        const Box all = boxOf (0, 0, w, h);
        const Colour track = state == 1 ? accentDeep : Colour::rgb (0x15171a);
        c.fill (all, roundRect (0.5f, 0.5f, w - 1, h - 1, 5), vertical (0, track.darker (0.3f), h, track.brighter (0.15f)));
        c.fill (all, outline (roundRect (0.5f, 0.5f, w - 1, h - 1, 5), 1.0f), edgeDark);
        const float kx = state == 0 ? 5.5f : state == 1 ? 14.5f
                                                        : 10.0f;
        c.fill (all, circle (kx, 5.5f, 4.0f), vertical (1.5f, silver, 9.5f, silverDim));
    }

    void chOn (Canvas& c) { drawToggle (c, 1); }
    void chOff (Canvas& c) { drawToggle (c, 0); }
    void chDn (Canvas& c) { drawToggle (c, 2); }

//==============================================================================
// Buttons.

// Gray push buttons: the upper half of the image is the face the buttons
// stretch over their height, the lower half the same face pressed. The first
// and last two columns are the caps; between them every column is alike, so
// any middle strip stretches cleanly.
    void drawGrayButton (Canvas& c)
    {
        const float w = (float) c.width(), half = (float) (c.height() / 2);
        for (int pressed = 0; pressed < 2; ++pressed)
        {
            const float y = (float) pressed * half;
            const Box box = boxOf (0, y, w, half);
            const Colour top = pressed ? Colour::rgb (0x54575d) : Colour::rgb (0xc4c7cc);
            const Colour bottom = pressed ? Colour::rgb (0x3c3e42) : Colour::rgb (0x8a8e94);
            c.fill (box, roundRect (0, y, w, half, 2), edgeDark.brighter (0.1f));
            c.fill (box, roundRect (1, y + 1, w - 2, half - 2, 1), vertical (y + 1, top, y + half - 1, bottom));
            c.fill (box, rect (1, y + 1, w - 2, 1), Colour::rgb (0xffffff, pressed ? 0.1f : 0.45f));
        }
    }

    void buttonGray (Canvas& c) { drawGrayButton (c); }

// The librarian's wide buttons, drawn at twice the size they are shown: a
// long left part (rounded at its left end) and a separate right cap.
    void libButLeft (Canvas& c)
    {
        const float w = 200, h = 48;
        c.fill (boxOf (0, 0, w, h), roundRect (0, 0, w + 20, h, 10), edgeDark);
        c.fill (boxOf (0, 0, w, h), roundRect (2, 2, w + 20, h - 4, 8), vertical (2, Colour::rgb (0x4b5058), h - 2, Colour::rgb (0x25282d)));
        c.fill (boxOf (0, 0, w, h), rect (6, 3, w, 2), Colour::rgb (0xffffff, 0.18f));
    }

    void libButCap (Canvas& c)
    {
        const float w = 10, h = 48;
        c.fill (boxOf (0, 0, w, h), roundRect (-20, 0, w + 20, h, 10), edgeDark);
        c.fill (boxOf (0, 0, w, h), roundRect (-20, 2, w + 18, h - 4, 8), vertical (2, Colour::rgb (0x4b5058), h - 2, Colour::rgb (0x25282d)));
        c.fill (boxOf (0, 0, w, h), rect (0, 3, 4, 2), Colour::rgb (0xffffff, 0.18f));
    }

// The window tool strip: close, shrink and move buttons, at rest or lit; the
// close button is the leftmost 16 x 17.
    void drawToolStrip (Canvas& c, bool lit)
    {
        const Colour face = lit ? Colour::rgb (0x5a5f68) : Colour::rgb (0x34373d);
        const Colour mark = lit ? accent : silver;
        const float xs[] = { 0, 18.5f, 37 };
        for (int i = 0; i < 3; ++i)
        {
            const float x = xs[i], w = 16, h = 17;
            const Box box = boxOf (x, 0, w, h);
            c.fill (box, roundRect (x, 0, w, h, 3), edgeDark);
            c.fill (box, roundRect (x + 1, 1, w - 2, h - 2, 2), vertical (1, face.brighter (0.15f), h - 1, face.darker (0.3f)));
            const float cx = x + w * 0.5f, cy = h * 0.5f;
            if (i == 0)
                c.fill (box, unite (segment (cx - 3.5f, cy - 3.5f, cx + 3.5f, cy + 3.5f, 1.8f), segment (cx - 3.5f, cy + 3.5f, cx + 3.5f, cy - 3.5f, 1.8f)), mark);
            else if (i == 1)
                c.fill (box, segment (cx - 4, cy + 3, cx + 4, cy + 3, 1.8f), mark);
            else
                for (int k = -1; k <= 1; ++k)
                    c.fill (box, segment (cx - 4, cy + 3.0f * (float) k, cx + 4, cy + 3.0f * (float) k, 1.2f), mark);
        }
    }

    void winToolUp (Canvas& c) { drawToolStrip (c, false); }
    void winToolLit (Canvas& c) { drawToolStrip (c, true); }

// The millisecond slider: arrow boxes at both ends (columns 0 to 17 and 182
// to 199) around a lit track.
    void drawRateSlider (Canvas& c, bool pressed)
    {
        const float h = 18;
        c.fill (boxOf (0, 0, 200, h), roundRect (0, 0, 200, h, 3), Colour::rgb (0x0c0d10));
        c.fill (boxOf (20, 7, 160, 4), roundRect (21, 7.5f, 158, 3, 1.5f), horizontal (21, accentDeep, 179, accent));
        for (int side = 0; side < 2; ++side)
        {
            const float x = side == 0 ? 0.0f : 182.0f;
            const Box box = boxOf (x, 0, 18, h);
            const Colour face = pressed ? accentDeep : Colour::rgb (0x3a3e45);
            c.fill (box, roundRect (x + 0.5f, 0.5f, 17, h - 1, 3), vertical (0, face.brighter (0.2f), h, face.darker (0.3f)));
            c.fill (box, outline (roundRect (x + 0.5f, 0.5f, 17, h - 1, 3), 1.0f), edgeDark);
            const float cx = x + 9;
            c.fill (box, side == 0 ? polygon ({ cx - 4, 9, cx + 3, 4.5f, cx + 3, 13.5f }) : polygon ({ cx + 4, 9, cx - 3, 4.5f, cx - 3, 13.5f }),
                    pressed ? Colour::rgb (0xffffff) : silver);
        }
    }

    void rateSliderUp (Canvas& c) { drawRateSlider (c, false); }
    void rateSliderDn (Canvas& c) { drawRateSlider (c, true); }

//==============================================================================
// Displays.
    void drawLcd (Canvas& c, bool large)
    {
        const float w = 240, h = large ? 62.0f : 32.0f;
        c.fill (boxOf (0, 0, w, h), roundRect (0, 0, w, h, 5), vertical (0, Colour::rgb (0x30343a), h, Colour::rgb (0x121316)));
        c.fill (boxOf (0, 0, w, h), roundRect (3, 3, w - 6, h - 6, 3), vertical (3, Colour::rgb (0x0a2630), h - 3, Colour::rgb (0x05141a)));
    // Faint scan lines and a glass sheen over the top third.
        for (int y = 4; y < (int) h - 4; y += 2)
            c.fill (boxOf (4, (float) y, w - 8, 1), rect (4, (float) y, w - 8, 1), Colour::rgb (0x000000, 0.12f));
        c.fill (boxOf (3, 3, w - 6, h / 3), roundRect (3, 3, w - 6, h / 3, 3), vertical (3, Colour::rgb (0xffffff, 0.08f), 3 + h / 3, Colour::rgb (0xffffff, 0.0f)));
        if (large)
            c.fill (boxOf (12, 39, w - 24, 2), rect (12, 39.5f, w - 24, 1), Colour::rgb (0x3fa7c4, 0.35f));
        c.fill (boxOf (0, 0, w, h), outline (roundRect (3, 3, w - 6, h - 6, 3), 1.0f), edgeDark);
    }

    void lcdLarge (Canvas& c) { drawLcd (c, true); }
    void lcdSmall (Canvas& c) { drawLcd (c, false); }

// Scroll thumbs: a raised gray grip with three ridges.
    void drawThumb (Canvas& c)
    {
        const float w = (float) c.width(), h = (float) c.height();
        const Box all = boxOf (0, 0, w, h);
        c.fill (all, roundRect (0.5f, 0.5f, w - 1, h - 1, std::min (w, h) * 0.3f), edgeDark);
        c.fill (all, roundRect (1.5f, 1.5f, w - 3, h - 3, std::min (w, h) * 0.25f), horizontal (1, Colour::rgb (0x8b9098), w - 1, Colour::rgb (0x50545b)));
        for (int k = -1; k <= 1; ++k)
        {
            const float y = h * 0.5f + (float) k * 4.0f;
            c.fill (all, segment (w * 0.3f, y, w * 0.7f, y, 1.2f), Colour::rgb (0x2a2c30, 0.8f));
        }
    }

//==============================================================================
// Piano keys.
    void drawWhiteKey (Canvas& c, bool down)
    {
        const float w = 25, h = 152, lip = down ? 3.0f : 7.0f;
        const Box all = boxOf (0, 0, w, h);
        c.fill (all, roundRect (0, -4, w, h + 4, 3), Colour::rgb (0x6b6d70));
        const Colour top = down ? Colour::rgb (0xcfd0cc) : Colour::rgb (0xeeeeea);
        const Colour bottom = down ? Colour::rgb (0xe2e2de) : Colour::rgb (0xfbfbf9);
        c.fill (all, roundRect (1, -4, w - 2, h + 3 - lip, 2.5f), vertical (0, top, h - lip, bottom));
        c.fill (all, roundRect (1, h - lip - 1, w - 2, lip, 2.5f), vertical (h - lip, Colour::rgb (0xd4d4d0), h, Colour::rgb (0xa9aaa7)));
    // The shadow of the key's neighbours above, deeper while pressed.
        c.fill (all, rect (1, 0, w - 2, 10), vertical (0, Colour::rgb (0x000000, down ? 0.35f : 0.18f), 10, Colour::rgb (0x000000, 0.0f)));
    }

    void drawBlackKey (Canvas& c, bool down)
    {
        const float w = 16, h = 100, lip = down ? 5.0f : 10.0f;
        const Box all = boxOf (0, 0, w, h);
        c.fill (all, roundRect (0, -3, w, h + 3, 2), Colour::rgb (0x050505));
        c.fill (all, roundRect (2, -3, w - 4, h + 1 - lip, 1.5f),
                vertical (0, Colour::rgb (down ? 0x242528 : 0x18191b), h - lip, Colour::rgb (down ? 0x36383c : 0x2c2e31)));
        c.fill (all, roundRect (1.5f, h - lip - 1, w - 3, lip, 1.5f), vertical (h - lip, Colour::rgb (0x4a4c50), h, Colour::rgb (0x1c1d1f)));
        c.fill (all, rect (3, 2, 1.2f, h - lip - 6), Colour::rgb (0xffffff, down ? 0.06f : 0.12f));
    }

    void keyWhiteUp (Canvas& c) { drawWhiteKey (c, false); }
    void keyWhiteDn (Canvas& c) { drawWhiteKey (c, true); }
    void keyBlackUp (Canvas& c) { drawBlackKey (c, false); }
    void keyBlackDn (Canvas& c) { drawBlackKey (c, true); }

//==============================================================================
// Logos.
    void zez2logo (Canvas& c)
    {
        drawWordMark (c, boxOf (0, 0, 253, 49), 34);
        c.fill (boxOf (20, 47, 213, 3), roundRect (24, 48, 205, 2, 1), horizontal (24, accent.withAlpha (0.0f), 126, accent));
    }

    void dsiLogo (Canvas& c) { drawMakerMark (c, 27, 26, 46, 58, 112); }

//==============================================================================
// Keyboard and its controls.

// The strip above the keys: a dark lid with a felt line along its lower edge.
    void topSide (Canvas& c)
    {
        c.shade (vertical (0, Colour::rgb (0x2c2f34), 16, Colour::rgb (0x16181b)));
        c.fill (boxOf (0, 16, 100, 4), rect (0, 16, 100, 4), vertical (16, Colour::rgb (0x7a1f16), 20, Colour::rgb (0x3d0d08)));
        c.fill (boxOf (0, 0, 100, 1), rect (0, 0, 100, 1), Colour::rgb (0xffffff, 0.12f));
    }

// The recess a wheel turns in.
    void wheelShadowBevel (Canvas& c)
    {
        const float w = 81, h = 206;
        const Box all = boxOf (0, 0, w, h);
        c.fill (all, roundRect (0, 0, w, h, 12), vertical (0, Colour::rgb (0x050607), h, Colour::rgb (0x3a3d42)));
        c.fill (all, roundRect (5, 5, w - 10, h - 10, 9), vertical (5, Colour::rgb (0x0b0c0e), h - 5, Colour::rgb (0x1a1c1f)));
    }

// The wheel film strip: 35 frames at a pitch of 54 pixels, each 55 wide, so
// each frame's first column is also the previous frame's last; that column is
// left empty. The wheel's marker climbs from the bottom (frame 0) to the top.
    void modWheelFilmstrip (Canvas& c)
    {
        const float h = 200;
        for (int f = 0; f < 35; ++f)
        {
            const float x0 = 54.0f * (float) f + 1.0f, w = 53.0f;
            const Box box = boxOf (x0, 0, w, h);
            const Sdf body = roundRect (x0 + 4, 2, w - 8, h - 4, 8);
        // Cylinder shading: bright in the middle, falling off toward both ends.
            c.fill (box, body, [h] (float, float y) {
                const float t = std::sin (pi * std::clamp (y / h, 0.0f, 1.0f));
                return mix (Colour::rgb (0x0e0f11), Colour::rgb (0x4e525a), t);
            });
        // Ribs at fixed angles round the wheel, turned by the frame.
            const float turn = (float) (f - 17) / 17.0f * 0.9f;
            for (int k = -12; k <= 12; ++k)
            {
                const float a = (float) k * 0.13f + std::fmod (turn, 0.13f);
                if (std::fabs (a) >= 1.45f)
                    continue;
                const float y = h * 0.5f - 96.0f * std::sin (a);
                c.fill (boxOf (x0, y - 2, w, 4), intersect (body, rect (x0 + 5, y - 0.6f, w - 10, 1.2f)), Colour::rgb (0x000000, 0.35f * std::cos (a)));
            }
            const float my = h * 0.5f - 96.0f * std::sin (turn);
            c.fill (boxOf (x0, my - 4, w, 8), intersect (body, roundRect (x0 + 6, my - 3, w - 12, 6, 2)), vertical (my - 3, accent.brighter (0.3f), my + 3, accentDeep));
            c.fill (box, outline (body, 1.0f), edgeDark);
        }
    }

    void lab (Canvas& c)
    {
        c.fill (boxOf (0, 0, 27, 13), roundRect (0, 0, 27, 13, 3), vertical (0, Colour::rgb (0x07080a), 13, Colour::rgb (0x17191d)));
        c.fill (boxOf (0, 0, 27, 13), outline (roundRect (0.5f, 0.5f, 26, 12, 3), 1.0f), rimLight);
    }

// All 128 notes in miniature: 75 white keys of 25/7 pixels, black keys over them.
    void uOct127 (Canvas& c)
    {
        const float h = 18, white = 25.0f / 7.0f;
        c.fill (boxOf (0, 0, 269, h), rect (0, 0, 269, h), Colour::rgb (0x0a0a0b));
        static const int whiteSteps[] = { 0, 2, 4, 5, 7, 9, 11 };
        int keys = 0;
        for (int n = 0; n < 128; ++n)
            for (int s : whiteSteps)
                if (n % 12 == s)
                {
                    const float x = (float) keys++ * white;
                    c.fill (boxOf (x, 0, white, h), rect (x + 0.25f, 0, white - 0.5f, h - 0.5f), vertical (0, Colour::rgb (0xcfd0cc), h, Colour::rgb (0xf4f4f1)));
                }
    // Black keys sit over the boundary after C, D, F, G and A.
        static const int blackAfterWhite[] = { 0, 1, 3, 4, 5 };
        for (int octave = 0; octave * 7 < keys; ++octave)
            for (int b : blackAfterWhite)
            {
                const int left = octave * 7 + b;
                if (left + 1 >= keys)
                    continue;
                const float x = (float) (left + 1) * white - white * 0.32f;
                c.fill (boxOf (x, 0, white * 0.64f, h * 0.6f), rect (x, 0, white * 0.64f, h * 0.6f), Colour::rgb (0x141416));
            }
        for (int octave = 0; octave < 11; ++octave)
            c.fill (boxOf ((float) octave * 25.0f - 1, 0, 2, h), rect ((float) octave * 25.0f - 0.3f, 0, 0.6f, h), accentDeep, 0.8f);
    }

//==============================================================================
// Editor ground, panel tiles, the sequencer skin and the about picture.

// A brushed dark metal tile, seamless on all sides: the grain of a row is a
// hash of the row alone, and every pixel's noise is a hash of its position.
    void backgroundTile (Canvas& c)
    {
        c.shade ([] (float x, float y) {
            const int ix = (int) x, iy = (int) y;
            const float grain = hash (0, iy, 7) * 0.5f + hash (0, (iy + 1) % 100, 7) * 0.25f + hash (0, (iy + 99) % 100, 7) * 0.25f;
            const float v = 0.115f + 0.018f * grain + 0.008f * hash (ix, iy, 3);
            return Colour { v, v * 1.03f, v * 1.09f, 1.0f };
        });
    }

    void skin (Canvas& c)
    {
        c.shade (vertical (0, Colour::rgb (0x25282d), 100, Colour::rgb (0x1b1d21)));
        for (int y = 0; y < 100; y += 4)
            c.fill (boxOf (0, (float) y, 300, 1), rect (0, (float) y, 300, 1), Colour::rgb (0x000000, 0.08f));
    }

// The track view's skin: a dark field with one lane per step, a caption strip
// along the top and a row of buttons along the bottom.
    void seqSkin (Canvas& c)
    {
        const float w = 458, h = 155, lane = w / 16.0f;
        c.shade (vertical (0, Colour::rgb (0x1e2125), h, Colour::rgb (0x111215)));
        for (int s = 0; s < 16; ++s)
        {
            const float x = (float) s * lane;
            c.fill (boxOf (x, 0, lane, h), rect (x + 1, 16, lane - 2, h - 36), Colour::rgb (s % 4 == 0 ? 0x1a2a33 : 0x161a1e));
            c.fill (boxOf (x, 0, lane, h), rect (x + 1, h - 18, lane - 2, 16), vertical (h - 18, Colour::rgb (0x34373d), h - 2, Colour::rgb (0x222428)));
        }
        for (int k = 1; k < 4; ++k)
        {
            const float y = 16 + (h - 36) * (float) k / 4.0f;
            c.fill (boxOf (0, y - 1, w, 2), rect (0, y - 0.5f, w, 1), Colour::rgb (0xffffff, 0.05f));
        }
        c.fill (boxOf (0, 0, w, h), outline (rect (0.5f, 0.5f, w - 1, h - 1), 1.0f), edgeDark);
    }

    void splashScreen (Canvas& c)
    {
        const float w = 600, h = 456;
        c.shade (radial (w * 0.5f, h * 0.35f, 520, Colour::rgb (0x2b2f35), Colour::rgb (0x0b0c0e)));
    // The about box writes its version line at (340, 70, 200, 30) of the
    // picture: the word mark stays below it.
        drawWordMark (c, boxOf (0, 110, w, 140), 96);
        c.fill (boxOf (80, 264, 440, 4), roundRect (90, 265, 420, 2, 1),
                [] (float x, float) { return accent.withAlpha (std::sin (pi * std::clamp ((x - 90) / 420, 0.0f, 1.0f))); });
        drawMakerMark (c, 256, 340, 50, 290, 60);
    // A quiet row of knobs along the top, as on the instrument's panel.
        for (int i = 0; i < 7; ++i)
            drawKnobFrame (c, 105.0f + 56.0f * (float) i, 10 * i);
    }
} // namespace

const std::vector<ImageDesign>& imageDesigns()
{
    static const std::vector<ImageDesign> designs {
        // Shared images and the parameter controls.
        { "knobStrip", 3655, 55, knobStrip },
        { "knob_indicators_blank", 80, 80, knobIndicatorsBlank },
        { "envBk", 250, 76, envBk },
        { "keyWhiteUp", 25, 152, keyWhiteUp },
        { "keyWhiteDn", 25, 152, keyWhiteDn },
        { "keyBlackUp", 16, 100, keyBlackUp },
        { "keyBlackDn", 16, 100, keyBlackDn },
        { "zez2logo", 253, 55, zez2logo },
        { "DsiLogo", 179, 52, dsiLogo },
        { "valueBox", 200, 18, valueBox },
        { "led_r2_rect", 56, 20, ledR2Rect },
        { "led_r2_sqr", 40, 20, ledR2Sqr },
        { "led_lphp", 20, 10, ledLphp },
        // Switches, buttons, displays, sliders and the tool strip.
        { "ledXx", 28, 9, ledXx },
        { "ch_on", 20, 11, chOn },
        { "ch_off", 20, 11, chOff },
        { "ch_dn", 20, 11, chDn },
        { "button_gray_16", 100, 16, buttonGray },
        { "button_gray_18", 100, 18, buttonGray },
        { "button_gray_20", 100, 20, buttonGray },
        { "button_gray_22", 100, 22, buttonGray },
        { "lcdLarge", 240, 62, lcdLarge },
        { "lcdSmall", 240, 32, lcdSmall },
        { "rateSlider_up", 200, 18, rateSliderUp },
        { "rateSlider_dn", 200, 18, rateSliderDn },
        { "winTool_up", 53, 17, winToolUp },
        { "winTool_lit", 53, 17, winToolLit },
        // Sequencer.
        { "seq_skin", 458, 155, seqSkin },
        { "skin", 300, 100, skin },
        // Editor shell and keyboard.
        { "backgroundTile", 100, 100, backgroundTile },
        { "splash_screen", 600, 456, splashScreen },
        { "topSide", 100, 20, topSide },
        { "wheelShadow_bevel", 81, 206, wheelShadowBevel },
        { "modWheelfilmstrip", 1888, 200, modWheelFilmstrip },
        { "lab", 27, 13, lab },
        { "uOct127", 269, 18, uOct127 },
        // Librarian.
        { "scrollThumb", 25, 43, drawThumb },
        { "gridThumb", 14, 31, drawThumb },
        { "libBut_left", 200, 48, libButLeft },
        { "libBut_cap", 10, 48, libButCap },
    };
    return designs;
}
