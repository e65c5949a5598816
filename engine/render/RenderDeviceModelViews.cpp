// The model-view pass of the RenderDevice: models shown in the UI (shop cards, large previews)
// are drawn into tiles of offscreen atlas pages, which the UI samples like any picture. A tile is
// drawn again only when what it shows changed, so a page of cards costs nothing once drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelViews.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VertexLayout.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {

// FNV-1a over raw bytes: what a tile shows, to tell whether it must be drawn again.
struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
};

// The pose of `o` in the frame of `root` (one of its ancestors), from the local poses between them,
// so it comes out bit for bit the same whatever the ancestors above the root do (paging, tweens).
glm::mat4 poseIn(const Object& root, const Object& o) {
    glm::mat4 m(1.0f);
    for (const Object* p = &o; p && p != &root; p = p->Parent())
        m = glm::translate(glm::mat4(1.0f), p->LocalPosition()) * glm::mat4_cast(p->LocalRotation()) *
            glm::scale(glm::mat4(1.0f), p->LocalScale()) * m;
    return m;
}

// Joint matrices of a skinned model in the frame of `root`, from local poses only, so a model under
// a hidden or collapsed parent (a closed shop at scale zero) is posed as it will show. False when
// a bone is not below the root (the world-space matrices are used then).
bool jointsIn(const Object& root, SkinnedMeshRenderer& r, std::vector<glm::mat4>& out) {
    const std::vector<Object*>& bones = r.Bones();
    const std::vector<glm::mat4>& inverseBind = r.mesh->inverseBindMatrices;
    out.assign(bones.size(), glm::mat4(1.0f));
    const glm::mat4 toLocal = glm::inverse(poseIn(root, r.object()));
    for (size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i] || i >= inverseBind.size()) continue;
        if (bones[i] != &root && !bones[i]->IsDescendantOf(&root)) return false;
        out[i] = toLocal * poseIn(root, *bones[i]) * inverseBind[i];
    }
    return true;
}

void collectRenderers(Object& o, std::vector<MeshRenderer*>& out) {
    if (!o.ActiveSelf() || o.Destroyed()) return;
    std::vector<MeshRenderer*> own;
    o.GetAll<MeshRenderer>(own);
    for (MeshRenderer* r : own)
        if (r->Enabled() && r->mesh && r->material && !r->mesh->indices.empty()) out.push_back(r);
    for (Object* child : o.Children()) collectRenderers(*child, out);
}

}  // namespace

void RenderDevice::releaseModelViewPages() {
    for (AtlasPage& p : atlasPages) {
        if (p.framebuffer) glDeleteFramebuffers(1, &p.framebuffer);
        if (p.color) glDeleteTextures(1, &p.color);
        if (p.depth) glDeleteRenderbuffers(1, &p.depth);
    }
    atlasPages.clear();
    for (ModelViews::Page& p : ModelViews::Pages()) p.texture = 0;
}

