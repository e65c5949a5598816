in vec2 vUv;
in vec4 vColor;

uniform sampler2D uBaseMap;
uniform float uHasTexture;  // 0: a soft round sprite

out vec4 fragColor;

void main() {
    vec4 c = vColor;
    if (uHasTexture > 0.5) {
        c *= texture(uBaseMap, vUv);
    } else {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (c.a < 0.004) discard;
    fragColor = c;
}
