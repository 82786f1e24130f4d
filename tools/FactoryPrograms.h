#pragma once

#include <cstdint>
#include <vector>

// The synthesizer's four factory banks as this plug-in ships them: 512 program
// images of 2048 bytes, banks F1 to F4 in order, made deterministically from
// the layer row table and a recipe per program category.
namespace FactoryPrograms
{
    constexpr int imageBytes = 2048;
    constexpr int programsPerBank = 128;
    constexpr int banks = 4;

    std::vector<std::uint8_t> buildBanks();
}
