// Writes the factory data resource as a C++ source file: the opening marker,
// the four factory banks and the closing marker, as one constant array.
// Usage: tessaline_factory_gen <output.cpp>

#include "FactoryPrograms.h"

#include <cstdio>
#include <fstream>
#include <string>

// Returns 2 for wrong arguments, 1 for a failed write or rename and 0 on success, so a build step
// can stop on failure.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }

    const std::string opening = "ZEZ2____Data>";
    const std::string closing = "<ZEZ2____Data";
    const auto banks = FactoryPrograms::buildBanks();

    std::string bytes = opening;
    // Each marker is 13 characters, so the array is 26 bytes longer than the banks. The
    // static_assert written below compares this total with resourceBytes.
    bytes.append (banks.begin(), banks.end());
    bytes += closing;

    const std::string target = argv[1];
    const std::string temporary = target + ".tmp";
    {
        // The stream has its own block so that it is closed before the rename.
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << "// Made at build time by tessaline_factory_gen; not to be edited.\n"
               "#include \"model/BankFolder.h\"\n\n"
               "namespace BankFolder\n{\n"
               "const unsigned char zez2_user_dat["
            << bytes.size() << "] = {\n";

        for (size_t i = 0; i < bytes.size(); ++i)
        {
            // The inner cast keeps 0xFF at 255 where char is signed; the outer one prints a
            // number, not a character.
            out << (unsigned) (unsigned char) bytes[i] << ',';
            if (i % 64 == 63)
                out << '\n';
        }

        out << "\n};\nconst int zez2_user_datSize = " << bytes.size() << ";\n"
                                                                         "static_assert (sizeof (zez2_user_dat) == resourceBytes, \"factory data size\");\n}\n";

        if (! out)
            return 1;
    }

    return std::rename (temporary.c_str(), target.c_str()) == 0 ? 0 : 1;
}
