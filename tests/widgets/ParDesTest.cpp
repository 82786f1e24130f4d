/*
 * Checks that category numbers 0 to 25 map to fixed names and numbers outside that range to a
 * placeholder, and that looking up a name leaves a builder's menu entries untouched.
 */
#include "widgets/ParDes.h"

#include <gtest/gtest.h>

TEST (ParDes, CategoryNamesByNumber)
{
    const char* const names[] = {
        // clang-format off
        "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead",
        "Res Lead", "Sync", "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass",
        "Brass", "Instruments", "Evolution", "Motion", "Synth", "Vox", "Bells",
        "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads",
        "Arpeggiator",
        // clang-format on
    };
    for (int n = 0; n < (int) std::size (names); ++n)
        EXPECT_EQ (ParDes::CategoryName (n), juce::String (names[n])) << n;

    // 26 is the first number past the table; the negative values and the int limits try the range
    // at both ends.
    for (int n : { 26, 127, 255, -1, -26, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (ParDes::CategoryName (n), "*/*") << n;
}

TEST (ParDes, NewBuilderHasNoItemsAndNamingLeavesThemAlone)
{
    ParDes builder;
    EXPECT_TRUE (builder.texts.isEmpty());
    EXPECT_TRUE (builder.ids.isEmpty());

    builder.texts.add ("A");
    builder.ids.add (5);
    // Called through an object, yet it needs none: the test above uses the same method without a
    // builder.
    EXPECT_EQ (builder.CategoryName (24), "Pads");
    EXPECT_EQ (builder.texts, juce::StringArray { "A" });
    EXPECT_EQ (builder.ids, juce::Array<int> { 5 });
}
