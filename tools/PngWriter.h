#pragma once

#include <cstdint>
#include <vector>

// Encodes straight-alpha RGBA pixels (8 bits a channel, rows top to bottom) as
// a whole PNG file: signature, IHDR, one zlib-compressed IDAT and IEND, each
// chunk with its CRC. The same pixels always give the same bytes.
std::vector<uint8_t> encodePng (int width, int height, const std::vector<uint8_t>& rgba);
