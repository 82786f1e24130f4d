/*
 * Shapes and paints are plain functions of a point, made by the builder functions and combined by
 * nesting one in another. Canvas::fill samples both at pixel centres and passes each covered pixel
 * to blend, which composites it into a premultiplied float buffer, so later calls lie over earlier
 * ones. rgba then divides the alpha back out and rounds to bytes, leaving the canvas as it was.
 * Coordinates run right and down from the top left corner, with the first pixel centred on (0.5,
 * 0.5).
 */
#pragma once

// A tiny antialiased rasteriser for the build-time image generator. Shapes are
// signed distance functions in pixel units (negative inside); a pixel's
// coverage is its centre's distance clamped to half a pixel either side, which
// gives a one-pixel soft edge at every scale without supersampling.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace raster
{
    constexpr float pi = 3.14159265358979f;

    struct Colour
    {
        float r = 0, g = 0, b = 0, a = 0; // straight alpha, 0..1

        // Reads hex as 0xRRGGBB and ignores its top byte, so alpha comes only from the second
        // argument.
        static Colour rgb (uint32_t hex, float alpha = 1.0f)
        {
            return { (float) ((hex >> 16) & 255) / 255.0f, (float) ((hex >> 8) & 255) / 255.0f,
                     (float) (hex & 255) / 255.0f, alpha };
        }

        Colour withAlpha (float alpha) const { return { r, g, b, alpha }; }
        Colour brighter (float amount) const
        {
            // Moves a channel the given share of its remaining way to 1: 0.4 brightened by 0.5
            // becomes 0.7.
            auto up = [amount] (float v) { return std::min (1.0f, v + (1.0f - v) * amount); };
            return { up (r), up (g), up (b), a };
        }
        Colour darker (float amount) const { return { r * (1 - amount), g * (1 - amount), b * (1 - amount), a }; }
    };

    inline Colour mix (Colour p, Colour q, float t)
    {
        // The clamp makes gradients hold their end colours beyond their ends. Channels are mixed
        // as straight alpha, so a fade from white to transparent black passes through
        // half-transparent grey.
        t = std::clamp (t, 0.0f, 1.0f);
        return { p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t };
    }

    using Sdf = std::function<float (float, float)>;
    using Paint = std::function<Colour (float, float)>;

    struct Box
    {
        // x1 and y1 are the far corner, not a size.
        float x0, y0, x1, y1;
    };

    class Canvas
    {
    public:
        Canvas (int width, int height) : w (width), h (height), px ((size_t) width * (size_t) height * 4, 0.0f) {}

        int width() const { return w; }
        int height() const { return h; }

    // Composites paint over the canvas where the shape lies, limited to box.
        void fill (const Box& box, const Sdf& shape, const Paint& paint, float opacity = 1.0f)
        {
            // Grows the box by a pixel so that the soft edge, which reaches half a pixel past the
            // outline, is not cut off, then limits it to the canvas. The upper bounds are
            // exclusive: 2.3 to 5.2 scans columns 1 to 6.
            const int ix0 = std::max (0, (int) std::floor (box.x0) - 1), iy0 = std::max (0, (int) std::floor (box.y0) - 1);
            const int ix1 = std::min (w, (int) std::ceil (box.x1) + 1), iy1 = std::min (h, (int) std::ceil (box.y1) + 1);

            for (int y = iy0; y < iy1; ++y)
                for (int x = ix0; x < ix1; ++x)
                {
                    const float cx = (float) x + 0.5f, cy = (float) y + 0.5f;
                    // A centre exactly on the outline gets half coverage, one 0.25 outside gets
                    // 0.25, and one half a pixel or more inside gets 1.
                    const float coverage = std::clamp (0.5f - shape (cx, cy), 0.0f, 1.0f);
                    if (coverage > 0.0f)
                        blend (x, y, paint (cx, cy), coverage * opacity);
                }
        }

        void fill (const Box& box, const Sdf& shape, Colour c, float opacity = 1.0f)
        {
            fill (box, shape, [c] (float, float) { return c; }, opacity);
        }

    // Every pixel through a function of its centre (textures, whole-image grounds).
        void shade (const Paint& paint)
        {
            // Goes through blend, so a translucent paint lies over the existing pixels instead of
            // replacing them.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    blend (x, y, paint ((float) x + 0.5f, (float) y + 0.5f), 1.0f);
        }

        void blend (int x, int y, Colour c, float coverage)
        {
            if (x < 0 || y < 0 || x >= w || y >= h)
                return;
            float* p = &px[((size_t) y * (size_t) w + (size_t) x) * 4];
            // The source is premultiplied here, and what lies beneath keeps the remaining 1 - a.
            // Opaque red at coverage 0.5 over opaque white gives 1, 0.5, 0.5 with alpha 1.
            const float a = std::clamp (c.a * coverage, 0.0f, 1.0f);
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }

    // Straight-alpha RGBA bytes, row by row.
        std::vector<uint8_t> rgba() const
        {
            std::vector<uint8_t> out (px.size());
            for (size_t i = 0; i < px.size(); i += 4)
            {
                const float a = px[i + 3];
                auto byte = [] (float v) { return (uint8_t) std::lround (std::clamp (v, 0.0f, 1.0f) * 255.0f); };
                // Undoes the premultiplication: 0.25 stored at alpha 0.5 is a straight 0.5, byte
                // 128. At zero alpha there is no colour to recover and the division would fail, so
                // 0 is written.
                for (int c = 0; c < 3; ++c)
                    out[i + (size_t) c] = a > 0.0f ? byte (px[i + (size_t) c] / a) : 0;
                out[i + 3] = byte (a);
            }
            return out;
        }

    private:
        int w, h;
        std::vector<float> px; // premultiplied RGBA
    };

//==============================================================================
// Shapes.
    inline Sdf circle (float cx, float cy, float r)
    {
        // The capture copies the arguments, so the shape stays valid after this call returns.
        return [=] (float x, float y) { return std::hypot (x - cx, y - cy) - r; };
    }

    inline Sdf roundRect (float x, float y, float width, float height, float radius)
    {
        const float hx = width * 0.5f, hy = height * 0.5f, cx = x + hx, cy = y + hy;
        // A radius above half the shorter side is cut to it, giving a pill: 40 x 10 with radius 20
        // uses 5.
        radius = std::min ({ radius, hx, hy });
        return [=] (float px, float py) {
            // fabs folds the four corners into one, and q is measured from that corner's arc
            // centre. Past it in both axes hypot gives the distance; inside, the larger q picks
            // the nearest side. At the centre of a 20 x 10 box with radius 2, q is (-8, -3) and
            // the result -3 - 2 = -5.
            const float qx = std::fabs (px - cx) - hx + radius, qy = std::fabs (py - cy) - hy + radius;
            return std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f)) + std::min (std::max (qx, qy), 0.0f) - radius;
        };
    }

    inline Sdf rect (float x, float y, float width, float height) { return roundRect (x, y, width, height, 0.0f); }

