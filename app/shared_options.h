// The options the program and its commands share, read and refused the same way by each of them:
//
//   --headless      run without a display
//   --size WxH      the window or image size, each side 1 to 16384
//   --data DIR      the game's data from another directory (map tools)
//   --profile DIR   where the saved state lives
//
// A bad value is refused with a message that names the option, says what it wants and shows what it got.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct SharedOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string data;     // empty: the game's own data
    std::string profile;  // empty: the command's default profile
};

// Which of the shared options a command takes (or-ed together).
enum SharedOption : unsigned {
    HEADLESS_OPTION = 1u << 0,
    SIZE_OPTION = 1u << 1,
    DATA_OPTION = 1u << 2,
    PROFILE_OPTION = 1u << 3,
};

enum class SharedRead {
    NotShared,  // argv[i] is none of the accepted shared options: the command reads it itself
    Read,       // read into the options, i moved past its value
    Refused,    // a missing or bad value; the error says which option and why
};

// Reads argv[i] when it is one of the `accepted` shared options.
SharedRead ReadSharedOption(int argc, char** argv, int& i, unsigned accepted, SharedOptions& options,
                            std::string& error);

// "WIDTHxHEIGHT" and nothing else, each side a whole number from 1 to 16384.
bool ParseSize(std::string_view text, int& width, int& height);

// Whether there is a display to open a window on.
bool HasDisplay();

}  // namespace qv
