#pragma once

#include "ImageRaster.h"

#include <string>
#include <vector>

// Every image the editor embeds: its name (the holders' statics add _png and
// _pngSize), its binding pixel size and the painter of its pixels.
struct ImageDesign
{
    std::string name;
    int width, height;
    void (*draw) (raster::Canvas&);
};

const std::vector<ImageDesign>& imageDesigns();
