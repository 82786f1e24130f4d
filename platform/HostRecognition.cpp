/*
 * Searches the host's path or file name for known host names, row by row, and returns the code of
 * the first row that matches. The lookup depends on nothing but its two texts; the process-wide
 * wrapper feeds it the real application path once and keeps the answer.
 */
#include "HostRecognition.h"

namespace
{
    enum class Where
    {
        path,
        fileName
    };
    enum class Case
    {
        ignored,
        exact
    };

    struct HostRow
    {
        const char* text;
        Where where;
        Case matchCase;
        int code;
    };

    // Tested in this order; the first match wins, so the versioned names come
    // before their plain family name.
    constexpr HostRow hostRows[] = {
        // clang-format off
        { "Live 6.",           Where::path,     Case::ignored, 1 },
        { "Live 7.",           Where::path,     Case::ignored, 2 },
        { "Live 8.",           Where::path,     Case::ignored, 3 },
        { "Live",              Where::fileName, Case::ignored, 4 },
        { "Adobe Premiere",    Where::fileName, Case::ignored, 5 },
        { "Logic",             Where::fileName, Case::exact,   HostCodes::logic },
        { "Pro Tools",         Where::fileName, Case::ignored, 9 },
        { "Cubase 4",          Where::fileName, Case::ignored, 14 },
        { "Cubase 5",          Where::fileName, Case::ignored, 15 },
        { "Cubase 6",          Where::fileName, Case::ignored, 18 },
        { "Cubase 7",          Where::fileName, Case::ignored, 19 },
        { "Cubase",            Where::fileName, Case::ignored, 17 },
        { "Wavelab 7",         Where::path,     Case::ignored, 22 },
        { "Wavelab",           Where::fileName, Case::ignored, 23 },
        { "WaveBurner",        Where::fileName, Case::ignored, 27 },
        { "Digital Performer", Where::fileName, Case::exact,   28 },
        { "reaper",            Where::fileName, Case::ignored, 11 },
        { "Studio One",        Where::path,     Case::ignored, 29 },
        // clang-format on
    };
}

int Plugin_HostType (const juce::String& hostPath, const juce::String& hostFileName)
{
    // Row order decides: a file name with "Cubase 5" gives 15 before the plain "Cubase" row could
    // give 17, and a path with "Live 8." gives 3 even if the file name also contains "Live".
    for (const auto& row : hostRows)
    {
        const auto& subject = row.where == Where::path ? hostPath : hostFileName;
        // A substring test, so a path row also matches on a folder name. With Case::exact, a file
        // name spelled "logic" misses the "Logic" row.
        const bool found = row.matchCase == Case::exact ? subject.contains (row.text)
                                                        : subject.containsIgnoreCase (row.text);
        if (found)
            return row.code;
    }

    return HostCodes::unknown;
}

int currentHostType()
{
    // A local static is initialised once even when several threads arrive together; later calls
    // just return the stored code.
    static const int code = [] {
        const auto host = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
        return Plugin_HostType (host.getFullPathName(), host.getFileName());
    }();

    return code;
}
