// Writes the editor's embedded images as C++: EmbeddedImages.h declares, for
// every image, its whole PNG file as a byte array and its byte count;
// EmbeddedImages.cpp defines the arrays. A file whose text is unchanged is
// left alone, so a rebuild of the generator recompiles nothing downstream.
// Usage: tessaline_image_gen <output folder>

#include "ImageDesigns.h"
#include "PngWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    // Returns true both when the file already holds this text and when the new text has been put
    // in place; false means a failed write or rename.
    bool writeIfChanged (const std::string& path, const std::string& text)
    {
        {
            // Binary mode compares the bytes exactly as stored, and the inner scope closes this
            // stream before the rename below. A file that can't be opened, as on a first run,
            // counts as changed.
            std::ifstream in (path, std::ios::binary);
            if (in)
            {
                std::ostringstream old;
                old << in.rdbuf();
                if (old.str() == text)
                    return true;
            }
        }
        // The text goes to a sibling file first, so the file at path is not truncated while the
        // new text is being written.
        const std::string temporary = path + ".tmp";
        {
            std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
            out << text;
            if (! out)
                return false;
        }
        return std::rename (temporary.c_str(), path.c_str()) == 0;
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    std::ostringstream header, source;
    header << "// Made at build time by tessaline_image_gen; not to be edited.\n"
              "// Each image is a whole PNG file (8-bit RGBA); NAME holds its bytes and\n"
              "// NAMESize their count. The comments give each image's pixel size.\n"
              "#pragma once\n\n"
              "namespace EmbeddedImages\n{\n";
    source << "// Made at build time by tessaline_image_gen; not to be edited.\n"
              "#include \"EmbeddedImages.h\"\n\n"
              "namespace EmbeddedImages\n{\n";

    for (const auto& design : imageDesigns())
    {
        raster::Canvas canvas (design.width, design.height);
        design.draw (canvas);
        const auto png = encodePng (design.width, design.height, canvas.rgba());

        // A const array at namespace scope has internal linkage by default; extern here, seen by
        // the source through its include, lets other files link to it.
        header << "extern const unsigned char " << design.name << "[]; // " << design.width << " x " << design.height << "\n"
               << "constexpr int " << design.name << "Size = " << png.size() << ";\n";

        source << "alignas (8) const unsigned char " << design.name << "[" << png.size() << "] = {\n";
        for (size_t i = 0; i < png.size(); ++i)
        {
            // The cast makes the stream print a number instead of a character. The comma after the
            // last value is legal in an initializer.
            source << (unsigned) png[i] << ',';
            // Breaks the line after 40 values, at i = 39, 79 and so on.
            if (i % 40 == 39)
                source << '\n';
        }
        source << "\n};\n";
    }

    header << "} // namespace EmbeddedImages\n";
    source << "} // namespace EmbeddedImages\n";

    // If the header fails, the source is not attempted. Exit code 1 means a failed write, 2 wrong
    // usage.
    const bool ok = writeIfChanged (folder + "/EmbeddedImages.h", header.str())
                    && writeIfChanged (folder + "/EmbeddedImages.cpp", source.str());
    return ok ? 0 : 1;
}
