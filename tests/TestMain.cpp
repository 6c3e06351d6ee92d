// Every test process runs with its own temporary HOME and TMPDIR, so no test
// reads or writes the real user's folders (MIDI map, presets, settings) or
// another test's scratch files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/veyra-test-home-XXXXXX";
    if (const char* home = ::mkdtemp (pattern))
    {
        ::setenv ("HOME", home, 1);
        ::setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (std::string (home) + "/.local/share").c_str(), 1);
        ::unsetenv ("XDG_MUSIC_DIR");

        // Scratch files of one test process never meet another's.
        const std::string scratch = std::string (home) + "/tmp";
        ::mkdir (scratch.c_str(), 0700);
        ::setenv ("TMPDIR", scratch.c_str(), 1);
    }

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (const char* home = std::getenv ("HOME"); home != nullptr && std::string (home).rfind ("/tmp/veyra-test-home-", 0) == 0)
        std::system ((std::string ("rm -rf '") + home + "'").c_str());

    return result;
}
