// Meshes drawn one by one (uModel = their pose) and merged batches (already in world space,
// uModel = identity; per-object colour and emission come in the vertices).
#include "skinning.glsl"

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aEmission;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;

void main() {
    mat4 skin = skinMatrix();
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * (mat3(skin) * aNormal);
    vUv = aUv;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProj * world;
}
