#pragma once

#include <string>

// The row table of one layer of the program image, kept free of JUCE so that
// the build-time tools (the factory-bank generator) read the very same rows as
// the plug-in. ObjProgramClass appends these rows twice, for layer A and B.
namespace LayerRows
{
    constexpr int rowsPerLayer = 1024;

    struct Row
    {
        std::string name;   // exact text, blanks included
        int group;          // group code, -1 for no control
        int minimum;
        int maximum;
        int kind;           // caption kind
        int style;          // control style, -1 for none
        int x, y, w, h;     // control rectangle inside the group panel
    };

    // Row of layer byte 0..1023; a byte outside gives an empty row (all 0).
    Row row (int layerByte);
}
