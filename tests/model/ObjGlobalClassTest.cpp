/*
 * Compares ObjGlobalClass with a table written out by hand: place, range, value kind and NRPN
 * number of the global controls, the way back from a received number to its control, and the texts
 * of the values. expectedRows holds the controls that exist; an index missing from it must read as
 * emptyRow. The kind that get_Param returns is what MainValDes takes to choose a text, and
 * EveryControlNamesItsWholeRange joins the two.
 */
#include "model/ObjGlobalClass.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace
{
    // The rows are filled by position, so the order of these fields must match the braces below.
    // An nrpn of -1 means that the control has no number.
    struct Row
    {
        juce::String caption;
        int left, top, width, height, maximum, kind, type, nrpn;
    };

    // Kind 0 with the range 0 to 0 still has a text, the plain number 0, so a loop over the
    // indexes needs no exception for gaps.
    const Row emptyRow { "", 0, 0, 0, 0, 0, 0, 0, -1 };

    // The global controls as the synthesizer's settings page lays them out.
    std::map<int, Row> expectedRows()
    {
        std::map<int, Row> rows {
            // clang-format off
            { 0,  { "Coarse", 30, 60, 64, 65, 24, 1, 3, 4097 } },
            { 1,  { "Fine", 100, 60, 64, 65, 100, 2, 3, 4096 } },
            { 2,  { "MIDI Channel:", 330, 50, 100, 22, 16, 3, 0, 4098 } },
            { 3,  { "MIDI Clock Mode", 130, 148, 100, 32, 4, 4, 0, 4099 } },
            { 4,  { "MIDI Clock Cable", 130, 182, 100, 32, 1, 5, 0, 4100 } },
            { 5,  { "MIDI Param Send", 130, 216, 100, 32, 2, 6, 0, 4101 } },
            { 6,  { "MIDI Param Recv", 130, 250, 100, 32, 2, 7, 0, 4102 } },
            { 7,  { "MIDI Controller Enable", 230, 106, 170, 20, 1, 8, 1, 4103 } },
            { 8,  { "MIDI SysEx Cable", 350, 148, 100, 32, 1, 9, 0, 4104 } },
            { 9,  { "MIDI Out Select", 350, 182, 100, 32, 2, 10, 0, 4105 } },
            { 10, { "Local Control Off/On", 230, 78, 170, 20, 1, 8, 1, 4107 } },
            { 11, { "Pot Mode:", 570, 148, 100, 32, 2, 11, 0, 4109 } },
            { 12, { "Alternate Tuning", 790, 182, 140, 32, 16, 17, 0, -1 } },
            { 13, { "Mono/Stereo", 570, 250, 100, 32, 1, 16, 0, -1 } },
            { 14, { "ScreenSaver", 690, 248, 170, 20, 1, 8, 1, 4120 } },
            // Never sent: it would otherwise reuse "MIDI Out Select"'s number.
            { 15, { "MIDI Out/Thru", 350, 216, 100, 32, 1, 18, 0, -1 } },
            { 17, { "Key Sens", 790, 216, 60, 32, 9, 46, 0, -1 } },
            { 18, { "Seq. Jack Mode", 570, 216, 100, 32, 3, 12, 0, -1 } },
            { 19, { "Pedal Polarity", 570, 182, 100, 32, 1, 13, 0, -1 } },
            { 46, { "Scale Mode", 790, 148, 100, 32, 21, 45, 0, -1 } },
            { 47, { "MIDI Seq/Arp Out", 250, 248, 150, 20, 1, 8, 1, -1 } },
            // clang-format on
        };
        // The captions count from 3 to 12: index 22 gives 22 - 19 = 3 and index 31 gives 12. The
        // bank rows start 13 indexes later, hence 32 in place of 19.
        for (int index = 22; index <= 31; ++index)
            rows[index] = { " PQ " + juce::String (index - 19) + " Program ", 0, 0, 10, 10, 98, 0, -1, -1 };
        for (int index = 35; index <= 44; ++index)
            rows[index] = { " PQ " + juce::String (index - 32) + " Bank ", 0, 0, 10, 10, 9, 0, -1, -1 };
        return rows;
    }
}

