/*
 * Probes the device nodes and Mesa's variables into a plain snapshot, from which SoftwareOnly
 * answers without asking the system again. Outside desktop Linux the device probe is compiled out,
 * so linuxDesktop stays false and the answer is no.
 */
#include "engine/platform/GraphicsDevices.h"

#include <cstdlib>
#include <filesystem>

namespace eng {

namespace {
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Mesa reads a boolean variable as true for "1", "true", "yes" and "y" (any case).
bool truthy(const std::string& value) {
    std::string v;
    for (char c : value) v += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return v == "1" || v == "true" || v == "yes" || v == "y";
}
}  // namespace

GraphicsDevices GraphicsDevices::OfThisMachine() {
    GraphicsDevices d;
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    d.linuxDesktop = true;
    // With an error code, a missing /dev/dri gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            d.renderNode = true;
            break;
        }
    }
    d.nvidiaDevice = std::filesystem::exists("/dev/nvidia0", ec);
#endif
    d.alwaysSoftware = environment("LIBGL_ALWAYS_SOFTWARE");
    d.galliumDriver = environment("GALLIUM_DRIVER");
    return d;
}

bool GraphicsDevices::SoftwareOnly() const {
    if (!linuxDesktop) return false;
    // The environment outranks the devices: with GALLIUM_DRIVER set to llvmpipe the answer is yes
    // even if a render node exists.
    if (truthy(alwaysSoftware)) return true;
    if (galliumDriver == "llvmpipe" || galliumDriver == "softpipe") return true;
    return !renderNode && !nvidiaDevice;
}

}  // namespace eng
