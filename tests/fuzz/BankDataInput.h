#pragma once

// The description of a bank data file that BankDataFile and BankDataBytes
// take as input: byte 0 the length (0 a whole file's; 1 a whole file's plus
// the signed 16-bit number of bytes 1-2, 2 the 24-bit number of bytes 1-3);
// bytes 4-6 where the rest of the input is written over a whole file of
// pattern bytes between its two markers.

#include "controller/SettingsFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz::bankdata
{
    constexpr size_t headerBytes = 7;

    inline juce::uint8 patternByte (size_t position)
    {
        return (juce::uint8) ((position * 131 + (position >> 11) * 7 + 1) & 0xFF);
    }

    inline size_t lengthOf (const uint8_t* data)
    {
        using namespace SettingsFiles;
        if (data[0] % 3 == 1)
            return (size_t) ((int) dataFileBytes + (int) (int16_t) ((data[1] << 8) | data[2]));
        if (data[0] % 3 == 2)
            return ((size_t) data[1] << 16) | ((size_t) data[2] << 8) | data[3];
        return (size_t) dataFileBytes;
    }

    // Where the input's bytes after the header go in a file of that length.
    inline size_t offsetOf (const uint8_t* data, size_t length)
    {
        return (((size_t) data[4] << 16) | ((size_t) data[5] << 8) | data[6]) % length;
    }

    // A file the plug-in takes: its start marker and all eight banks; what
    // follows the last bank is not read.
    inline bool isTaken (const juce::uint8* file, size_t length)
    {
        using namespace SettingsFiles;
        return length >= (size_t) dataBanksEnd && std::memcmp (file, dataStartMarker, (size_t) markerBytes) == 0;
    }
}
