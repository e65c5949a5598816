/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text that main prints. Each argument is matched against a chain of names; those that take a
 * value fetch it through one helper, which moves the shared index on, and numbers go through a
 * strict parser. The first bad argument ends the parse with a message in `error` and no Options.
 * Defaults that depend on other options are filled in after the loop, so the order of the
 * arguments doesn't matter to them.
 */
#include "app/Options.h"

#include "engine/core/CharConv.h"
#include <cmath>
#include <cstring>

namespace {
// Succeeds only if the number takes up the whole text: for "12x" the parse stops at the x, short
// of `end`, and the value is refused. Range checks are left to the callers.
template <class T>
bool parseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = eng::FromChars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// The literals join into one static string, so the caller frees nothing. The defaults quoted here
// are copies of those in Options and at the end of ParseOptions (10800 frames, frame 60, 540x960),
// so change them together.
const char* UsageText() {
    return "usage: shatterhouse [options]\n"
           "  --headless             run with no window and no GPU, at a fixed frame delta\n"
           "  --frames N             quit after N frames (headless default: 10800)\n"
           "  --dt S                 fixed frame delta in seconds (headless default 1/60; a window given\n"
           "                         it steps by it too, so a run simulates the same frames at any speed)\n"
           "  --frame-times FILE     write each frame's start, its time, and of that its draw calls and\n"
           "                         its present (ms), then the number of draw calls of the 3D pass, of\n"
           "                         them the shadow map's, the outlines' and the particles', those of\n"
           "                         models drawn into the interface's atlas, and the interface's; one\n"
           "                         frame a line\n"
           "  --seed N               seed the random generator (unseeded by default)\n"
           "  --script FILE          timed taps and swipes (JSON) fed through the touch input\n"
           "  --trace FILE           write game events as JSON lines\n"
           "  --autoplay             a bot taps on whole objects every 0.5 s\n"
           "  --scene NAME           scene to load (default: game)\n"
           "  --level N              play the 0-based level N (the save's level is set to N)\n"
           "  --data-dir DIR         folder of the save file and the log (default: the platform's)\n"
           "  --screenshot FILE      write a PNG of a frame (see --screenshot-frame)\n"
           "  --screenshot-frame N   the frame to capture (default 60)\n"
           "  --screenshot-count N   capture N frames from there on (FILE-000.png, FILE-001.png, ...)\n"
           "  --screenshot-step N    frames between those captures (default 1)\n"
           "  --size WxH             window or offscreen size in pixels (default 540x960)\n"
           "  --fullscreen           fullscreen window\n"
           "  --assets DIR           assets folder (default: $SH_ASSETS, else ./assets or above, else\n"
           "                         the one of the tree the program was built in)\n"
           "  --ads mediation|debug  development builds: serve ads from the offline mediation SDK or the\n"
           "                         always-paying debug panel (default); player builds always mediate\n"
           "  --consent yes|no       the answer to the privacy question (the bot presses it; a headless\n"
           "                         run without the option refuses; otherwise the window waits)\n"
#if SH_DEV_FEATURES
           "  --dev-menu             build the developer menu's stored room and open the menu\n"
           "  --dev-menu-room NAME   the same over a showcase room (Office, Ragdolls, ...) or None\n"
#endif
           "  --help                 this text\n";
}

// On success `error` is left untouched. When an option is repeated the last one wins, and --help
// doesn't stop the parse, so a bad option after it still fails.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    // Takes `i` by reference and leaves it on the value, so the loop's own ++i then lands on the
    // next option. The value is not inspected: in "--trace --headless" the second word becomes the
    // trace path.
    auto need = [&](int& i, const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--autoplay") o.autoplay = true;
#if SH_DEV_FEATURES
        else if (a == "--dev-menu") o.devMenu = true;
        else if (a == "--dev-menu-room") {
            if (!(v = need(i, "--dev-menu-room"))) return std::nullopt;
            // Naming a room also opens the menu, so --dev-menu isn't needed beside it. Without
            // SH_DEV_FEATURES both names fall through to the unknown option error.
            o.devMenu = true;
            o.devMenuRoom = v;
        }
#endif
        else if (a == "--frames") {
            if (!(v = need(i, "--frames"))) return std::nullopt;
            // The comma operator sets the message first and then yields nullopt as the result, a
            // form the other checks share.
            if (!parseNumber(v, o.frames) || o.frames < 0) return error = "--frames takes a whole number >= 0", std::nullopt;
        } else if (a == "--dt") {
            if (!(v = need(i, "--dt"))) return std::nullopt;
            char* end = nullptr;
            o.dt = std::strtof(v, &end);
            // Lets a window step by this delta too; without it main measures real time between
            // frames.
            o.dtGiven = true;
            // `*end` catches trailing text such as "0.5s". An empty value converts to 0 and is
            // refused by the lower bound; isfinite is what stops a NaN, which would pass both
            // comparisons.
            if (*end || !std::isfinite(o.dt) || o.dt <= 0 || o.dt > 1) return error = "--dt takes seconds in (0, 1]", std::nullopt;
        } else if (a == "--seed") {
            if (!(v = need(i, "--seed"))) return std::nullopt;
            // Parsed into a plain integer because o.seed is an optional, whose empty state means
            // no seed was given.
            uint64_t s = 0;
            if (!parseNumber(v, s)) return error = "--seed takes a whole number", std::nullopt;
            o.seed = s;
        } else if (a == "--script") {
            if (!(v = need(i, "--script"))) return std::nullopt;
            o.scriptPath = v;
        } else if (a == "--trace") {
            if (!(v = need(i, "--trace"))) return std::nullopt;
            o.tracePath = v;
        } else if (a == "--scene") {
            if (!(v = need(i, "--scene"))) return std::nullopt;
            o.sceneName = v;
            // Refuses ".." anywhere in the name, so "a..b" fails as well.
            if (o.sceneName.empty() || o.sceneName.find("..") != std::string::npos)
                return error = "--scene takes a scene name", std::nullopt;
        } else if (a == "--level") {
            if (!(v = need(i, "--level"))) return std::nullopt;
            if (!parseNumber(v, o.level) || o.level < 0) return error = "--level takes a whole number >= 0", std::nullopt;
        } else if (a == "--data-dir") {
            if (!(v = need(i, "--data-dir"))) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--frame-times") {
            if (!(v = need(i, "--frame-times"))) return std::nullopt;
            o.frameTimesPath = v;
        } else if (a == "--screenshot") {
            if (!(v = need(i, "--screenshot"))) return std::nullopt;
            o.screenshotPath = v;
        } else if (a == "--screenshot-count" || a == "--screenshot-step") {
            const bool count = a == "--screenshot-count";
            if (!(v = need(i, a.c_str()))) return std::nullopt;
            // One branch serves both options: the reference picks the field to fill, and `a` names
            // the option in the message.
            long& target = count ? o.screenshotCount : o.screenshotStep;
            if (!parseNumber(v, target) || target < 1)
                return error = a + " takes a whole number >= 1", std::nullopt;
        } else if (a == "--screenshot-frame") {
            if (!(v = need(i, "--screenshot-frame"))) return std::nullopt;
            if (!parseNumber(v, o.screenshotFrame) || o.screenshotFrame < 0)
                return error = "--screenshot-frame takes a whole number >= 0", std::nullopt;
        } else if (a == "--size") {
            if (!(v = need(i, "--size"))) return std::nullopt;
            std::string s = v;
            // Splits at the first lowercase x: "720x1280" gives 720 and 1280, while "720x12x80"
            // leaves "12x80" for the height, which parseNumber refuses. Both sides must lie in 16
            // to 8192, ends included.
            size_t x = s.find('x');
            if (x == std::string::npos || !parseNumber(s.substr(0, x).c_str(), o.width) ||
                !parseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192)
                return error = "--size takes WxH, e.g. 720x1280", std::nullopt;
        } else if (a == "--ads") {
            if (!(v = need(i, "--ads"))) return std::nullopt;
            const std::string ads = v;
            if (ads != "mediation" && ads != "debug") return error = "--ads takes mediation or debug", std::nullopt;
            o.mediationAds = ads == "mediation";
        } else if (a == "--consent") {
            if (!(v = need(i, "--consent"))) return std::nullopt;
            o.consent = v;
            // An empty answer is refused here, so an empty o.consent can only mean that the option
            // was not given.
            if (o.consent != "yes" && o.consent != "no") return error = "--consent takes yes or no", std::nullopt;
        } else if (a == "--assets") {
            if (!(v = need(i, "--assets"))) return std::nullopt;
            o.assetsDir = v;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Given frame numbers are never negative, so -1 still marks an option left out. An explicit 0
    // is kept.
    if (!o.screenshotPath.empty() && o.screenshotFrame < 0) o.screenshotFrame = 60;
    // Gives a headless run an end: 10800 frames at the default 1/60 s are 180 simulated seconds. A
    // windowed run keeps -1 and plays until quit.
    if (o.headless && o.frames < 0) o.frames = 10800;
    return o;
}
