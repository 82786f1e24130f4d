#pragma once

// The knob film strip holds 61 frames, 0 (minimum) to 60 (maximum), read as
// 56-pixel squares laid left to right at a pitch of 60 pixels that loses one
// pixel after frames 6, 18, 30, 42 and 54. This header stays free of JUCE
// because the build-time image generator lays the strip out by the same rule
// that the knob painter reads it with.
#include <initializer_list>

namespace KnobFrame
{
    constexpr int frameCount = 61;
    constexpr int sourceSize = 56;

// Where frame f starts in the strip: 60 f less one for each of 6, 18, 30, 42
// and 54 that f exceeds (frame 7 at 419, frame 60 at 3595).
    constexpr int sourceX (int frame)
    {
        int x = 60 * frame;
        for (int shortened : { 6, 18, 30, 42, 54 })
            if (frame > shortened)
                --x;
        return x;
    }
} // namespace KnobFrame
