#pragma once

// The miniature of all 128 notes that the octave strip and the split-point
// strip draw (their uOct127 image, 269 x 18): where a note lies on it, in
// unscaled strip pixels. An octave is 25 pixels; within it C to B start at
// these columns.
namespace NoteMiniature
{
    constexpr int octaveWidth = 25;
    constexpr int imageWidth = 269;
    constexpr int imageHeight = 18;

    constexpr int noteColumn[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };

    // Notes below 0 lie at the strip's left edge; notes above 127 (the end of
    // a key window) continue the pattern past it.
    constexpr int x (int note) noexcept
    {
        return note <= 0 ? 0 : (note / 12) * octaveWidth + noteColumn[note % 12];
    }
}
