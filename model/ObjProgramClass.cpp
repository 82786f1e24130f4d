#include "ObjProgramClass.h"

namespace
{
    struct SpecialRow
    {
        const char* name;
        int group;
        float minimum;
        float maximum;
        int kind;
    };

    // Rows 2048..2052, in the order of specialIds: bank number, program number,
    // sequencer play A and B, edit-layer-B switch. They have no program-image
    // byte, so the style and rectangle columns end at 2047.
    constexpr SpecialRow specialRows[] = {
        // clang-format off
        { "Bank No.",    29, 0.0f, 9.0f,  0 },
        { "Program No.", 29, 0.0f, 99.0f, 0 },
        { "SEQ PLAY A",  12, 0.0f, 1.0f,  12 },
        { "SEQ PLAY B",  12, 0.0f, 1.0f,  12 },
        { "EDIT B SW.",  15, 0.0f, 1.0f,  12 },
        // clang-format on
    };
}

ObjProgramClass::ObjProgramClass()
{
    // Layer A's rows, then the same rows again for layer B, so a row's index is
    // its parameter id and layer B's id is layer A's plus 1024.
    Set_Param();
    Set_Param();

    for (const auto& row : specialRows)
    {
        paramGroup.add ((juce::uint16) row.group);
        paramNames.add (row.name);
        minValue.add (row.minimum);
        maxValue.add (row.maximum);
        labelKind.add ((juce::uint16) row.kind);
    }

    Set_Captions();
    Set_HostPar();
    Set_NRPN_PAMP();
}

ObjProgramClass::~ObjProgramClass() = default;
