#include "ObjProgramClass.h"

namespace
{
    struct GroupData
    {
        const char* name;
        const char* smallName;
        int left, top, width, height;
    };

    // The panels of one layer's strip, 3756 by 332, by group number 1..15. The
    // top half runs 15, 11, 13, 12, 4, 5, 8 and the bottom half 10, 1, 2, 3, both
    // ending at 2356; the full-height groups 6, 7 and 14 follow. Unison has a name
    // but no place: its rows live in the miscellaneous panel.
    constexpr GroupData groups[] = {
        // clang-format off
        { "OSCILLATORS",    "OSC",    280,  166, 726, 166 },  // 1
        { "AMPLIFIER",      "AMP",    1006, 166, 726, 166 },  // 2
        { "AUXILIARY ENV.", "AUX.",   1732, 166, 624, 166 },  // 3
        { "LOWPASS FILTER", "LPF",    1006, 0,   726, 166 },  // 4
        { "EFFECT",         "EX",     1732, 0,   310, 166 },  // 5
        { "LFO",            "LFO",    2356, 0,   530, 332 },  // 6
        { "MODULATION",     "MOD",    2886, 0,   490, 332 },  // 7
        { "GLIDE",          "GLIDE",  2042, 0,   314, 166 },  // 8
        { "UNISON",         "UNIS",   -1000, 0,  0,   0   },  // 9
        { "MISCELLANEOUS",  "MISC",   0,    166, 280, 166 },  // 10
        { "CLOCK",          "CLK",    280,  0,   224, 166 },  // 11
        { "SEQUENCER",      "SEQ",    690,  0,   316, 166 },  // 12
        { "ARPEGGIATOR",    "ARP",    504,  0,   186, 166 },  // 13
        { "CONTROLS",       "CNTR",   3376, 0,   380, 332 },  // 14
        { "LCD",            "LCD",    0,    0,   280, 166 },  // 15
        // clang-format on
    };

    // Any other number is a group with no name and no place, left of the strip.
    constexpr GroupData noGroup { "", "", -1000, 0, 0, 0 };

    constexpr int groupCount = (int) (sizeof (groups) / sizeof (groups[0]));
    static_assert (groupCount == 15, "groups are numbered 1..15");

    const GroupData& groupOf (int group)
    {
        return (group >= 1 && group <= groupCount) ? groups[group - 1] : noGroup;
    }
}

// clang-format off
juce::String ObjProgramClass::GroupName (int group) const      { return groupOf (group).name; }
juce::String ObjProgramClass::GroupNameSmall (int group) const { return groupOf (group).smallName; }
int ObjProgramClass::Group_L (int group) const                 { return groupOf (group).left; }
int ObjProgramClass::Group_T (int group) const                 { return groupOf (group).top; }
int ObjProgramClass::Group_W (int group) const                 { return groupOf (group).width; }
int ObjProgramClass::Group_H (int group) const                 { return groupOf (group).height; }
// clang-format on
