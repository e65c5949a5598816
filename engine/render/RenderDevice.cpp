/*
 * Draws a scene with OpenGL ES 3. Each frame gathers the renderers into single draws and merged
 * groups, bakes the groups into one world-space stream, sets up the light and its shadow map, then
 * runs the opaque, outline, transparent and particle passes in that order. The passes share GL
 * state: the stencil marks left by surface draws shape the outlines, and write masks must be back
 * on before the next clear. `current` remembers which surface program already holds the frame's
 * uniforms, so code that switches programs must reset it. A GL context must be current from
 * construction to destruction.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/assets/Asset.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexLayout.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// The first four values equal the indices of the array that mapsOf fills and bindMaps walks, so
// they must change together. ShadowUnit lies outside that range, which lets the shadow map stay
// bound while materials change.
enum TextureUnit { BaseUnit = 0, FrontUnit = 1, SideUnit = 2, TopUnit = 3, ShadowUnit = 4 };

// The layout uploaded to particleVbo. The constructor takes its attribute offsets from this
// struct, so a new field also needs an attribute there and a write in particlePass.
struct ParticleVertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
};

// Approximates sRGB decoding with a power of 2.2, so 0.5 becomes about 0.218. Negative channels
// are raised to zero first because pow is undefined for a negative base.
glm::vec3 toLinear(const Color& c) {
    return glm::pow(glm::max(glm::vec3(c.r, c.g, c.b), glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Clamps before scaling, so out-of-range colours saturate instead of wrapping. It rounds to
// nearest: 0.5 gives 127.5 and ends as 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The inverse transpose keeps normals perpendicular to their surface under uneven scale: a scale
// of (2, 1, 1) multiplies normals by (0.5, 1, 1). The result is not unit length.
glm::mat3 normalMatrixOf(const glm::mat4& world) { return glm::transpose(glm::inverse(glm::mat3(world))); }

// Overlap of two boxes, or a default Bounds when either is empty or they are apart on some axis.
// On x, [0, 4] and [3, 6] give [3, 4]. The comparison is strict, so boxes that merely touch yield
// a flat box rather than the default one.
Bounds intersect(const Bounds& a, const Bounds& b) {
    Bounds r;
    if (a.Empty() || b.Empty()) return r;
    r.min = glm::max(a.min, b.min);
    r.max = glm::min(a.max, b.max);
    if (r.min.x > r.max.x || r.min.y > r.max.y || r.min.z > r.max.z) return Bounds{};
    return r;
}

// The box around the camera's view between its near plane and `distance`.
Bounds frustumBox(const Camera& cam, float distance) {
    // Collects the eight corners of the view volume. At depth d the half height is d * tan(fov /
    // 2): a 90 degree view at depth 10 reaches 10 up and down, and with an aspect of 0.5 it
    // reaches 5 to each side.
    Bounds b;
    const Object& o = cam.object();
    glm::vec3 fwd = o.Forward();
    glm::vec3 up = o.Up();
    glm::vec3 right = o.Right();
    float t = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    // The far end is the nearer of `distance` and the far plane, so a long shadow distance never
    // stretches the box beyond what the camera can show.
    for (float d : {cam.nearClipPlane, std::min(distance, cam.farClipPlane)}) {
        float hy = d * t;
        float hx = hy * cam.Aspect();
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i picks the horizontal side and bit 1 the vertical one, so 0 to 3 visit the
            // four corners. As both signs occur, the handedness of `right` does not matter.
            float sx = (i & 1) ? 1.0f : -1.0f;
            float sy = (i & 2) ? 1.0f : -1.0f;
            b.Add(o.Position() + fwd * d + right * (sx * hx) + up * (sy * hy));
        }
    }
    return b;
}

// The uniform helpers write to the program in use, so call Use() on `s` first. A negative location
// skips the upload, which lets callers set one common list of names on shader variants that lack
// some of them.
void uniform(Shader& s, const char* name, const glm::mat4& m) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void uniform(Shader& s, const char* name, const glm::mat3& m) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void uniform(Shader& s, const char* name, const glm::vec4& v) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
}
void uniform(Shader& s, const char* name, const glm::vec3& v) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}
void uniform(Shader& s, const char* name, const glm::vec2& v) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniform2fv(loc, 1, glm::value_ptr(v));
}
void uniform(Shader& s, const char* name, float v) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniform1f(loc, v);
}
// A sampler uniform holds a texture unit number, not a texture handle, hence the integer upload.
void sampler(Shader& s, const char* name, int unit) {
    int loc = s.Uniform(name);
    if (loc >= 0) glUniform1i(loc, unit);
}

// A vertex array with its vertex and index buffers, left bound for its attributes to be set.
void openStream(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    // Attribute pointers capture whichever buffer is bound to GL_ARRAY_BUFFER when they are set,
    // so this binding must precede them. The index buffer is only created here; the caller binds
    // it while the vertex array is still bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
}
}  // namespace

RenderDevice::RenderDevice(const RendererConfig& c) : config(c) {
    // Without a current context every GL call is a silent no-op (or a crash); say so instead.
    const GLubyte* version = glGetString(GL_VERSION);
    // Runs before any GL object is created, so a missing context ends construction with nothing to
    // release.
    if (!version)
        throw AssetError("renderer: no current OpenGL ES 3 context (open the window first, or use a null renderer)");
    white = Texture::Solid(255, 255, 255);
    shadowMap = std::make_unique<ShadowMap>(config.shadowMapSize);

    // The batch stream: world-space vertices rebuilt every frame.
    openStream(batchVao, batchVbo, batchIbo);
    using V = BatchBuilder::Vertex;
    const GLsizei stride = sizeof(V);
    glEnableVertexAttribArray(VertexLayout::Position);
    glVertexAttribPointer(VertexLayout::Position, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(V, position));
    glEnableVertexAttribArray(VertexLayout::Normal);
    glVertexAttribPointer(VertexLayout::Normal, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(V, normal));
    glEnableVertexAttribArray(VertexLayout::Uv);
    glVertexAttribPointer(VertexLayout::Uv, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(V, uv));
    glEnableVertexAttribArray(VertexLayout::Color);
    // GL_TRUE normalises the bytes, so 0 to 255 reaches the shader as 0.0 to 1.0.
    glVertexAttribPointer(VertexLayout::Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(V, color));
    glEnableVertexAttribArray(VertexLayout::Emission);
    glVertexAttribPointer(VertexLayout::Emission, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(V, emission));
    // The element buffer binding is stored in the vertex array itself. Binding it now means later
    // draws need only bind batchVao to find their indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo);

    // The outline stream: world-space positions and smoothed normals of the outlined batches.
    openStream(outlineVao, outlineVbo, outlineIbo);
    using OV = BatchBuilder::OutlineVertex;
    glEnableVertexAttribArray(VertexLayout::Position);
    glVertexAttribPointer(VertexLayout::Position, 3, GL_FLOAT, GL_FALSE, sizeof(OV), (void*)offsetof(OV, position));
    glEnableVertexAttribArray(VertexLayout::OutlineNormal);
    glVertexAttribPointer(VertexLayout::OutlineNormal, 3, GL_FLOAT, GL_FALSE, sizeof(OV), (void*)offsetof(OV, normal));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlineIbo);

    openStream(particleVao, particleVbo, particleIbo);
    const GLsizei pstride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(VertexLayout::Position);
    glVertexAttribPointer(VertexLayout::Position, 3, GL_FLOAT, GL_FALSE, pstride, (void*)offsetof(ParticleVertex, position));
    glEnableVertexAttribArray(VertexLayout::Uv);
    glVertexAttribPointer(VertexLayout::Uv, 2, GL_FLOAT, GL_FALSE, pstride, (void*)offsetof(ParticleVertex, uv));
    glEnableVertexAttribArray(VertexLayout::Color);
    glVertexAttribPointer(VertexLayout::Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, pstride, (void*)offsetof(ParticleVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    // Unbinding keeps later element buffer binds from changing the particle vertex array, the last
    // one set up.
    glBindVertexArray(0);

    // Build the common programs now, so a broken shader fails at start-up, not mid-game.
    for (Surface s : {Surface::Lit, Surface::Room, Surface::Unlit}) surfaceProgram(s, false);
    shadowProgram(false);
    outlineProgram(false);
    program("particle.vert", "particle.frag", {});
}

// The glDelete calls and the owned GL objects need the context, so destroy the device before the
// window's context goes. The resets release those objects here, in a set order, instead of leaving
// them to member destruction.
RenderDevice::~RenderDevice() {
    releaseModelViewPages();
    programs.clear();
    shadowMap.reset();
    white.reset();
    glDeleteVertexArrays(1, &batchVao);
    glDeleteBuffers(1, &batchVbo);
    glDeleteBuffers(1, &batchIbo);
    glDeleteVertexArrays(1, &outlineVao);
    glDeleteBuffers(1, &outlineVbo);
    glDeleteBuffers(1, &outlineIbo);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleVbo);
    glDeleteBuffers(1, &particleIbo);
}

// ----- programs -----

Shader& RenderDevice::program(const std::string& vertex, const std::string& fragment,
                              const std::vector<std::string>& defines) {
    // The defines are part of the key in the order given, for example
    // "standard.vert|standard.frag|ROOM|SKINNED". The same defines in another order would compile
    // a second program.
    std::string key = vertex + "|" + fragment;
    for (const std::string& d : defines) key += "|" + d;
    auto it = programs.find(key);
    if (it != programs.end()) return *it->second;
    auto s = std::make_unique<Shader>(vertex, fragment, defines);
    // glUniform calls act on the program in use, so this must come before the samplers are
    // assigned. Those values persist in the program object, so assigning them once at creation is
    // enough.
    s->Use();
    sampler(*s, "uBaseMap", BaseUnit);
    sampler(*s, "uFrontMap", FrontUnit);
    sampler(*s, "uSideMap", SideUnit);
    sampler(*s, "uTopMap", TopUnit);
    sampler(*s, "uShadowMap", ShadowUnit);
    // Taken before the pointer is moved. The shader itself stays put on the heap, so references
    // handed out, and the address kept in `current`, survive growth of the map.
    Shader& ref = *s;
    programs.emplace(key, std::move(s));
    return ref;
}

// Lit without skinning has no defines. SKINNED is always added last, which keeps one cache key per
// variant. The skinned variants are not built by the constructor, so the first skinned draw
// compiles them.
Shader& RenderDevice::surfaceProgram(Surface surface, bool skinned) {
    std::vector<std::string> d;
    if (surface == Surface::Room) d.push_back("ROOM");
    if (surface == Surface::Unlit) d.push_back("UNLIT");
    if (skinned) d.push_back("SKINNED");
    return program("standard.vert", "standard.frag", d);
}

Shader& RenderDevice::shadowProgram(bool skinned) {
    return program("shadow.vert", "shadow.frag", skinned ? std::vector<std::string>{"SKINNED"} : std::vector<std::string>{});
}

Shader& RenderDevice::outlineProgram(bool skinned) {
    return program("outline.vert", "outline.frag", skinned ? std::vector<std::string>{"SKINNED"} : std::vector<std::string>{});
}

// Any shader name not listed here falls back to Lit. The result selects the program, decides which
// maps are read and separates batches.
RenderDevice::Surface RenderDevice::surfaceOf(const Material& m) {
    if (m.shader == "room") return Surface::Room;
    // A mesh with the particle material (a glow card, a decal) is drawn unlit and blended.
    if (m.shader == "unlit" || m.shader == "particle") return Surface::Unlit;
    return Surface::Lit;
}

// Fills the four slots in TextureUnit order. Slots may stay null, and bindMaps then substitutes
// the white texture. Surfaces other than Room leave slots 1 to 3 null, so unused maps on their
// materials cannot split a batch.
void RenderDevice::mapsOf(const Material& m, Surface surface, Texture* out[4]) {
    out[0] = m.GetTexture("_BaseMap");
    out[1] = out[2] = out[3] = nullptr;
    if (surface == Surface::Room) {
        // A room material with only a base map uses it on every face.
        out[1] = m.GetTexture("_FrontMap");
        out[2] = m.GetTexture("_SideMap");
        out[3] = m.GetTexture("_TopMap");
        for (int i = 1; i < 4; ++i)
            if (!out[i]) out[i] = out[0];
    }
}

// ----- gathering -----

void RenderDevice::gather(Scene& scene) {
    // Rebuilds the frame's draw lists from nothing. cameraPosition must already be set, since the
    // distances below use it, and setUpLight later needs the two bounds collected here.
    opaqueSingles.clear();
    transparentSingles.clear();
    groups.clear();
    rings.clear();
    receiverBounds = Bounds{};
    casterBounds = Bounds{};
    batchKeys.clear();

    std::vector<MeshRenderer*> renderers;
    scene.FindAll(renderers);
    for (MeshRenderer* r : renderers) {
        // Later passes dereference mesh and material without checks; this filter is what allows
        // that for the lists built here.
        if (!r->mesh || !r->material || r->mesh->positions.empty() || r->mesh->indices.empty()) continue;
        // Renderers in `claimed` are left out of the draw lists, the shadow bounds and the batch
        // keys alike.
        if (!claimed.empty() && claimed.count(r)) continue;
        const Material& m = *r->material;
        const glm::mat4& world = r->object().WorldMatrix();
        Bounds wb = r->mesh->bounds.Transformed(world);
        // These bounds are gathered before the split into singles and groups, so shadow fitting
        // sees both kinds.
        if (r->castShadows) casterBounds.Add(wb);
        if (r->receiveShadows) receiverBounds.Add(wb);

        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
        // A skinned renderer whose mesh carries no skin is treated as an ordinary one and may be
        // batched.
        bool isSkinned = skinned && r->mesh->Skinned();
        bool transparent = m.Transparent();
        // Skinned meshes take their pose from joint uniforms, so they cannot be baked into the
        // stream. Large meshes would make each rebuild costly. The limit is inclusive: a mesh with
        // exactly batchVertexLimit vertices is still batched.
        if (isSkinned || r->mesh->VertexCount() > config.batchVertexLimit) {
            Single s;
            s.renderer = r;
            s.world = world;
            // Distance is measured to the centre of the world bounds, not to the object's origin,
            // and size is the diagonal of those bounds. The passes sort by these two values.
            s.distance = glm::length(wb.Center() - cameraPosition);
            s.size = glm::length(wb.Size());
            s.skinned = isSkinned;
            (transparent ? transparentSingles : opaqueSingles).push_back(s);
            continue;
        }

        Surface surface = surfaceOf(m);
        Texture* maps[4];
        mapsOf(m, surface, maps);
        float tiling = surface == Surface::Room ? m.GetFloat("_Tiling", 0.0f) : 0.0f;
        // Without an outline, colour and width are set to fixed values, so editing these unused
        // settings does not change the batch key and force a rebuild.
        const Color outlineColor = r->outline ? r->outlineColor : Color();
        const float outlineWidth = r->outline ? r->outlineWidth : 0.0f;
        Group* g = nullptr;
        // A group is one draw call, so its members must agree on everything passed as a uniform,
        // texture or stencil value. Tint and emission are absent from the test because they travel
        // per vertex. Maps are compared by pointer.
        for (Group& candidate : groups)
            if (candidate.surface == surface && std::equal(maps, maps + 4, candidate.maps) && candidate.tiling == tiling &&
                candidate.transparent == transparent && candidate.receiveShadows == r->receiveShadows &&
                candidate.outline == r->outline) {
                g = &candidate;
                break;
            }
        if (!g) {
            groups.emplace_back();
            // Taken after emplace_back, which may move the existing groups. The pointer is used
            // only within this iteration.
            g = &groups.back();
            g->surface = surface;
            std::copy(maps, maps + 4, g->maps);
            g->tiling = tiling;
            g->transparent = transparent;
            g->receiveShadows = r->receiveShadows;
            g->outline = r->outline;
        }
        BatchItem item;
        item.mesh = r->mesh;
        item.world = world;
        Color tint = m.GetColor("_Color", Color());
        // Material alpha and tint alpha multiply, so 0.5 and 0.5 give 0.25. drawSingle computes
        // the same value; keep the two alike, or an object would change look when it crosses the
        // vertex limit.
        item.tint = glm::vec4(tint.r, tint.g, tint.b, tint.a * m.GetFloat("_Alpha", 1.0f));
        Color e = m.GetColor("_EmissionColor", Color(0, 0, 0, 0));
        // The fourth component carries the grayscale amount rather than an alpha, as in the
        // uEmission uniform of drawSingle.
        item.emission = glm::vec4(e.r, e.g, e.b, m.GetFloat("_Grayscale", 0.0f));
        // See-through objects cast no shadow; shadowPass likewise walks only the opaque singles.
        item.castShadows = r->castShadows && !transparent;
        g->items.push_back(item);
        // Rings are gathered apart from groups: the outline shader needs only colour and width, so
        // objects with different textures can share one ring draw. `transparent` is compared too,
        // because the two kinds are drawn by separate outlinePass calls.
        if (r->outline) {
            auto ring = std::find_if(rings.begin(), rings.end(), [&](const Rings& x) {
                return x.color == outlineColor && x.width == outlineWidth && x.transparent == transparent;
            });
            if (ring == rings.end()) {
                rings.push_back(Rings{outlineColor, outlineWidth, transparent, {}, {}});
                ring = rings.end() - 1;
            }
            ring->items.push_back(OutlineItem{r->mesh, world});
        }
        // One key per batched renderer, in gathering order. buildBatches compares the whole list
        // with that of the last build, so whatever alters the baked vertices or the grouping has
        // to be represented here, as poses, mesh revisions and material versions are.
        batchKeys.push_back({r->Serial(), r->mesh, r->material, r->object().PoseVersion(), r->mesh->Revision(), m.Version(),
                             r->castShadows, r->receiveShadows, r->outline, outlineColor, outlineWidth});
        g->bounds.Add(wb);
    }
    // Opaque singles go near to far, so near surfaces hide far ones early. opaquePass sorts again
    // by size, but stably, so this order still decides between equal sizes. Transparent singles go
    // far to near for blending.
    std::sort(opaqueSingles.begin(), opaqueSingles.end(), [](const Single& a, const Single& b) { return a.distance < b.distance; });
    std::sort(transparentSingles.begin(), transparentSingles.end(),
              [](const Single& a, const Single& b) { return a.distance > b.distance; });
}

void RenderDevice::buildBatches() {
    // Equal keys mean the buffers on the GPU still hold this frame's geometry. gather has made new
    // groups and rings with unset ranges, so the saved ranges are copied back by index; equal keys
    // in equal order produce the groups in the same order.
    if (batchesBuilt && batchKeys == builtKeys && builtRanges.size() == groups.size() &&
        builtRingRanges.size() == rings.size()) {
        for (size_t i = 0; i < groups.size(); ++i) groups[i].range = builtRanges[i];
        for (size_t i = 0; i < rings.size(); ++i) rings[i].range = builtRingRanges[i];
        return;
    }
    batches.Clear();
    builtRanges.clear();
    builtRingRanges.clear();
    for (Group& g : groups) {
        g.range = batches.Add(g.items);
        builtRanges.push_back(g.range);
    }
    // Must follow the loop above, as it works from the ranges of all groups. It yields one range,
    // which shadowPass draws in a single call.
    casterRange = batches.AddCasters(builtRanges);
    for (Rings& r : rings) {
        r.range = batches.AddOutlines(r.items);
        builtRingRanges.push_back(r.range);
    }
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    // glBufferData replaces the whole storage, so the stream may grow or shrink freely between
    // builds.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batches.Vertices().size() * sizeof(BatchBuilder::Vertex)),
                 batches.Vertices().data(), GL_STREAM_DRAW);
    glBindVertexArray(batchVao);
    // The element buffer target belongs to the bound vertex array. Binding batchVao first is what
    // sends these indices to batchIbo.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batches.Indices().size() * sizeof(uint32_t)), batches.Indices().data(),
                 GL_STREAM_DRAW);
    // With nothing outlined the old outline buffers are left as they are; no ring then has
    // indices, so outlinePass does not read them.
    if (!batches.OutlineIndices().empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, outlineVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batches.OutlineVertices().size() * sizeof(BatchBuilder::OutlineVertex)),
                     batches.OutlineVertices().data(), GL_STREAM_DRAW);
        glBindVertexArray(outlineVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batches.OutlineIndices().size() * sizeof(uint32_t)),
                     batches.OutlineIndices().data(), GL_STREAM_DRAW);
    }
    glBindVertexArray(0);
    // Swapping saves a copy: builtKeys takes this frame's keys, and batchKeys gets the old
    // storage, which the next gather clears and refills.
    builtKeys.swap(batchKeys);
    batchesBuilt = true;
}

void RenderDevice::setUpLight(const Light* l, const Camera& camera) {
    // Starts from the defaults so nothing of the previous frame's light remains. Each early return
    // below leaves a usable light with shadows off.
    light = FrameLight{};
    light.direction = glm::normalize(light.direction);
    // Without a light the scene is seen in its ambient light only.
    if (!l) return;
    light.direction = glm::normalize(l->Direction());
    // Intensity scales the linear value, so a channel of 0.5 at intensity 2 gives about 0.435, not
    // 1.0.
    light.color = toLinear(l->color) * l->intensity;
    light.ambientSky = toLinear(l->ambientSky) * l->ambientIntensity;
    light.ambientGround = toLinear(l->ambientGround) * l->ambientIntensity;
    if (!l->shadows) return;
    // Only receivers in view, up to the shadow distance, get shadow map area. If that region or
    // the set of casters is empty, `shadows` stays false and Render skips the shadow pass.
    Bounds focus = intersect(receiverBounds, frustumBox(camera, l->shadowDistance));
    if (focus.Empty() || casterBounds.Empty()) return;
    glm::mat4 lightViewProj = ShadowMap::Fit(light.direction, focus, casterBounds, shadowMap->Size());
    // From clip space [-1, 1] to texture space [0, 1].
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    light.shadows = true;
    light.shadowMatrix = bias * lightViewProj;
    light.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
    light.shadowSoftness = l->shadowSoftness;
    // Tied to the size of a shadow texel in the world, so it follows the fit: a texel of 0.02
    // units gives an offset of 0.03.
    light.normalOffset = ShadowMap::TexelWorldSize(lightViewProj, shadowMap->Size()) * 1.5f;
}

// ----- passes -----

void RenderDevice::RenderModelViews(RenderStats& stats) {
    // Forgetting the current program makes the next useSurface call upload its shared uniforms
    // again instead of relying on those of an earlier frame.
    current = nullptr;
    modelViewPass(stats);
}

void RenderDevice::Render(Scene& scene, int w, int h, RenderStats& stats, bool hidden,
                          const std::vector<FrameRect>& opaque) {
    // Kept for outlinePass, which needs the frame size to turn outline widths into screen
    // distances.
    width = w;
    height = h;
    current = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // glClear obeys the write masks, so depth and stencil writes must be enabled before either
    // clear below.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // A hidden scene takes the same path as one without a camera: a black frame, with no
    // gathering. The built batches stay valid for when it is shown again.
    Camera* camera = hidden ? nullptr : scene.FindFirst<Camera>();
    if (!camera) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    // The camera maps onto the frame being drawn.
    glm::vec2 savedSize = camera->pixelSize;
    // Changed before the projection is computed and restored at the end of this method, so an
    // early return added in between would have to restore it too.
    camera->pixelSize = glm::vec2(float(w), float(h));
    // Drawn through the shaken view; aiming and picking keep the steady one.
    viewProjection = camera->ProjectionMatrix() * camera->RenderViewMatrix();
    cameraPosition = camera->object().Position();

    // The order matters: gather uses cameraPosition, buildBatches uses its groups, and setUpLight
    // uses its bounds.
    gather(scene);
    buildBatches();
    setUpLight(scene.FindFirst<Light>(), *camera);
    // Single draws read their emission from a constant attribute; batches from the stream.
    glVertexAttrib4f(VertexLayout::Emission, 0.0f, 0.0f, 0.0f, 0.0f);

    if (light.shadows) shadowPass(stats);

    // The shadow pass draws into its own target at its own size, so the window's framebuffer and
    // viewport are set again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    Color bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // What the interface paints opaque gets the nearest depth: every fragment there fails the
    // depth test before it is shaded (the software rasteriser's and a phone's main cost).
    if (!opaque.empty()) {
        glEnable(GL_SCISSOR_TEST);
        glClearDepthf(0.0f);
        for (const FrameRect& r : opaque) {
            // glScissor counts y from the bottom of the window, so the rectangles must be given
            // that way round.
            glScissor(r.x, r.y, r.width, r.height);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The clear depth is lasting GL state. Left at 0, the next full clear would fill the depth
        // buffer with the nearest value and hide the scene.
        glClearDepthf(1.0f);
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    // Bound once for all surface draws, since bindMaps touches only units 0 to 3.
    glBindTexture(GL_TEXTURE_2D, shadowMap->DepthTexture());

    // Outlines follow the surfaces whose stencil marks they read. See-through surfaces come after
    // the opaque ones they blend over, and their own outlines follow them. Particles come last and
    // blend over everything.
    opaquePass(stats);
    outlinePass(opaqueSingles, false, stats);
    transparentPass(stats);
    outlinePass(transparentSingles, true, stats);
    particlePass(scene, *camera, stats);
    camera->pixelSize = savedSize;
}

void RenderDevice::shadowPass(RenderStats& stats) {
    shadowMap->BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    // Both faces cast, so open shells and single quads throw shadows too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on slopes, so that surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    // Undoes the bias that setUpLight applied: x becomes 2x - 1, so 0.75 in texture space returns
    // to 0.5 in clip space. Only the biased matrix is kept in `light`.
    glm::mat4 lightViewProj = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f)) * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)) *
                              light.shadowMatrix;

    // One round per shader variant, so the program changes at most once for each. It is activated
    // on the first matching caster, and a variant without casters costs no GL calls.
    for (bool skinned : {false, true}) {
        Shader& s = shadowProgram(skinned);
        bool used = false;
        for (const Single& single : opaqueSingles) {
            if (single.skinned != skinned || !single.renderer->castShadows) continue;
            if (!used) {
                s.Use();
                uniform(s, "uViewProj", lightViewProj);
                used = true;
            }
            uniform(s, "uModel", single.world);
            if (skinned) setJoints(s, single);
            Mesh& m = *single.renderer->mesh;
            glBindVertexArray(m.Vao());
            glDrawElements(GL_TRIANGLES, GLsizei(m.indices.size()), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
            stats.triangles += m.TriangleCount();
        }
    }
    Shader& s = shadowProgram(false);
    s.Use();
    uniform(s, "uViewProj", lightViewProj);
    // Batched vertices are already in world space, so the model matrix is the identity.
    uniform(s, "uModel", glm::mat4(1.0f));
    glBindVertexArray(batchVao);
    // Every batch's casters at once: the depth map needs no material.
    if (casterRange.casterIndexCount > 0) {
        // With an element buffer bound, the last argument is a byte offset: a first index of 300
        // becomes 1200 bytes.
        glDrawElements(GL_TRIANGLES, GLsizei(casterRange.casterIndexCount), GL_UNSIGNED_INT,
                       (void*)(uintptr_t(casterRange.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += int(casterRange.casterIndexCount / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The depth programs have replaced whichever surface program was in use, so useSurface must
    // not assume it is still active.
    current = nullptr;
}

// Uploads the uniforms shared by a whole pass once per switch of program. It returns early when
// `s` is already current, so any change to viewProjection or `light` between draws requires
// resetting `current` first.
void RenderDevice::useSurface(Shader& s) {
    if (current == &s) return;
    current = &s;
    s.Use();
    uniform(s, "uViewProj", viewProjection);
    uniform(s, "uLightDir", light.direction);
    uniform(s, "uLightColor", light.color);
    uniform(s, "uAmbientSky", light.ambientSky);
    uniform(s, "uAmbientGround", light.ambientGround);
    uniform(s, "uShadowMatrix", light.shadowMatrix);
    // Packs strength, softness, normal offset and an on/off flag into one vector. Softness is
    // given in texels and converted to texture space: 2 texels on a 1024 map become 1/512.
    uniform(s, "uShadowParams",
            glm::vec4(light.shadowStrength, light.shadowSoftness / float(shadowMap->Size()), light.normalOffset,
                      light.shadows ? 1.0f : 0.0f));
}

// Sets all four units on each call, so no draw can sample a map left behind by the previous
// material.
void RenderDevice::bindMaps(Texture* const maps[4]) {
    for (int i = 0; i < 4; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        Texture* t = maps[i] ? maps[i] : white.get();
        glBindTexture(GL_TEXTURE_2D, t->Handle());
    }
}

void RenderDevice::setJoints(Shader& s, const Single& single) {
    // The cast is unchecked. Callers must test single.skinned first, which gather sets only after
    // a successful dynamic_cast.
    auto& skinned = static_cast<SkinnedMeshRenderer&>(*single.renderer);
    // Joints attached to the single take precedence over the renderer's own pose.
    const std::vector<glm::mat4>& joints = single.joints ? *single.joints : skinned.JointMatrices();
    // Joints beyond MaxJoints are dropped, which bounds the size of the upload.
    size_t n = std::min(joints.size(), size_t(SkinnedMeshRenderer::MaxJoints));
    // Each joint is sent as three vec4 rows, 12 floats instead of 16, because the last row of an
    // affine matrix is always (0, 0, 0, 1). 40 joints thus take 480 floats, or 120 vectors.
    std::vector<float> rows(n * 12);
    for (size_t j = 0; j < n; ++j)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) rows[j * 12 + size_t(row) * 4 + size_t(col)] = joints[j][col][row];
    int loc = s.Uniform("uJoints");
    if (loc >= 0 && n > 0) glUniform4fv(loc, GLsizei(n * 3), rows.data());
}

// Serves both the opaque and the transparent pass. The caller sets depth, blending and culling;
// this method sets the program, uniforms, maps and stencil marking.
void RenderDevice::drawSingle(const Single& single, RenderStats& stats) {
    MeshRenderer& r = *single.renderer;
    const Material& m = *r.material;
    Surface surface = surfaceOf(m);
    Shader& s = surfaceProgram(surface, single.skinned);
    useSurface(s);
    // Uniform values persist in the program, and unskinned singles share programs with drawGroup.
    // Each per-object value is therefore written on every draw, even when it is a default.
    uniform(s, "uModel", single.world);
    uniform(s, "uNormalMatrix", normalMatrixOf(single.world));
    Color tint = m.GetColor("_Color", Color());
    uniform(s, "uTint", glm::vec4(tint.r, tint.g, tint.b, tint.a * m.GetFloat("_Alpha", 1.0f)));
    Color e = m.GetColor("_EmissionColor", Color(0, 0, 0, 0));
    uniform(s, "uEmission", glm::vec4(e.r, e.g, e.b, m.GetFloat("_Grayscale", 0.0f)));
    uniform(s, "uTiling", surface == Surface::Room ? m.GetFloat("_Tiling", 0.0f) : 0.0f);
    uniform(s, "uReceiveShadows", r.receiveShadows ? 1.0f : 0.0f);
    if (single.skinned) setJoints(s, single);
    Texture* maps[4];
    mapsOf(m, surface, maps);
    bindMaps(maps);
    Mesh& mesh = *r.mesh;
    glBindVertexArray(mesh.Vao());
    // Outlined objects mark their visible pixels, so the outline is drawn only around them. A
    // see-through object marks nothing unless outlined: what shows through it keeps its mark.
    glStencilFunc(GL_ALWAYS, r.outline ? 1 : 0, 0xFF);
    // An opaque object without an outline writes 0, erasing the mark of an outlined object it
    // covers. Without that, the ring would have a gap in front of the covering object.
    glStencilMask(r.outline || !m.Transparent() ? 0xFF : 0x00);
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.renderers;
    stats.triangles += mesh.TriangleCount();
}

void RenderDevice::drawGroup(const Group& g, RenderStats& stats) {
    // An empty range would still cost a program switch and a draw call.
    if (g.range.indexCount == 0) return;
    Shader& s = surfaceProgram(g.surface, false);
    useSurface(s);
    // Position, normal, tint and emission are already baked into the vertices, so the matching
    // uniforms are set to neutral values, replacing what a single draw may have left.
    uniform(s, "uModel", glm::mat4(1.0f));
    uniform(s, "uNormalMatrix", glm::mat3(1.0f));
    uniform(s, "uTint", glm::vec4(1.0f));
    uniform(s, "uEmission", glm::vec4(0.0f));
    uniform(s, "uTiling", g.tiling);
    uniform(s, "uReceiveShadows", g.receiveShadows ? 1.0f : 0.0f);
    bindMaps(g.maps);
    glBindVertexArray(batchVao);
    // As for single objects: outlined ones mark their pixels for the ring.
    glStencilFunc(GL_ALWAYS, g.outline ? 1 : 0, 0xFF);
    glStencilMask(g.outline || !g.transparent ? 0xFF : 0x00);
    glDrawElements(GL_TRIANGLES, GLsizei(g.range.indexCount), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(g.range.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    ++stats.batches;
    // Counts the merged objects, so `renderers` compares with `drawCalls` to show what batching
    // saves.
    stats.renderers += int(g.items.size());
    stats.triangles += int(g.range.indexCount / 3);
}

void RenderDevice::opaquePass(RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_STENCIL_TEST);
    // The mark is written only where a fragment also passes the depth test, so hidden parts of an
    // outlined object leave none.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(0xFF);
    // Small things first, the room's shell last: what the shell hides behind furniture and
    // shards then fails the depth test before it is shaded, which is most of a phone's cost.
    struct Item {
        // Exactly one of the two pointers is set. They point into opaqueSingles and groups, which
        // must not change while the list is in use.
        float size;
        const Single* single;
        const Group* group;
    };
    std::vector<Item> order;
    for (const Single& s : opaqueSingles) order.push_back({s.size, &s, nullptr});
    // A group is measured by the box around all its members, so small objects spread across a room
    // sort as one large item.
    for (const Group& g : groups)
        if (!g.transparent) order.push_back({glm::length(g.bounds.Size()), nullptr, &g});
    std::stable_sort(order.begin(), order.end(), [](const Item& a, const Item& b) { return a.size < b.size; });
    for (const Item& it : order) {
        if (it.single) drawSingle(*it.single, stats);
        else drawGroup(*it.group, stats);
    }
}

void RenderDevice::outlinePass(const std::vector<Single>& singles, bool transparent, RenderStats& stats) {
    // Returns before touching GL state when this call has nothing to outline. The `transparent`
    // flag selects rings, while the singles passed in are already of one kind.
    bool any = false;
    for (const Single& s : singles) any = any || s.renderer->outline;
    for (const Rings& r : rings) any = any || (r.transparent == transparent && r.range.indexCount > 0);
    if (!any) return;
    glEnable(GL_STENCIL_TEST);
    // Draws only where no outlined object left its mark, which keeps the hull from covering the
    // object itself. With the write mask at 0 the marks stay intact for the remaining outlines, so
    // touching outlined objects do not ring each other.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilMask(0x00);
    // The ring writes no depth, so it cannot hide what is drawn later. Depth testing remains on
    // from the earlier pass, so nearer objects still cover the ring.
    glDepthMask(GL_FALSE);
    // The hull's faces pointing away carry the outside of the ring, so draw both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Widths are meant for a frame 1920 pixels high: a width of 6 becomes 3 at height 960. The
    // lower limit of 0.5 below keeps thin outlines from vanishing on small frames.
    const float scale = float(height) / 1920.0f;
    for (const Single& single : singles) {
        MeshRenderer& r = *single.renderer;
        if (!r.outline) continue;
        Shader& s = outlineProgram(single.skinned);
        s.Use();
        // Another program is now active, so the next surface draw has to select its own again.
        current = nullptr;
        uniform(s, "uViewProj", viewProjection);
        uniform(s, "uModel", single.world);
        uniform(s, "uNormalMatrix", normalMatrixOf(single.world));
        uniform(s, "uViewport", glm::vec2(float(width), float(height)));
        uniform(s, "uOutlineWidth", std::max(0.5f, r.outlineWidth * scale));
        uniform(s, "uOutlineColor", r.outlineColor.vec());
        uniform(s, "uCameraPosition", cameraPosition);
        if (single.skinned) setJoints(s, single);
        Mesh& mesh = *r.mesh;
        glBindVertexArray(mesh.Vao());
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.outlineDrawCalls;
        stats.triangles += mesh.TriangleCount();
    }
    // The merged outlined objects: their hulls are in world space already.
    for (const Rings& ring : rings) {
        if (ring.transparent != transparent || ring.range.indexCount == 0) continue;
        Shader& s = outlineProgram(false);
        s.Use();
        current = nullptr;
        uniform(s, "uViewProj", viewProjection);
        uniform(s, "uModel", glm::mat4(1.0f));
        uniform(s, "uNormalMatrix", glm::mat3(1.0f));
        uniform(s, "uViewport", glm::vec2(float(width), float(height)));
        uniform(s, "uOutlineWidth", std::max(0.5f, ring.width * scale));
        uniform(s, "uOutlineColor", ring.color.vec());
        uniform(s, "uCameraPosition", cameraPosition);
        glBindVertexArray(outlineVao);
        // The offset counts within outlineIbo, which is separate from the batch indices; a ring's
        // range is meaningless with batchVao bound.
        glDrawElements(GL_TRIANGLES, GLsizei(ring.range.indexCount), GL_UNSIGNED_INT,
                       (void*)(uintptr_t(ring.range.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.outlineDrawCalls;
        stats.triangles += int(ring.range.indexCount / 3);
    }
    // Write masks return to fully on, which later passes and the next frame's clear rely on.
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

void RenderDevice::transparentPass(RenderStats& stats) {
    bool anyGroup = std::any_of(groups.begin(), groups.end(), [](const Group& g) { return g.transparent; });
    if (transparentSingles.empty() && !anyGroup) return;
    glEnable(GL_DEPTH_TEST);
    // See-through surfaces are tested against opaque depth but write none, so one of them cannot
    // cut away another that is drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    // Only a starting value: drawSingle and drawGroup set the mask for each draw, turning writes
    // on for outlined objects.
    glStencilMask(0x00);
    // Far to near: batches by the centre of their bounds, among the single objects.
    struct Item {
        // Same scheme as in opaquePass, with distance as the sort value. A group moves as a whole,
        // so its members are not ordered individually against singles that lie between them.
        float distance;
        const Single* single;
        const Group* group;
    };
    std::vector<Item> order;
    for (const Single& s : transparentSingles) order.push_back({s.distance, &s, nullptr});
    for (const Group& g : groups)
        if (g.transparent) order.push_back({glm::length(g.bounds.Center() - cameraPosition), nullptr, &g});
    // Blending needs the far surface in place before the near one: distances 9, 4 and 6 are drawn
    // as 9, 6, 4.
    std::stable_sort(order.begin(), order.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& it : order) {
        if (it.single) drawSingle(*it.single, stats);
        else drawGroup(*it.group, stats);
    }
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

void RenderDevice::particlePass(Scene& scene, const Camera& camera, RenderStats& stats) {
    std::vector<ParticleSystem*> systems;
    scene.FindAll(systems);
    // Empty systems are removed first, so they create no batch, and a scene without live particles
    // returns before any GL call.
    systems.erase(std::remove_if(systems.begin(), systems.end(), [](ParticleSystem* p) { return p->ParticleCount() == 0; }),
                  systems.end());
    if (systems.empty()) return;

    // One batch per material (texture and blending), whatever the number of systems: every
    // system's particles of a material go into one draw. Blended batches are sorted back to
    // front particle by particle (across systems, which a draw per system could not do);
    // additive ones need no order and are drawn last.
    struct Batch {
        Texture* texture;
        bool additive;
        // Parallel to `owners`: entry i of both describes the same particle. The pointers refer to
        // particles held by the systems, which must stay unchanged until the vertices are written.
        std::vector<std::pair<float, const Particle*>> particles;  // distance to the camera
        std::vector<ParticleSystem*> owners;                       // of each particle
        float farthest = 0.0f;
        uint32_t first = 0, count = 0;
    };
    std::vector<Batch> batches;
    for (ParticleSystem* ps : systems) {
        // Texture and blending mode are all that differs between particle draws; size, colour and
        // camera offset are resolved per particle on the CPU.
        auto it = std::find_if(batches.begin(), batches.end(),
                               [&](const Batch& b) { return b.texture == ps->texture && b.additive == ps->additive; });
        if (it == batches.end()) {
            batches.push_back(Batch{ps->texture, ps->additive, {}, {}});
            it = batches.end() - 1;
        }
        for (const Particle& p : ps->Particles()) {
            const float d = glm::length(p.position - cameraPosition);
            it->particles.emplace_back(d, &p);
            it->owners.push_back(ps);
            it->farthest = std::max(it->farthest, d);
        }
        stats.particles += ps->ParticleCount();
    }
    // Blended batches come first and additive ones after. Within each kind, the batch with the
    // farthest particle leads. Batches are ordered as wholes, so particles of two textures are not
    // interleaved by depth.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& x, const Batch& y) {
        if (x.additive != y.additive) return !x.additive;
        return x.farthest > y.farthest;
    });

    // Quads face the camera: its screen right is the object's -X (see Camera).
    const glm::vec3 right = -camera.object().Right();
    const glm::vec3 up = camera.object().Up();
    // Kept from frame to frame so a burst does not allocate again.
    static std::vector<ParticleVertex> particleVertices;
    static std::vector<uint32_t> particleIndices;
    particleVertices.clear();
    particleIndices.clear();
    std::vector<uint32_t> order;
    for (Batch& batch : batches) {
        batch.first = uint32_t(particleIndices.size());
        order.resize(batch.particles.size());
        // Sorts indices instead of the particles, so `particles` and `owners` stay aligned.
        for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
        if (!batch.additive)
            std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
                return batch.particles[x].first > batch.particles[y].first;
            });
        for (uint32_t i : order) {
            const Particle& p = *batch.particles[i].second;
            const ParticleSystem& ps = *batch.owners[i];
            // The quad uses the returned position and size, while the sorting above used the
            // particle's own position.
            const ParticleSystem::DrawnAt at =
                ParticleSystem::PulledTowards(p.position, ps.SizeOf(p), cameraPosition, ps.cameraOffset);
            const float half = at.size * 0.5f;
            const Color c = ps.ColorOf(p);
            const uint8_t col[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
            // Each particle adds four vertices and six indices. The third one has base 8 and so
            // gets the triangles 8, 9, 10 and 8, 10, 11.
            const uint32_t base = uint32_t(particleVertices.size());
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const glm::vec2& k : corners) {
                ParticleVertex v;
                // Corners lie at plus or minus one, so multiplying by half the size gives a quad
                // exactly at.size wide: size 2 reaches 1 unit each way.
                const glm::vec3 pos = at.position + (right * k.x + up * k.y) * half;
                std::memcpy(v.position, &pos.x, sizeof v.position);
                v.uv[0] = k.x * 0.5f + 0.5f;
                // v runs downwards: the upper corners (k.y = 1) get 0 and the lower ones get 1.
                v.uv[1] = 0.5f - k.y * 0.5f;
                std::memcpy(v.color, col, 4);
                particleVertices.push_back(v);
            }
            particleIndices.insert(particleIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Everything appended since `first` belongs to this batch, which holds because batches are
        // written one after another.
        batch.count = uint32_t(particleIndices.size()) - batch.first;
    }
    // Must come before the index upload, which goes to the element buffer of the bound vertex
    // array.
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices.size() * sizeof(ParticleVertex)), particleVertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(particleIndices.size() * sizeof(uint32_t)), particleIndices.data(),
                 GL_STREAM_DRAW);

    // Already built by the constructor, so this is a lookup in the cache.
    Shader& s = program("particle.vert", "particle.frag", {});
    s.Use();
    current = nullptr;
    uniform(s, "uViewProj", viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Culling is off, so the winding of the quads relative to the camera does not matter.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches) {
        // Adds the source, weighted by its alpha, to what is there. Addition gives the same sum in
        // any order, which is why additive batches skip the sort.
        if (b.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Without a texture, white is bound so the sampler stays valid, and uHasTexture tells the
        // shader that the particle has none.
        Texture* t = b.texture ? b.texture : white.get();
        glBindTexture(GL_TEXTURE_2D, t->Handle());
        uniform(s, "uHasTexture", b.texture ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(uintptr_t(b.first) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.particleDrawCalls;
        stats.triangles += int(b.count / 3);
    }
    // Depth writes go back on because the next frame's clear needs them. Blending stays on and
    // culling off; the surface passes set both for themselves.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Puts GL into a plain state for 2D drawing over the finished frame: no depth, culling or stencil,
// and ordinary alpha blending. Call it after Render, since the scene passes change all of this.
void RenderDevice::PrepareOverlays(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // No program is bound any more, so the remembered one no longer holds.
    current = nullptr;
}

Picture RenderDevice::ReadPixels(int w, int h) const {
    Picture img;
    // A size without pixels returns an empty picture instead of reaching GL.
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    // The casts come before the multiplication, so the byte count is computed in size_t rather
    // than int.
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Packs rows without padding, as the row copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom; pictures start at the top.
    const size_t row = size_t(w) * 4;
    // Copies whole rows in reverse order: with a height of 3, picture row 0 comes from raw row 2.
    for (int y = 0; y < h; ++y) std::memcpy(&img.rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    // The window's alpha channel is not part of the picture.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace eng
