#include "ParDes.h"

namespace
{
    // Indexed by category number.
    constexpr const char* categoryNames[] = {
        "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead",
        "Res Lead", "Sync", "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass",
        "Brass", "Instruments", "Evolution", "Motion", "Synth", "Vox", "Bells",
        "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads",
        "Arpeggiator",
    };
}

juce::String ParDes::CategoryName (int category)
{
    if (category < 0 || category >= (int) std::size (categoryNames))
        return "*/*";

    return categoryNames[category];
}
