// Linked into the LV2 manifest helper. The helper loads the built plug-in,
// and each processor it creates reads and writes the settings folder under
// HOME; pointing HOME at a folder of the build tree before main() runs keeps
// a build from creating or changing files in the developer's own settings.
#include <cstdlib>
#include <sys/stat.h>

namespace
{
    const bool homeInBuildTree = [] {
        mkdir (TESSALINE_LV2_HELPER_HOME, 0755);
        return setenv ("HOME", TESSALINE_LV2_HELPER_HOME, 1) == 0;
    }();
}
