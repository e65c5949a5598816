#pragma once
#include <string>

namespace eng {

// What the machine offers to draw with, as far as it can be told before a GL context exists:
// the GPU device nodes a driver would open and the variables that force Mesa onto the CPU.
// The window reads it to decide what to ask of a context it has not made yet.
struct GraphicsDevices {
    bool linuxDesktop = false;   // a Linux desktop or server (not a phone, not the browser)
    bool renderNode = false;     // a DRM render node (/dev/dri/renderD*): a GPU a driver can open
    bool nvidiaDevice = false;   // NVIDIA's own driver (/dev/nvidia0), which needs no render node
    std::string alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
    std::string galliumDriver;   // GALLIUM_DRIVER

    static GraphicsDevices OfThisMachine();

    // Whether every GL context here will be drawn by a software rasteriser (Mesa's llvmpipe or
    // softpipe): on a Linux desktop with no GPU device at all, or when the environment forces it.
    // Phones and the browser always count as having a GPU.
    bool SoftwareOnly() const;
};

}  // namespace eng
