/*
 * Checks that "Bank No." stands fifth from the end of the names.
 */
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

TEST (ObjProgramClass, SpecialRowsFollowTheLayerRows)
{
    ObjProgramClass model;
    EXPECT_EQ (model.paramNames[model.paramNames.size() - 5], "Bank No.");
}
