#pragma once

// The synthesizer's four factory banks, compiled into the plug-in: the text
// "ZEZ2____Data>", then banks F1 to F4 of 128 program images each, then the
// text "<ZEZ2____Data". The bytes are made at build time by the factory-bank
// generator in tools/ and are read-only for every instance.
namespace BankFolder
{
    extern const unsigned char zez2_user_dat[];
    extern const int zez2_user_datSize;

    constexpr int markerLength = 13;                   // "ZEZ2____Data>" and "<ZEZ2____Data"
    constexpr int programBytes = 2048;
    constexpr int programsPerBank = 128;
    constexpr int bankBytes = programBytes * programsPerBank;   // 262,144
    constexpr int factoryBanks = 4;
    constexpr int resourceBytes = 2 * markerLength + factoryBanks * bankBytes;  // 1,048,602
}
