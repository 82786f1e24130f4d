#pragma once

// A fresh folder of the process's own under TMPDIR (or /tmp), with HOME
// pointed at it, or at a folder inside it, so that nothing the plug-in does
// reaches the user's own settings folder. It is removed with all it holds
// when it goes. The test main, the fuzz targets and the benchmarks each make
// one before anything reads HOME. Needs nothing but the standard library.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class TemporaryHome
{
public:
    // Makes <temporary folder>/<prefix>XXXXXX and points HOME at it or, given
    // a name, at a folder of that name inside it.
    explicit TemporaryHome (const char* prefix, const char* homeName = nullptr)
    {
        std::string pattern = (temporaryFolder() / (std::string (prefix) + "XXXXXX")).string();
        if (mkdtemp (pattern.data()) == nullptr)
            return;

        root = pattern;
        home = homeName != nullptr ? root / homeName : root;

        std::error_code error;
        std::filesystem::create_directories (home, error);
        setenv ("HOME", home.c_str(), 1);
    }

    ~TemporaryHome()
    {
        std::error_code ignored;
        if (! root.empty())
            std::filesystem::remove_all (root, ignored);
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    // False when the folder could not be made; HOME is then left as it was.
    bool isReady() const { return ! root.empty(); }

    const std::filesystem::path& folder() const { return root; }
    const std::filesystem::path& homeFolder() const { return home; }

    // TMPDIR when it is set and not empty, else /tmp.
    static std::filesystem::path temporaryFolder()
    {
        const char* tmp = std::getenv ("TMPDIR");
        return tmp != nullptr && *tmp != 0 ? std::filesystem::path (tmp) : std::filesystem::path ("/tmp");
    }

private:
    std::filesystem::path root, home;
};