TEST (ObjGlobalClass, EveryControlIndexMatchesTheSettingsTable)
{
    const ObjGlobalClass model;
    const auto rows = expectedRows();

    // Runs past both ends of the table and through its gaps, such as 16, 20 and 21.
    for (int index = -3; index <= 50; ++index)
    {
        const auto found = rows.find (index);
        const Row& row = found != rows.end() ? found->second : emptyRow;

        EXPECT_EQ (model.get_Caption (index), row.caption) << "index " << index;
        EXPECT_EQ (model.get_Left (index), row.left) << "index " << index;
        EXPECT_EQ (model.get_Top (index), row.top) << "index " << index;
        EXPECT_EQ (model.get_Width (index), row.width) << "index " << index;
        EXPECT_EQ (model.get_Height (index), row.height) << "index " << index;
        EXPECT_EQ (model.get_Min (index), 0) << "index " << index;
        EXPECT_EQ (model.get_Max (index), row.maximum) << "index " << index;
        EXPECT_EQ (model.get_Param (index), row.kind) << "index " << index;
        EXPECT_EQ (model.get_CntTyp (index), row.type) << "index " << index;
        EXPECT_EQ (model.get_NRPN (index), row.nrpn) << "index " << index;
    }

    // Written out in full, so that an error in the index arithmetic of expectedRows cannot agree
    // with the same error in the model.
    EXPECT_EQ (model.get_Caption (22), " PQ 3 Program ");
    EXPECT_EQ (model.get_Caption (44), " PQ 12 Bank ");
}

