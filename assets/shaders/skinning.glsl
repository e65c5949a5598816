// GPU skinning: three rows of each joint's 3x4 matrix (row-major) per joint.
#ifdef SKINNED
#define MAX_JOINTS 60
layout(location = 6) in vec4 aJoints;
layout(location = 7) in vec4 aWeights;
uniform vec4 uJoints[MAX_JOINTS * 3];

mat4 jointMatrix(int j) {
    vec4 r0 = uJoints[j * 3];
    vec4 r1 = uJoints[j * 3 + 1];
    vec4 r2 = uJoints[j * 3 + 2];
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}

mat4 skinMatrix() {
    return jointMatrix(int(aJoints.x)) * aWeights.x + jointMatrix(int(aJoints.y)) * aWeights.y +
           jointMatrix(int(aJoints.z)) * aWeights.z + jointMatrix(int(aJoints.w)) * aWeights.w;
}
#else
mat4 skinMatrix() { return mat4(1.0); }
#endif