void RenderDevice::modelViewPass(RenderStats& stats) {
    claimed.clear();
    const std::vector<ModelView*>& views = ModelViews::All();
    if (views.empty()) return;

    // The pages' GL objects, made when a page first appears.
    std::vector<ModelViews::Page>& pages = ModelViews::Pages();
    if (atlasPages.size() > pages.size()) releaseModelViewPages();
    std::vector<bool> touched(pages.size(), false);

    const glm::mat4 savedViewProj = viewProjection;
    const FrameLight savedLight = light;
    bool bound = false;
    std::vector<MeshRenderer*> renderers;
    std::vector<std::vector<glm::mat4>> joints;
    // Draw calls spent this frame on tiles that show, and on hidden tiles drawn ahead; whether a
    // shown tile was drawn for the first time or after a change (live ones are drawn every frame).
    int spent = 0;
    int spentAhead = 0;
    bool drewNew = false;

    for (ModelView* view : views) ++view->age;
    // The tiles that show first, then the hidden ones, which get what the shown ones left.
    for (int pass = 0; pass < 2; ++pass)
    for (ModelView* view : views) {
        if (!view->root || view->root->Destroyed() || !view->root->ActiveSelf()) continue;
        if (view->page < 0 || view->page >= int(pages.size())) continue;
        const bool shown = view->root->ActiveInHierarchy();
        if (shown != (pass == 0)) continue;
        renderers.clear();
        collectRenderers(*view->root, renderers);
        if (shown)
            for (MeshRenderer* r : renderers) claimed.insert(r);

        // Model space: the root's frame, so moving the card (paging, tweens) changes nothing.
        std::vector<glm::mat4> poses;
        poses.reserve(renderers.size());
        KeyHash key;
        key.add(view->yaw);
        key.add(view->pitch);
        key.add(view->padding);
        bool animated = view->live;
        Bounds bounds;
        for (MeshRenderer* r : renderers) {
            const glm::mat4 m = poseIn(*view->root, r->object());
            poses.push_back(m);
            key.add(r->Serial());
            key.add(r->mesh->Revision());
            key.add(static_cast<const void*>(r->material));
            key.add(r->material->Version());
            key.add(&m[0][0], sizeof(float) * 16);
            bounds.Add(r->mesh->bounds.Transformed(m));
        }
        const bool stale = !view->drawn || view->drawnKey != key.h;
        if (!stale && !animated) continue;
        const int cost = int(renderers.size());
        if (shown && !animated && spent > 0 && spent + cost > config.modelViewDrawBudget) {
            ++stats.modelViewsWaiting;
            continue;
        }
        if (!shown) {
            // Ahead, for a later showing: only in frames that draw no new shown tile, a little a frame.
            if (animated && !stale) continue;
            if (view->age < config.modelViewAheadDelay || drewNew) continue;
            if (spentAhead > 0 && spentAhead + cost > config.modelViewAheadBudget) continue;
        }
        (shown ? spent : spentAhead) += cost;
        drewNew = drewNew || (shown && stale);
        view->drawnKey = key.h;
        view->drawn = true;

        // The page's texture and depth buffer.
        ModelViews::Page& page = pages[size_t(view->page)];
        if (atlasPages.size() < pages.size()) atlasPages.resize(pages.size());
        AtlasPage& target = atlasPages[size_t(view->page)];
        if (!target.framebuffer) {
            target.size = page.size;
            glGenTextures(1, &target.color);
            glBindTexture(GL_TEXTURE_2D, target.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.size, page.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, page.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (page.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
            glGenRenderbuffers(1, &target.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, page.size, page.size);
            glGenFramebuffers(1, &target.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Error("renderer: the model atlas page cannot be drawn into");
                continue;
            }
            // Start transparent everywhere.
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, page.size, page.size);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            page.texture = target.color;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        bound = true;
        touched[size_t(view->page)] = true;

        // The tile: cleared to transparent, the model framed in it.
        const int ts = view->tileSize;
        glViewport(view->cell.x * ts, view->cell.y * ts, ts, ts);
        glScissor(view->cell.x * ts, view->cell.y * ts, ts, ts);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (renderers.empty() || bounds.Empty()) continue;

        // Turn the model (yaw about up, then pitch), centred on its bounds; an orthographic view along -Z.
        const glm::vec3 centre = bounds.Center();
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(view->pitch), glm::vec3(1, 0, 0)) *
                               glm::rotate(glm::mat4(1.0f), glm::radians(view->yaw), glm::vec3(0, 1, 0)) *
                               glm::translate(glm::mat4(1.0f), -centre);
        float half = 0.0f;
        float depth = 0.0f;
        if (view->fitSphere) {
            half = 0.5f * glm::length(bounds.Size());
            depth = half;
        } else {
            Bounds turned = bounds.Transformed(turn);
            half = 0.5f * std::max(turned.Size().x, turned.Size().y);
            depth = 0.5f * glm::length(bounds.Size());
        }
        half = std::max(half, 1e-4f) / std::max(0.05f, 1.0f - 2.0f * view->padding);
        depth = std::max(depth, 1e-4f) * 1.5f + 0.01f;
        viewProjection = glm::ortho(-half, half, -half, half, -depth, depth);

        // A studio light from the upper left front, whatever the room's light is doing.
        light = FrameLight{};
        light.direction = glm::normalize(glm::vec3(0.45f, -0.65f, -0.6f));
        light.color = glm::vec3(1.15f, 1.1f, 1.0f);
        light.ambientSky = glm::vec3(0.55f, 0.58f, 0.65f);
        light.ambientGround = glm::vec3(0.32f, 0.30f, 0.28f);
        light.shadows = false;
        current = nullptr;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glVertexAttrib4f(VertexLayout::Emission, 0.0f, 0.0f, 0.0f, 0.0f);
        const int before = stats.drawCalls;
        if (joints.size() < renderers.size()) joints.resize(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i) {
            MeshRenderer* r = renderers[i];
            Single s;
            s.renderer = r;
            s.world = turn * poses[i];
            auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
            s.skinned = skinned && r->mesh->Skinned();
            if (s.skinned && jointsIn(*view->root, *skinned, joints[i])) s.joints = &joints[i];
            drawSingle(s, stats);
        }
        stats.modelViewDrawCalls += stats.drawCalls - before;
        ++stats.modelViewsDrawn;
    }

    if (bound) {
        glDisable(GL_SCISSOR_TEST);
        for (size_t p = 0; p < touched.size(); ++p) {
            if (!touched[p] || !pages[p].mipmapped || p >= atlasPages.size() || !atlasPages[p].color) continue;
            glBindTexture(GL_TEXTURE_2D, atlasPages[p].color);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    viewProjection = savedViewProj;
    light = savedLight;
    current = nullptr;
}

}  // namespace eng
