// Shared by the surface shaders: colour space and lighting.

// Authored colours and textures are sRGB; lighting happens in linear space.
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

uniform vec3 uLightDir;        // the way the light travels, world space, unit length
uniform vec3 uLightColor;      // linear, times intensity
uniform vec3 uAmbientSky;      // linear
uniform vec3 uAmbientGround;   // linear
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;    // world -> shadow map [0,1]^3
// x: strength, y: filter step in map units, z: normal offset in metres, w: 1 if shadows are on
uniform vec4 uShadowParams;

float shadowLight(vec3 worldPos, vec3 n) {
    if (uShadowParams.w < 0.5) return 1.0;
    // Moving the lookup point off the surface along the normal keeps flat faces from
    // shadowing themselves (acne) without a large depth bias.
    vec4 sc = uShadowMatrix * vec4(worldPos + n * uShadowParams.z, 1.0);
    vec3 p = sc.xyz / sc.w;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float ref = p.z - 0.0008;
    float step = uShadowParams.y;
    // Four taps of the hardware's 2x2 comparison filter, half a step off the centre each way:
    // a soft edge some four texels wide for the price a phone can pay on every pixel.
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * step, ref)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * step, ref)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * step, ref)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * step, ref)));
    return mix(1.0, lit, uShadowParams.x);
}

// Wrapped diffuse from the sun (a little light reaches past the terminator, which keeps
// low-poly shapes soft), shadowed, plus a sky/ground hemisphere ambient.
vec3 lighting(vec3 n, vec3 worldPos, float receiveShadows) {
    float ndl = dot(n, -uLightDir);
    const float wrap = 0.2;
    float diffuse = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
    if (receiveShadows > 0.5 && diffuse > 0.0) diffuse *= shadowLight(worldPos, n);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, clamp(n.y * 0.5 + 0.5, 0.0, 1.0));
    return ambient + uLightColor * diffuse;
}
