/*
 * Builds the PNG in one growing byte vector, where putChunk frames each chunk with its length,
 * type and checksum. The pixels first pass through filterRows, which puts a filter byte before
 * each row and stores differences from neighbouring pixels, and then through zlib. rgba must hold
 * width * height * 4 bytes, since rows are read by pointer without a check.
 */
#include "PngWriter.h"

#include <cstdlib>
#include <string>
#include <zlib.h>

namespace
{
    void putBigEndian (std::vector<uint8_t>& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back ((uint8_t) (v >> shift));
    }

    void putChunk (std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
    {
        putBigEndian (out, (uint32_t) data.size());
        // Kept as an offset, not a pointer, because the inserts may move the vector's storage.
        const size_t typeStart = out.size();
        out.insert (out.end(), type, type + 4);
        out.insert (out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and its data, not the length.
        const uLong crc = crc32 (0L, out.data() + typeStart, (uInt) (out.size() - typeStart));
        putBigEndian (out, (uint32_t) crc);
    }

    // Picks whichever neighbour is closest to a + b - c. Ties go to a, then b, an order the PNG
    // format fixes because a decoder must repeat the choice. For 10, 20, 12 the estimate is 18 and
    // the result 20.
    int paeth (int a, int b, int c)
    {
        const int p = a + b - c, pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
        return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    }

// Each row gets the filter whose output has the smallest sum of absolute
// values, the usual heuristic for small files.
    std::vector<uint8_t> filterRows (int width, int height, const std::vector<uint8_t>& rgba)
    {
        const size_t stride = (size_t) width * 4;
        std::vector<uint8_t> out;
        out.reserve ((stride + 1) * (size_t) height);
        std::vector<uint8_t> candidate (stride), best (stride);

        for (int y = 0; y < height; ++y)
        {
            const uint8_t* row = rgba.data() + (size_t) y * stride;
            const uint8_t* above = y > 0 ? row - stride : nullptr;
            long bestScore = -1;
            uint8_t bestType = 0;

            for (uint8_t type = 0; type < 5; ++type)
            {
                long score = 0;
                for (size_t i = 0; i < stride; ++i)
                {
                    // The same channel of the pixels to the left, above and above left, 0 beyond
                    // the image's edge. They are unfiltered values, which a decoder has already
                    // restored by this byte.
                    const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = (above && i >= 4) ? above[i - 4] : 0;
                    const int predictor = type == 0 ? 0 : type == 1 ? a
                                                      : type == 2   ? b
                                                      : type == 3   ? (a + b) / 2
                                                                    : paeth (a, b, c);
                    // Wraps modulo 256, which decoding reverses: 3 - 5 is stored as 254, and the
                    // score counts it as 2.
                    candidate[i] = (uint8_t) (row[i] - predictor);
                    score += candidate[i] < 128 ? candidate[i] : 256 - candidate[i];
                }
                if (bestScore < 0 || score < bestScore)
                {
                    bestScore = score;
                    bestType = type;
                    // The swap saves a copy; the next type overwrites every byte of candidate.
                    best.swap (candidate);
                }
            }

            out.push_back (bestType);
            out.insert (out.end(), best.begin(), best.end());
        }
        return out;
    }
} // namespace

std::vector<uint8_t> encodePng (int width, int height, const std::vector<uint8_t>& rgba)
{
    static const uint8_t signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
    std::vector<uint8_t> png (signature, signature + sizeof (signature));

    std::vector<uint8_t> header;
    putBigEndian (header, (uint32_t) width);
    putBigEndian (header, (uint32_t) height);
    header.insert (header.end(), { 8, 6, 0, 0, 0 }); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    putChunk (png, "IHDR", header);

    const std::vector<uint8_t> raw = filterRows (width, height, rgba);
    // The worst-case size. compress2 replaces it with the real one, and the resize then drops the
    // unused tail.
    uLongf packedSize = compressBound ((uLong) raw.size());
    std::vector<uint8_t> packed (packedSize);
    if (compress2 (packed.data(), &packedSize, raw.data(), (uLong) raw.size(), 6) != Z_OK)
        std::abort();
    packed.resize (packedSize);
    putChunk (png, "IDAT", packed);
    putChunk (png, "IEND", {});
    return png;
}
