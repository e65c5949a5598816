// The lit, room and unlit surfaces. ROOM picks _FrontMap / _SideMap / _TopMap by the way the
// face looks in the world; UNLIT skips the light.
#include "common.glsl"

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;

uniform sampler2D uBaseMap;
uniform sampler2D uFrontMap;
uniform sampler2D uSideMap;
uniform sampler2D uTopMap;
uniform vec4 uTint;          // _Color with _Alpha folded into a (single draws; white for batches)
uniform vec4 uEmission;      // _EmissionColor rgb, _Grayscale in w (single draws; zero for batches)
uniform float uTiling;       // room: repeats per metre in world space; 0 = mesh uvs
uniform float uReceiveShadows;

out vec4 fragColor;

vec4 albedo(vec3 n) {
#ifdef ROOM
    vec3 a = abs(n);
    vec2 uv = vUv;
    // The derivatives are taken before branching, so mipmapped maps filter correctly.
    if (uTiling > 0.0) {
        if (a.x >= a.y && a.x >= a.z) uv = vWorldPos.zy * uTiling;
        else if (a.y >= a.z) uv = vWorldPos.xz * uTiling;
        else uv = vWorldPos.xy * uTiling;
        uv.y = -uv.y;
    }
    vec2 dx = dFdx(uv);
    vec2 dy = dFdy(uv);
    if (a.x >= a.y && a.x >= a.z) return textureGrad(uSideMap, uv, dx, dy);
    if (a.y >= a.z) return textureGrad(uTopMap, uv, dx, dy);
    return textureGrad(uFrontMap, uv, dx, dy);
#else
    return texture(uBaseMap, vUv);
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    // Thin double-sided parts (leaves, cards) are lit from the side we see.
    if (!gl_FrontFacing) n = -n;
    vec4 tex = albedo(n);
    vec4 base = tex * vColor * uTint;
    vec3 color = toLinear(base.rgb);
#ifndef UNLIT
    color *= lighting(n, vWorldPos, uReceiveShadows);
#endif
    vec4 emission = vEmission + uEmission;
    // The hit flash: the emission colour lifts the surface towards white, strongly enough to read
    // at a glance on a phone (half grey gives about half of full brightness on top).
    color += toLinear(emission.rgb) * 2.4;
    float gray = clamp(emission.w, 0.0, 1.0);
    color = mix(color, vec3(dot(color, vec3(0.2126, 0.7152, 0.0722))), gray);
    fragColor = vec4(toDisplay(color), base.a);
}
