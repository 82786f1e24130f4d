// Entry point of every test program. Before any test runs, HOME is pointed at a
// fresh temporary folder, so nothing a test does can reach the user's own
// settings folder, even when a program is started by hand rather than by ctest.
#include "TemporaryHome.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // TempSettingsFolder knows the test home by this name.
    const TemporaryHome home ("tessaline-test-home-");

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
