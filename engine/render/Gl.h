#pragma once
// The one include for OpenGL ES 3.0 (also what WebGL2 offers).
#include <GLES3/gl3.h>
