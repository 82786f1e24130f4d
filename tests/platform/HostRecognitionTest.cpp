#include "platform/HostRecognition.h"

#include <gtest/gtest.h>

namespace
{
    struct HostCase
    {
        const char* path;
        const char* fileName;
        int code;
    };

    constexpr HostCase hostCases[] = {
        // Versions are recognised in the path, ahead of the family in the file name.
        { "/Applications/Ableton LIVE 6.0.7/Live",            "Live",               1 },
        { "C:/Programs/Ableton/live 7.0.18/Live.exe",         "Live.exe",           2 },
        { "/Applications/Live 8.2.app/Contents/MacOS/Live",   "Live",               3 },
        { "/Applications/Live 9/Contents/MacOS/Live",         "Live",               4 },
        // "Live" comes before "Logic" in the order.
        { "/opt/Live Logic",                                  "Live Logic",         4 },
        { "/Applications/Adobe PREMIERE Pro",                 "adobe premiere pro", 5 },
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", "Logic Pro X", 6 },
        // "Logic" is matched in its own case only.
        { "/Applications/logic pro",                          "logic pro",          0 },
        { "/x/Logic/host",                                    "host",               0 },
        { "C:/Pro Tools/ProTools.exe",                        "PRO TOOLS.exe",      9 },
        { "C:/Steinberg/Cubase 4/Cubase4.exe",                "cubase 4.exe",       14 },
        { "/c/Cubase 5.exe",                                  "Cubase 5.exe",       15 },
        { "/c/Cubase 6.exe",                                  "Cubase 6.exe",       18 },
        { "/c/Cubase 7.exe",                                  "Cubase 7.exe",       19 },
        { "/c/Cubase 8.exe",                                  "CUBASE 8.exe",       17 },
        { "C:/Steinberg/WaveLab 7/WaveLab.exe",               "WaveLab.exe",        22 },
        { "C:/Steinberg/WaveLab 8/wavelab.exe",               "wavelab.exe",        23 },
        { "/Applications/WaveBurner.app",                     "waveburner",         27 },
        { "/Applications/Digital Performer",                  "Digital Performer",  28 },
        { "/Applications/digital performer",                  "digital performer",  0 },
        { "/usr/bin/REAPER",                                  "REAPER",             11 },
        { "C:/PreSonus/studio one 3/Studio One.exe",          "Studio One.exe",     29 },
        { "/usr/bin/ardour7",                                 "ardour7",            0 },
        { "",                                                 "",                   0 },
    };
}

TEST (HostRecognition, FirstMatchInTableOrderGivesTheCode)
{
    for (const auto& c : hostCases)
        EXPECT_EQ (Plugin_HostType (c.path, c.fileName), c.code) << c.path << " | " << c.fileName;
}

TEST (HostRecognition, TheTestProgramIsNoKnownHostAndTheCodeStays)
{
    const int code = currentHostType();
    EXPECT_EQ (code, HostCodes::unknown);
    EXPECT_EQ (currentHostType(), code);
}
