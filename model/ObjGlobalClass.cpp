/*
 * Answers questions about the synthesizer's global settings from constant tables, with the control
 * index as the row number. The attribute getters go through one bounds-checked row lookup, so a
 * bad index gives neutral values instead of a read outside the table. Turning a value into text
 * takes two steps: get_Param gives the control's label kind, and MainValDes finds that kind's rule
 * and applies it to the value. get_ParamFromNRPN goes the other way, from a received number back
 * to the index. The only mutable state is controlValues, which the constructor fills and none of
 * the lookups read.
 */
#include "ObjGlobalClass.h"

#include <iterator>

namespace
{
    // The table below fills this by position, so the order of the fields is part of the table:
    // swapping two int members would still compile and silently exchange their columns.
    struct GlobalControl
    {
        // Keep this plain ASCII, because get_Caption converts it with juce::String's const char*
        // constructor, which expects ASCII.
        const char* caption;
        int left, top, width, height;
        int maximum;
        int kind;      // value-label kind
        int type;      // control type
        int nrpn;
    };

    // One row per control index. Coarse and Fine carry each other's NRPN
    // offsets. "MIDI Out/Thru" (15) is never sent: no received number leads
    // back to it, and sending it under "MIDI Out Select"'s number would set
    // that setting instead.
    constexpr GlobalControl controls[] = {
        // clang-format off
        { "Coarse",                 30,  60,  64, 65, 24,  1,  3, 4097 }, // 0
        { "Fine",                   100, 60,  64, 65, 100, 2,  3, 4096 },
        { "MIDI Channel:",          330, 50, 100, 22, 16,  3,  0, 4098 },
        { "MIDI Clock Mode",        130, 148, 100, 32, 4,  4,  0, 4099 },
        { "MIDI Clock Cable",       130, 182, 100, 32, 1,  5,  0, 4100 },
        { "MIDI Param Send",        130, 216, 100, 32, 2,  6,  0, 4101 }, // 5
        { "MIDI Param Recv",        130, 250, 100, 32, 2,  7,  0, 4102 },
        { "MIDI Controller Enable", 230, 106, 170, 20, 1,  8,  1, 4103 },
        { "MIDI SysEx Cable",       350, 148, 100, 32, 1,  9,  0, 4104 },
        { "MIDI Out Select",        350, 182, 100, 32, 2,  10, 0, 4105 },
        { "Local Control Off/On",   230, 78,  170, 20, 1,  8,  1, 4107 }, // 10
        { "Pot Mode:",              570, 148, 100, 32, 2,  11, 0, 4109 },
        { "Alternate Tuning",       790, 182, 140, 32, 16, 17, 0, -1 },
        { "Mono/Stereo",            570, 250, 100, 32, 1,  16, 0, -1 },
        { "ScreenSaver",            690, 248, 170, 20, 1,  8,  1, 4120 },
        { "MIDI Out/Thru",          350, 216, 100, 32, 1,  18, 0, -1 },   // 15
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },
        { "Key Sens",               790, 216, 60,  32, 9,  46, 0, -1 },
        { "Seq. Jack Mode",         570, 216, 100, 32, 3,  12, 0, -1 },
        { "Pedal Polarity",         570, 182, 100, 32, 1,  13, 0, -1 },
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },   // 20
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },
        { " PQ 3 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 4 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 5 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 6 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },   // 25
        { " PQ 7 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 8 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 9 Program ",         0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 10 Program ",        0,   0,   10,  10, 98, 0, -1, -1 },
        { " PQ 11 Program ",        0,   0,   10,  10, 98, 0, -1, -1 },   // 30
        { " PQ 12 Program ",        0,   0,   10,  10, 98, 0, -1, -1 },
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },
        { " PQ 3 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },   // 35
        { " PQ 4 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 5 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 6 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 7 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 8 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },   // 40
        { " PQ 9 Bank ",            0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 10 Bank ",           0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 11 Bank ",           0,   0,   10,  10, 9,  0, -1, -1 },
        { " PQ 12 Bank ",           0,   0,   10,  10, 9,  0, -1, -1 },
        { "",                       0,   0,   0,   0,  0,  0,  0, -1 },   // 45
        { "Scale Mode",             790, 148, 100, 32, 21, 45, 0, -1 },
        { "MIDI Seq/Arp Out",       250, 248, 150, 20, 1,  8,  1, -1 },
        // clang-format on
    };
    constexpr int controlCount = (int) std::size (controls);
    // A row's position is its control index, so a row added or lost in the middle would shift
    // every later control. This stops such a build, but it cannot notice two rows that trade
    // places.
    static_assert (controlCount == 48);

    // Stands in for a row when the index is out of range. Its NRPN is -1 rather than 0, so it
    // reads as having no number.
    constexpr GlobalControl emptyControl { "", 0, 0, 0, 0, 0, 0, 0, -1 };

    // The reference stays valid for the whole run, since both the table and the empty row have
    // static storage.
    const GlobalControl& control (int index)
    {
        if (index < 0 || index >= controlCount)
            return emptyControl;
        return controls[index];
    }

    // Larger than controlCount: entries 48 to 69 have a value but no row, so the getters return
    // the empty row for them.
    constexpr int valueCount = 70;

    // The position is the value, here as in the lists that follow, so the order must stay. With
    // "All Channels" at 0, value 5 reads "Channel 5", and the 17 texts cover the control's range 0
    // to 16.
    constexpr const char* channelNames[] = {
        // clang-format off
        "All Channels", "Channel 1", "Channel 2", "Channel 3", "Channel 4", "Channel 5",
        "Channel 6", "Channel 7", "Channel 8", "Channel 9", "Channel 10", "Channel 11",
        "Channel 12", "Channel 13", "Channel 14", "Channel 15", "Channel 16",
        // clang-format on
    };
    constexpr const char* clockModeNames[] = { "OFF", "OUT MASTER", "SLAVE", "SLAVE THRU", "SLAVE No S/S" };
    constexpr const char* clockCableNames[] = { "MIDI port", "USB" };
    constexpr const char* paramTransferNames[] = { "OFF", "CC", "NRPN" };
    // Value 0 reads "ON" and 1 reads "OFF", the reverse of the lists that begin with "OFF".
    constexpr const char* onFirstNames[] = { "ON", "OFF" };
    constexpr const char* cableNames[] = { "MIDI", "USB" };
    constexpr const char* outSelectNames[] = { "MIDI", "USB", "MIDI/USB" };
    constexpr const char* potModeNames[] = { "Relative", "PassThru", "Jump" };
    constexpr const char* jackModeNames[] = { "Pedal", "Trigger", "Gate", "Gate+Trigger" };
    constexpr const char* polarityNames[] = { "Normal", "Reverse" };
    constexpr const char* stereoNames[] = { "Stereo", "Mono" };
    constexpr const char* outThruNames[] = { "Out", "Thru" };

    // Shared by label kind 17 and MasterScale, so an edit here changes both. The 17 entries match
    // the maximum of 16 in the "Alternate Tuning" row.
    constexpr const char* tuningNames[] = {
        // clang-format off
        "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
        "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D",
        "3-5 Latt A", "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam",
        "JI Min Yam", "Partch 11", "Arabian C",
        // clang-format on
    };

    constexpr const char* mappedValueNames[] = {
        // clang-format off
        "0->0", "1->255", "2->2730", "3->8190", "4->8224", "5->13650", "6->16380",
        "7->19110", "8->21840", "9->24415", "10->24570", "11->27300", "12->30030",
        "13->32760", "14->35490", "15->32760", "16->40950", "17->43680", "18->46410",
        "19->49140", "20->51870", "21->54600", "22->57330", "23->60080", "24->65535",
        // clang-format on
    };

    // 22 entries for the "Scale Mode" range 0 to 21; a longer list needs a higher maximum in that
    // row as well.
    constexpr const char* scaleNames[] = {
        // clang-format off
        "Normal", "Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian",
        "Locrian", "MajPenta", "MinPenta", "WholeTone", "Diminished", "ComboDim",
        "Altered", "MajBlues", "MinBlues", "RegaB.", "RegaG.", "RegaT.", "Hawaiian",
        "Ryukyu", "JP Miyakob",
        // clang-format on
    };

    // What a value outside a kind's texts reads: the number (value plus the
    // kind's offset) or nothing. A value that no control of a kind can take
    // reads empty, so a value menu built over a wider range leaves it out.
    enum class Beyond
    {
        // For example, clock mode has five texts, so value 5 reads "5".
        number,
        empty
    };

    // One rule for turning a value into text: a list of texts, a shifted number, or a list that
    // falls back to the number.
    struct ValueKind
    {
        int kind;
        const char* const* texts;
        // Zero for a purely numeric kind, which keeps valueText from touching its null texts
        // pointer.
        int count;
        Beyond beyond;
        // Added only when the number is shown; the stored value stays unshifted.
        int offset;
    };

    // N is deduced from the array, so the count follows the list when texts are added or removed.
    // Only the pointer is kept, so the array must outlive the entry, as the namespace-level lists
    // do.
    template <size_t N>
    constexpr ValueKind listed (int kind, const char* const (&texts)[N], Beyond beyond)
    {
        return { kind, texts, (int) N, beyond, 0 };
    }

    // The offset lets a control that counts from 0 show a signed or one-based number. Kind 1 with
    // -12 shows 0 as "-12", 12 as "0" and 24 as "12"; kind 46 with 1 shows 0 to 9 as "1" to "10".
    constexpr ValueKind numbered (int kind, int offset)
    {
        return { kind, nullptr, 0, Beyond::number, offset };
    }

    // Value-label kinds; a kind that is not listed (20 to 44, and anything
    // below 0 or above 46) reads empty for every value.
    constexpr ValueKind valueKinds[] = {
        // clang-format off
        numbered (0, 0),
        numbered (1, -12),
        numbered (2, -50),
        listed (3,  channelNames,       Beyond::empty),
        listed (4,  clockModeNames,     Beyond::number),
        listed (5,  clockCableNames,    Beyond::empty),
        listed (6,  paramTransferNames, Beyond::empty),
        listed (7,  paramTransferNames, Beyond::empty),
        listed (8,  onFirstNames,       Beyond::empty),
        listed (9,  cableNames,         Beyond::empty),
        listed (10, outSelectNames,     Beyond::empty),
        listed (11, potModeNames,       Beyond::empty),
        listed (12, jackModeNames,      Beyond::number),
        listed (13, polarityNames,      Beyond::number),
        numbered (14, 0),
        numbered (15, 0),
        listed (16, stereoNames,        Beyond::empty),
        listed (17, tuningNames,        Beyond::empty),
        listed (18, outThruNames,       Beyond::empty),
        listed (19, mappedValueNames,   Beyond::empty),
        listed (45, scaleNames,         Beyond::empty),
        numbered (46, 1),
        // clang-format on
    };

    // Tries the text list first, then the number, then gives up with an empty string.
    juce::String valueText (const ValueKind& kind, int value)
    {
        // A negative value must fail here, or it would index before the list.
        if (value >= 0 && value < kind.count)
            return kind.texts[value];
        // The sum is made in 64 bits, so even the largest int plus a positive offset cannot
        // overflow.
        if (kind.beyond == Beyond::number)
            return juce::String ((juce::int64) value + kind.offset);
        return {};
    }
}

ObjGlobalClass::ObjGlobalClass()
{
    // Zero is a valid start for each control, because get_Min is 0 for all of them. Controls shown
    // with an offset therefore start at their lowest label: "Coarse" reads "-12", not "0".
    controlValues.insertMultiple (0, 0.0f, valueCount);
}

ObjGlobalClass::~ObjGlobalClass() = default;

juce::String ObjGlobalClass::get_Caption (int index) const { return control (index).caption; }
// clang-format off
int ObjGlobalClass::get_Left (int index) const             { return control (index).left; }
int ObjGlobalClass::get_Top (int index) const              { return control (index).top; }
int ObjGlobalClass::get_Width (int index) const            { return control (index).width; }
int ObjGlobalClass::get_Height (int index) const           { return control (index).height; }
// The index is ignored because every range starts at 0; negative readings come from the label
// kind's offset.
int ObjGlobalClass::get_Min (int) const                    { return 0; }
int ObjGlobalClass::get_Max (int index) const              { return control (index).maximum; }
// Pass this to MainValDes as its kind. Blank rows give 0, which is itself a valid kind that shows
// the plain number.
int ObjGlobalClass::get_Param (int index) const            { return control (index).kind; }
// Blank rows and bad indices give 0, the same as a value menu, so the type alone does not prove
// that a control exists; their zero width and height do.
int ObjGlobalClass::get_CntTyp (int index) const           { return control (index).type; }
int ObjGlobalClass::get_NRPN (int index) const             { return control (index).nrpn; }
// clang-format on

int ObjGlobalClass::get_ParamFromNRPN (int number) const
{
    // -1 marks rows without a number, so a search for it would wrongly match the first of them,
    // index 12.
    if (number < 0)
        return -1;

    // The first match wins, so numbers must stay unique in the table. 4097 gives 0 and 4096 gives
    // 1, while 4106, which no row carries, falls through to -1.
    for (int index = 0; index < controlCount; ++index)
        if (controls[index].nrpn == number)
            return index;

    return -1;
}

juce::String ObjGlobalClass::MainValDes (int kind, int value) const
{
    // Searched by the kind field rather than indexed, because the kinds jump from 19 to 45 and
    // position and kind part there.
    for (const auto& entry : valueKinds)
        if (entry.kind == kind)
            return valueText (entry, value);

    return {};
}

juce::String ObjGlobalClass::MasterScale (int value) const
{
    // Gives the same results as MainValDes with kind 17, without the search through the kinds.
    if (value < 0 || value >= (int) std::size (tuningNames))
        return {};
    return tuningNames[value];
}
