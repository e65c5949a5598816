// Implementations of the header-only libraries that the desktop build takes from Debian's shared
// libraries (tinygltf, and the stb_image / stb_image_write that tinygltf includes), compiled once
// for the browser build.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