TEST (ObjGlobalClass, ReceivedNumbersMapBackToTheirControl)
{
    const ObjGlobalClass model;
    // The numbers have gaps: 4106, 4108 and 4110 to 4119 belong to no control and must give -1, so
    // a control cannot be found by subtracting 4096.
    const std::map<int, int> carried {
        // clang-format off
        { 4096, 1 }, { 4097, 0 }, { 4098, 2 }, { 4099, 3 }, { 4100, 4 }, { 4101, 5 },
        { 4102, 6 }, { 4103, 7 }, { 4104, 8 }, { 4105, 9 }, { 4107, 10 }, { 4109, 11 },
        { 4120, 14 },
        // clang-format on
    };

    for (int number = 4090; number <= 4125; ++number)
    {
        const auto found = carried.find (number);
        EXPECT_EQ (model.get_ParamFromNRPN (number), found != carried.end() ? found->second : -1) << number;
    }

    // Small values such as 4 are valid control indexes but not valid numbers, so they must not
    // pass through as they are.
    for (int number : { -1, 0, 4, 1024, 2047, 16383, 16384, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (model.get_ParamFromNRPN (number), -1) << number;

    // Sending and receiving agree for every control that is sent.
    for (int index = 0; index < 48; ++index)
    {
        // Controls without a number are passed over, because -1 maps back to -1 and not to their
        // index. Two controls with one number would fail here, since it can lead back to only one
        // of them.
        if (model.get_NRPN (index) != -1)
        {
            EXPECT_EQ (model.get_ParamFromNRPN (model.get_NRPN (index)), index) << "index " << index;
        }
    }
}

TEST (ObjGlobalClass, ValueTextsOfEveryKind)
{
    const ObjGlobalClass model;
    // Kinds 1 and 2 show the value less 12 and less 50, and kind 46 shows it plus 1. Past the end
    // of their lists, kinds 4, 12 and 13 fall back to the plain number, while kinds such as 3 and
    // 5 give an empty text.
    const struct
    {
        int kind;
        int value;
        const char* expected;
    } cases[] = {
        // clang-format off
        { 0, 0, "0" }, { 0, 98, "98" },
        { 1, 0, "-12" }, { 1, 12, "0" }, { 1, 24, "12" },
        { 2, 0, "-50" }, { 2, 100, "50" },
        { 3, 0, "All Channels" }, { 3, 1, "Channel 1" }, { 3, 16, "Channel 16" }, { 3, 17, "" },
        { 4, 0, "OFF" }, { 4, 1, "OUT MASTER" }, { 4, 4, "SLAVE No S/S" }, { 4, 5, "5" },
        { 5, 0, "MIDI port" }, { 5, 1, "USB" }, { 5, 2, "" },
        { 6, 0, "OFF" }, { 6, 2, "NRPN" }, { 6, 3, "" },
        { 7, 0, "OFF" }, { 7, 1, "CC" }, { 7, 3, "" },
        { 8, 0, "ON" }, { 8, 1, "OFF" }, { 8, 2, "" },
        { 9, 0, "MIDI" }, { 9, 1, "USB" }, { 9, 2, "" },
        { 10, 0, "MIDI" }, { 10, 2, "MIDI/USB" }, { 10, 3, "" },
        { 11, 0, "Relative" }, { 11, 2, "Jump" }, { 11, 3, "" },
        { 12, 0, "Pedal" }, { 12, 3, "Gate+Trigger" }, { 12, 4, "4" },
        { 13, 0, "Normal" }, { 13, 1, "Reverse" }, { 13, 2, "2" },
        { 14, 7, "7" }, { 15, 300, "300" },
        { 16, 0, "Stereo" }, { 16, 1, "Mono" }, { 16, 2, "" },
        { 17, 0, "Equal Temperam." }, { 17, 4, "1/4 Tone Equal Temp." }, { 17, 16, "Arabian C" }, { 17, 17, "" },
        { 18, 0, "Out" }, { 18, 1, "Thru" }, { 18, 2, "" },
        { 19, 0, "0->0" }, { 19, 15, "15->32760" }, { 19, 24, "24->65535" }, { 19, 25, "" },
        { 20, 0, "" }, { 32, 5, "" }, { 44, 1, "" },
        { 45, 0, "Normal" }, { 45, 16, "RegaB." }, { 45, 21, "JP Miyakob" }, { 45, 22, "" },
        { 46, 0, "1" }, { 46, 9, "10" }, { 46, std::numeric_limits<int>::max(), "2147483648" },
        { 1, std::numeric_limits<int>::min(), "-2147483660" },
        { 47, 0, "" }, { -1, 0, "" }, { 1000, 3, "" },
        // clang-format on
    };
    // Two cases leave the range of a 32-bit int: kind 46 turns 2147483647 into 2147483648, and
    // kind 1 turns the lowest int into -2147483660. The sums therefore need a wider type.
    for (const auto& c : cases)
        EXPECT_EQ (model.MainValDes (c.kind, c.value), juce::String (c.expected)) << "kind " << c.kind << ", value " << c.value;
}

TEST (ObjGlobalClass, TuningNames)
{
    // These are the names that MainValDes gives for kind 17, with 16 as the last value and an
    // empty text outside.
    const ObjGlobalClass model;
    EXPECT_EQ (model.MasterScale (0), "Equal Temperam.");
    EXPECT_EQ (model.MasterScale (8), "JI A7/5D");
    EXPECT_EQ (model.MasterScale (16), "Arabian C");
    EXPECT_EQ (model.MasterScale (17), "");
    EXPECT_EQ (model.MasterScale (-1), "");
}

// Every control's range has a text for each value, so its value menu leaves
// none of them out.
TEST (ObjGlobalClass, EveryControlNamesItsWholeRange)
{
    const ObjGlobalClass model;
    for (int index = 0; index < 48; ++index)
    {
        // Raising a maximum without adding a text fails here: control 9 runs from 0 to 2, and its
        // kind 10 has nothing for 3. An empty text for a value in range would leave a blank menu
        // entry.
        for (int v = model.get_Min (index); v <= model.get_Max (index); ++v)
            EXPECT_TRUE (model.MainValDes (model.get_Param (index), v).isNotEmpty()) << "index " << index << ", value " << v;
    }
}

TEST (ObjGlobalClass, NewModelHoldsSeventyZeroValues)
{
    ObjGlobalClass model;
    // Valid indexes are 0 to 69, so the reads of 70 and -1 below lie just outside at either end.
    ASSERT_EQ (model.controlValues.size(), 70);
    for (float value : model.controlValues)
        EXPECT_EQ (value, 0.0f);

    // A read beyond the array reads 0.
    EXPECT_EQ (model.controlValues[70], 0.0f);
    EXPECT_EQ (model.controlValues[-1], 0.0f);
}
