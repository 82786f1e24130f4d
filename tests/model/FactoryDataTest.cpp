/*
 * Checks the built-in block of 512 factory programs against the parameter ranges of
 * ObjProgramClass and against a new DSI_Program. The programs lie end to end, 2048 bytes each,
 * behind a 13-byte marker, and program returns a pointer straight into that block, so its index
 * must stay between 0 and 511.
 */
#include "model/BankFolder.h"
#include "model/DSIProgram.h"
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
    const unsigned char* program (int index)
    {
        return BankFolder::zez2_user_dat + 13 + (size_t) index * 2048;
    }

    std::string textAt (const unsigned char* bytes, int count)
    {
        return std::string (reinterpret_cast<const char*> (bytes), (size_t) count);
    }
}

TEST (FactoryData, SizeAndMarkers)
{
    // 13 + 512 * 2048 + 13 = 1048602. The end marker is read at an offset that relies on this
    // size.
    ASSERT_EQ (BankFolder::zez2_user_datSize, 1048602);
    EXPECT_EQ (textAt (BankFolder::zez2_user_dat, 13), "ZEZ2____Data>");
    EXPECT_EQ (textAt (BankFolder::zez2_user_dat + 1048589, 13), "<ZEZ2____Data");
}

TEST (FactoryData, EveryProgramLiesWithinItsRowsAndIsNamed)
{
    const ObjProgramClass model;
    // 65535 marks a byte without a parameter; 1161 is byte 137 of the second layer, 1024 further
    // on.
    ASSERT_EQ (model.paramGroup[137], 65535);
    ASSERT_EQ (model.paramGroup[1161], 65535);
    std::set<std::string> names;
    std::set<int> categories;

    for (int index = 0; index < 512; ++index)
    {
        SCOPED_TRACE ("factory program " + std::to_string (index));
        const unsigned char* image = program (index);

        for (int id = 0; id < 2048; ++id)
        {
            if (model.paramGroup[id] == 65535)
            {
                ASSERT_EQ (image[id], 0) << "byte " << id << " carries no parameter";
            }
            ASSERT_GE (image[id], model.minValue[id]) << "byte " << id;
            ASSERT_LE (image[id], model.maxValue[id]) << "byte " << id;
        }
        // A dump does not carry bytes 2046 and 2047 whole, so zeros here lose nothing.
        for (int id = 2044; id < 2048; ++id)
            ASSERT_EQ (image[id], 0) << "byte " << id;

        ASSERT_GE (image[234], 1);
        ASSERT_LE (image[234], 25);
        categories.insert (image[234]);

        for (int layerBase : { 0, 1024 })
        {
            const auto name = textAt (image + layerBase + 235, 20);
            for (char c : name)
                ASSERT_TRUE (c >= 32 && c <= 126) << name;
            ASSERT_EQ (name.substr (16), "    ") << name;
            ASSERT_NE (name[0], ' ') << name;
        }
        // A repeated name would leave the set smaller than 512.
        names.insert (textAt (image + 235, 16));
    }

    EXPECT_EQ (names.size(), 512u) << "every factory program has a name of its own";
    EXPECT_EQ (categories.size(), 25u);
}

TEST (FactoryData, NewProgramRecordIsTheFirstFactoryProgram)
{
    DSI_Program p;
    ASSERT_EQ (p.programData.size(), 2048);
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (p.programData[i], program (0)[i]) << i;
}
