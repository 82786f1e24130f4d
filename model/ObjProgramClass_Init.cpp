#include "ObjProgramClass.h"
#include "ObjProgramClass_Rows.h"

namespace
{
    // The unsigned columns keep a -1 (no group, no control) as 65535.
    juce::uint16 asColumnValue (int value)
    {
        return static_cast<juce::uint16> (value & 0xFFFF);
    }

    // Appends the row of one layer byte: one entry to each of the ten columns,
    // so that the row's index in every column stays equal to its parameter id.
    void appendRow (ObjProgramClass& model, int layerByte)
    {
        const auto r = LayerRows::row (layerByte);

        model.paramNames.add (juce::String (r.name));
        model.paramGroup.add (asColumnValue (r.group));
        model.minValue.add ((float) r.minimum);
        model.maxValue.add ((float) r.maximum);
        model.labelKind.add (asColumnValue (r.kind));
        model.ctrlStyle.add (asColumnValue (r.style));
        model.ctrlX.add (asColumnValue (r.x));
        model.ctrlY.add (asColumnValue (r.y));
        model.ctrlW.add (asColumnValue (r.w));
        model.ctrlH.add (asColumnValue (r.h));
    }

    void appendRows (ObjProgramClass& model, int firstByte, int lastByte)
    {
        for (int b = firstByte; b <= lastByte; ++b)
            appendRow (model, b);
    }
}

// One run of this chain appends the 1024 rows of a layer in byte order: the
// sound, clock, arpeggiator, gated-sequencer and name bytes, then the
// polyphonic sequencer's notes and velocities.
void ObjProgramClass::Set_Param()
{
    appendRows (*this, 0, 256);
    Set_Param_B();
}

void ObjProgramClass::Set_Param_B()
{
    appendRows (*this, 257, 511);
    Set_Param_C();
}

void ObjProgramClass::Set_Param_C()
{
    appendRows (*this, 512, 767);
    Set_Param_D();
}

void ObjProgramClass::Set_Param_D()
{
    appendRows (*this, 768, LayerRows::rowsPerLayer - 1);
}
