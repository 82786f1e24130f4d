#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Decodes an embedded PNG through the image cache, keyed by its data pointer,
// so every view asking for the same image shares one decoded copy. Missing or
// undecodable data gives an empty image, which draws nothing.
inline juce::Image embeddedPng (const unsigned char* data, int size)
{
    return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}
