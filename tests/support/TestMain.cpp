// Entry point of every test program. Before any test runs, HOME is pointed at a
// fresh temporary folder, so nothing a test does can reach the user's own
// settings folder, even when a program is started by hand rather than by ctest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    std::string pattern = "/tmp/tessaline-test-home-XXXXXX";
    if (const char* tmp = std::getenv ("TMPDIR"); tmp != nullptr && *tmp != 0)
        pattern = std::string (tmp) + "/tessaline-test-home-XXXXXX";

    char* dir = mkdtemp (pattern.data());
    if (dir != nullptr)
        setenv ("HOME", dir, 1);

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (dir != nullptr)
    {
        std::error_code ignored;
        std::filesystem::remove_all (dir, ignored);
    }
    return result;
}
