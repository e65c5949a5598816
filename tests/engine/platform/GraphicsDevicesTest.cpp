/*
 * Checks how GraphicsDevices decides that only a software rasteriser can draw. The first test
 * fills in the struct by hand from a table, so the answer does not depend on the machine that runs
 * it. The second test sets one environment variable, lets OfThisMachine read it and puts the
 * variable back before checking anything, so later tests in the same process find the environment
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/GraphicsDevices.h"

namespace {

using eng::GraphicsDevices;

struct DevicesCase {
    const char* what;
    bool linuxDesktop;
    bool renderNode;
    bool nvidiaDevice;
    const char* alwaysSoftware;
    const char* galliumDriver;
    bool softwareOnly;
};

// Whether only a software rasteriser can draw here decides whether the window asks for
// multisampling: a wrong "yes" loses the GPU's smooth edges, a wrong "no" costs the start.
TEST(GraphicsDevices, SoftwareOnlyWhereNoGpuCanBeOpenedOrMesaIsToldToDrawOnTheCpu) {
    // Rows with a render node and a variable set show that the variable outweighs the device; the
    // last row shows that without a Linux desktop neither variable counts.
    const DevicesCase cases[] = {
        {"a Linux machine without any GPU device", true, false, false, "", "", true},
        {"a Linux machine with a render node", true, true, false, "", "", false},
        {"NVIDIA's own driver without a render node", true, false, true, "", "", false},
        {"a phone or the browser, whatever is in /dev", false, false, false, "", "", false},
        {"LIBGL_ALWAYS_SOFTWARE=1 beside a GPU", true, true, false, "1", "", true},
        {"LIBGL_ALWAYS_SOFTWARE=true", true, true, false, "true", "", true},
        {"LIBGL_ALWAYS_SOFTWARE=YES in capitals", true, true, false, "YES", "", true},
        {"LIBGL_ALWAYS_SOFTWARE=0 keeps the GPU", true, true, false, "0", "", false},
        {"LIBGL_ALWAYS_SOFTWARE=false keeps the GPU", true, true, false, "false", "", false},
        {"GALLIUM_DRIVER=llvmpipe beside a GPU", true, true, false, "", "llvmpipe", true},
        {"GALLIUM_DRIVER=softpipe beside a GPU", true, true, false, "", "softpipe", true},
        {"GALLIUM_DRIVER naming a GPU driver", true, true, false, "", "radeonsi", false},
        {"Mesa's variables mean nothing on a phone", false, false, false, "1", "llvmpipe", false},
    };
    for (const DevicesCase& c : cases) {
        GraphicsDevices d;
        d.linuxDesktop = c.linuxDesktop;
        d.renderNode = c.renderNode;
        d.nvidiaDevice = c.nvidiaDevice;
        d.alwaysSoftware = c.alwaysSoftware;
        d.galliumDriver = c.galliumDriver;
        EXPECT_EQ(d.SoftwareOnly(), c.softwareOnly) << c.what;
    }
}

TEST(GraphicsDevices, ThisMachineIsReadFromTheEnvironment) {
    const char* saved = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Copied at once, since setenv may overwrite or free the text getenv points to. Afterwards
    // saved only tells whether the variable existed at all, so an unset one is unset again rather
    // than left empty.
    const std::string keep = saved ? saved : "";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const GraphicsDevices forced = GraphicsDevices::OfThisMachine();
    if (saved) setenv("LIBGL_ALWAYS_SOFTWARE", keep.c_str(), 1);
    else unsetenv("LIBGL_ALWAYS_SOFTWARE");
    EXPECT_EQ(forced.alwaysSoftware, "1");
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    EXPECT_TRUE(forced.SoftwareOnly());
#endif
}

}  // namespace
