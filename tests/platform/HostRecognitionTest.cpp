#include "platform/HostRecognition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
    struct HostCase
    {
        const char* path;
        const char* fileName;
        int code;
    };

    constexpr HostCase hostCases[] = {
        // clang-format off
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
        // clang-format on
    };
}

TEST (HostRecognition, FirstMatchInTableOrderGivesTheCode)
{
    for (const auto& c : hostCases)
        EXPECT_EQ (Plugin_HostType (c.path, c.fileName), c.code) << c.path << " | " << c.fileName;
}

namespace
{
    // Set only in a copy of this program started under a host's name by the
    // test below: the code that copy must work out from its own path.
    constexpr const char* expectedCodeVariable = "TESSALINE_EXPECTED_HOST_CODE";
    constexpr const char* ownTest = "HostRecognition.TheTestProgramIsNoKnownHostAndTheCodeStays";
}

TEST (HostRecognition, TheTestProgramIsNoKnownHostAndTheCodeStays)
{
    const char* expected = std::getenv (expectedCodeVariable);
    const int code = expected != nullptr ? std::atoi (expected) : HostCodes::unknown;
    EXPECT_EQ (currentHostType(), code);

    if (expected == nullptr)
        return;

    // The copy renames itself: the path now says no known host, and the code
    // worked out at first use stays.
    const auto self = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    const auto renamed = self.getSiblingFile ("renamed");
    ASSERT_TRUE (self.moveFileTo (renamed));
    ASSERT_EQ (juce::File::getSpecialLocation (juce::File::hostApplicationPath), renamed);
    EXPECT_EQ (currentHostType(), code);
}

// The program itself under a host's name: a link to this test program runs
// the test above and must find that host in its own path.
TEST (HostRecognition, AProgramUnderAHostsNameIsThatHostForItsWholeRun)
{
    struct CopyCase
    {
        const char* path;
        int code;
    };
    const CopyCase cases[] = {
        // clang-format off
        { "REAPER",                  11 },
        { "Live 8.2.app/Live",       3 },
        { "Logic Pro X",             HostCodes::logic },
        { "tessaline_platform_copy", HostCodes::unknown },
        // clang-format on
    };

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto folder = home.getChildFile ("host-copy");
        ASSERT_TRUE (folder.deleteRecursively());
        const auto copy = folder.getChildFile (c.path);
        ASSERT_TRUE (copy.getParentDirectory().createDirectory());
        if (::link (self.getFullPathName().toRawUTF8(), copy.getFullPathName().toRawUTF8()) != 0)
        {
            ASSERT_TRUE (self.copyFileTo (copy));
        }

        setenv (expectedCodeVariable, juce::String (c.code).toRawUTF8(), 1);
        juce::ChildProcess child;
        const bool started = child.start (juce::StringArray { copy.getFullPathName(), juce::String ("--gtest_filter=") + ownTest });
        unsetenv (expectedCodeVariable);
        ASSERT_TRUE (started);

        // A real process on its own time: bounded, and said so when it is exceeded.
        const bool finished = child.waitForProcessToFinish (60000);
        if (! finished)
            child.kill();
        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE (finished) << "the copy under the host's name did not finish in 60 s";
        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    }

    home.getChildFile ("host-copy").deleteRecursively();
}
