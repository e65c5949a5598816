#include "skinning.glsl"

layout(location = 0) in vec3 aPosition;

uniform mat4 uViewProj;  // the light's
uniform mat4 uModel;

void main() {
    gl_Position = uViewProj * (uModel * (skinMatrix() * vec4(aPosition, 1.0)));
}
