// The outline hull: the mesh pushed outwards in screen space along its smoothed normals by a
// fixed number of pixels, so the line is as thick near and far.
#include "skinning.glsl"

layout(location = 0) in vec3 aPosition;
layout(location = 5) in vec3 aOutlineNormal;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec2 uViewport;      // pixels
uniform float uOutlineWidth; // pixels
uniform vec3 uCameraPosition;

// Where the ring lies over the floor or a wall right behind the object, the hull's own depth
// would lose against theirs; moving it towards the eye (which keeps its place on screen)
// lets it win there, while nearer objects still cover it.
const float kDepthPull = 0.15;

void main() {
    mat4 skin = skinMatrix();
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    world.xyz += normalize(uCameraPosition - world.xyz) * kDepthPull;
    vec3 n = normalize(uNormalMatrix * (mat3(skin) * aOutlineNormal));
    vec4 clip = uViewProj * world;
    vec4 clipN = uViewProj * vec4(n, 0.0);
    vec2 dir = clipN.xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * (uOutlineWidth * 2.0 / uViewport) * clip.w;
    gl_Position = clip;
}
