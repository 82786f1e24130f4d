/*
 * Turns a category number into its caption by indexing a constant table, after a range check that
 * answers other numbers with a placeholder.
 */
#include "model/ProgramCategory.h"

#include <iterator>

namespace
{
    // Indexed by category number.
    constexpr const char* categoryNames[] = {
        // clang-format off
        "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead",
        "Res Lead", "Sync", "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass",
        "Brass", "Instruments", "Evolution", "Motion", "Synth", "Vox", "Bells",
        "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads",
        "Arpeggiator",
        // clang-format on
    };

    // Adding or removing a name without changing count stops the build, so nameOf's range check
    // always matches the table.
    static_assert (std::size (categoryNames) == ProgramCategory::count);
}

juce::String ProgramCategory::nameOf (int category)
{
    if (category < 0 || category >= count)
        return "*/*";

    return categoryNames[category];
}
