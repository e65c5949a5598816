#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The command line of the game.
struct Options {
    bool headless = false;
    bool help = false;
    bool fullscreen = false;
    bool autoplay = false;
    long frames = -1;                 // quit after this many frames (-1: play on)
    float dt = 1.0f / 60.0f;          // fixed frame delta in headless runs
    bool dtGiven = false;             // --dt given: a window steps by it too (the same frames at any speed)
    std::string frameTimesPath;       // one line per frame: its start, its time, its draw calls, its present (ms)
    std::optional<uint64_t> seed;     // unseeded unless given
    std::string scriptPath;
    std::string tracePath;
    std::string sceneName = "game";
    int level = -1;                   // switch the loaded save to this 0-based level
    std::string dataDir;
    std::string screenshotPath;
    long screenshotFrame = -1;
    long screenshotCount = 1;  // above 1: a strip of numbered pictures
    long screenshotStep = 1;
    int width = 540;
    int height = 960;
    std::string assetsDir;
    bool mediationAds = false;        // development builds: the mediation SDK instead of the offline panel
    bool devMenu = false;             // development builds: open the developer menu over its stored room
    std::string devMenuRoom;          // ... or over this showcase room
    std::string consent;              // "yes", "no" or empty: the answer to the consent window
};

// Parses argv; on a malformed command line returns nothing and sets `error` to a clear message.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* UsageText();
