#include "engine/render/ShadowMap.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Asset.h"
#include "engine/render/Gl.h"

namespace eng {

ShadowMap::ShadowMap(int s) : size(s) {
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compare mode with linear filtering: each lookup is already a 2x2 filtered test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw AssetError("shadow map: the depth framebuffer is incomplete (status " + std::to_string(status) + ")");
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depthTexture);
}

void ShadowMap::BeginPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::Fit(const glm::vec3& lightDirection, const Bounds& focus, const Bounds& casters, int mapSize) {
    glm::vec3 dir = glm::normalize(lightDirection);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The view is centred on the world origin so that snapping below is in fixed world steps.
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    Bounds f = focus.Transformed(view);
    Bounds c = casters.Transformed(view);
    c.Add(f);
    if (f.Empty()) return glm::mat4(1.0f);
    // Square texels with a little margin for the filter's reach.
    float extent = std::max(f.max.x - f.min.x, f.max.y - f.min.y) * 0.5f * 1.02f + 1e-3f;
    // Whole quarter metres, so that a focus box that changes a little keeps the texel size.
    extent = std::ceil(extent * 4.0f) / 4.0f;
    glm::vec2 center((f.min.x + f.max.x) * 0.5f, (f.min.y + f.max.y) * 0.5f);
    float texel = 2.0f * extent / float(mapSize);
    center = glm::floor(center / texel) * texel;
    // View space looks along -Z: nearer the light means larger z.
    float nearPlane = -c.max.z - 0.5f;
    float farPlane = -c.min.z + 0.5f;
    glm::mat4 proj = glm::ortho(center.x - extent, center.x + extent, center.y - extent, center.y + extent, nearPlane, farPlane);
    return proj * view;
}

float ShadowMap::TexelWorldSize(const glm::mat4& lightViewProjection, int mapSize) {
    // The ortho scale on x is 2 / width.
    float sx = glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0]));
    return sx > 0.0f ? 2.0f / sx / float(mapSize) : 0.0f;
}

}  // namespace eng