// A stroke of the given thickness with round ends.
    inline Sdf segment (float ax, float ay, float bx, float by, float thickness)
    {
        return [=] (float x, float y) {
            const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            // t is the point's projection along the segment, clamped so that points past an end
            // measure to that end, which rounds it. When both ends coincide, t is 0 and the stroke
            // is a dot.
            const float t = len2 > 0 ? std::clamp (((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
            return std::hypot (x - (ax + t * dx), y - (ay + t * dy)) - thickness * 0.5f;
        };
    }

// The outline of a shape, of the given thickness, centred on its edge.
    inline Sdf outline (Sdf shape, float thickness)
    {
        return [=] (float x, float y) { return std::fabs (shape (x, y)) - thickness * 0.5f; };
    }

    inline Sdf intersect (Sdf p, Sdf q)
    {
        // At a corner the max falls short of the true distance, so an outline around the result is
        // pointed there, not round.
        return [=] (float x, float y) { return std::max (p (x, y), q (x, y)); };
    }

    inline Sdf subtract (Sdf p, Sdf q)
    {
        // Negating q swaps its inside and outside, so what remains is the part of p outside q; the
        // order of the arguments matters.
        return [=] (float x, float y) { return std::max (p (x, y), -q (x, y)); };
    }

    inline Sdf unite (Sdf p, Sdf q)
    {
        return [=] (float x, float y) { return std::min (p (x, y), q (x, y)); };
    }

// An arc of radius r around (cx, cy) with round ends, from angle a0 to a1 in
// degrees measured clockwise from straight up (a0 <= a1).
    inline Sdf arc (float cx, float cy, float r, float thickness, float a0, float a1)
    {
        // These are compared with atan2's result, so a0 and a1 must lie within -180..180. An arc
        // from -135 to 135 leaves its gap at the bottom.
        const float r0 = a0 * pi / 180.0f, r1 = a1 * pi / 180.0f;
        const float e0x = cx + r * std::sin (r0), e0y = cy - r * std::cos (r0);
        const float e1x = cx + r * std::sin (r1), e1y = cy - r * std::cos (r1);
        return [=] (float x, float y) {
            const float angle = std::atan2 (x - cx, cy - y); // clockwise from up, -pi..pi
            if (angle >= r0 && angle <= r1)
                return std::fabs (std::hypot (x - cx, y - cy) - r) - thickness * 0.5f;
            // Outside the sweep, the nearest point of the arc is one of its ends.
            return std::min (std::hypot (x - e0x, y - e0y), std::hypot (x - e1x, y - e1y)) - thickness * 0.5f;
        };
    }

// A closed polygon (any winding); exact distance to its edges, signed by the even-odd rule.
    inline Sdf polygon (std::vector<float> xy)
    {
        return [=] (float x, float y) {
            const size_t n = xy.size() / 2;
            float best = 1e30f;
            bool inside = false;
            // j trails i and starts at the last point, so the closing edge is included without
            // repeating the first point. With no points the loop is skipped and the large distance
            // covers nothing.
            for (size_t i = 0, j = n - 1; i < n; j = i++)
            {
                const float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
                const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
                const float t = len2 > 0 ? std::clamp (((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                best = std::min (best, std::hypot (x - (ax + t * dx), y - (ay + t * dy)));
                // Counts the edges to the right of the point; an odd count means inside. The first
                // test is false for horizontal edges, so dy is not 0 in the division.
                if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy)
                    inside = ! inside;
            }
            return inside ? -best : best;
        };
    }

//==============================================================================
// Paints.
    inline Paint vertical (float y0, Colour top, float y1, Colour bottom)
    {
        // y0 and y1 are canvas positions and must differ, as their difference is the divisor. From
        // 10 to 30, y = 15 gives a quarter of the way to bottom.
        return [=] (float, float y) { return mix (top, bottom, (y - y0) / (y1 - y0)); };
    }

    inline Paint horizontal (float x0, Colour left, float x1, Colour right)
    {
        return [=] (float x, float) { return mix (left, right, (x - x0) / (x1 - x0)); };
    }

    inline Paint radial (float cx, float cy, float r, Colour centre, Colour edge)
    {
        return [=] (float x, float y) { return mix (centre, edge, std::hypot (x - cx, y - cy) / r); };
    }

// A deterministic hash of integer coordinates to 0..1, for textures.
    inline float hash (int x, int y, int seed = 0)
    {
        // Unsigned arithmetic wraps on overflow, so negative coordinates hash as predictably as
        // positive ones.
        uint32_t h = (uint32_t) x * 374761393u + (uint32_t) y * 668265263u + (uint32_t) seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        // 24 bits fit a float exactly, and both 0 and 1 can occur.
        return (float) (h & 0xFFFFFF) / (float) 0xFFFFFF;
    }
} // namespace raster
