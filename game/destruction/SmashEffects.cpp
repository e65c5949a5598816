#include "game/destruction/SmashEffects.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SoundManager.h"

namespace {
// A weapon contact below this impulse (a roll, a graze) neither shakes nor throws chips.
constexpr float kHitImpulseFloor = 0.6f;
// Blasts of at least this radius (the mini nuke, the super bomb) get the big look.
constexpr float kBigBlastRadius = 10.0f;
// The ordinary weapons' blasts are about this wide; the look scales from it.
constexpr float kReferenceRadius = 2.5f;
constexpr float kCoinPopSeconds = 0.9f;
constexpr float kLightFlashSeconds = 0.3f;
// Blasts farther than this from the view are drawn larger (by the square root of the ratio, at
// most kMostReach times).
constexpr float kNearBlastDistance = 3.5f;
constexpr float kMostReach = 1.45f;
// The flash of a blast warms the room's light towards this colour.
const eng::Color kBlastLight{1.0f, 0.62f, 0.3f, 1.0f};
// After the win the bar runs to its end in this time.
constexpr float kBarFillSeconds = 0.35f;
// A resting shard whose long side is this many times its short side counts as thin.
constexpr float kThinRatio = 3.0f;
// Seconds at rest before a piece standing on an end is tipped, or one stuck high up is removed.
constexpr float kRestSeconds = 0.6f;
constexpr float kRestSpeed = 0.05f;

const glm::vec4 kFallbackColour{0.82f, 0.78f, 0.72f, 1.0f};

glm::vec4 toVec(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }
eng::Color toColor(const glm::vec4& v) { return eng::Color(v.r, v.g, v.b, v.a); }

glm::vec4 texel(eng::Texture& t, glm::vec2 uv) {
    const std::vector<uint8_t>& pixels = t.Pixels();
    if (t.width <= 0 || t.height <= 0 || pixels.size() < size_t(t.width) * size_t(t.height) * 4) return kFallbackColour;
    uv -= glm::floor(uv);
    const int x = std::clamp(int(uv.x * float(t.width)), 0, t.width - 1);
    // Pictures start at the top row, and so does v (the rows are uploaded top first).
    const int y = std::clamp(int(uv.y * float(t.height)), 0, t.height - 1);
    const uint8_t* p = &pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

eng::Object* findNamed(eng::Object& o, const std::string& name) {
    if (o.name == name) return &o;
    for (eng::Object* child : o.Children())
        if (child)
            if (eng::Object* found = findNamed(*child, name)) return found;
    return nullptr;
}

// The shard's longest and shortest side, from its mesh's bounds and its scale.
bool shardSides(const eng::RigidBody& body, float& longest, float& shortest, glm::vec3& size) {
    const eng::MeshRenderer* r = body.object().GetInChildren<eng::MeshRenderer>(true);
    if (!r || !r->mesh) return false;
    size = r->mesh->bounds.Size() * r->object().LossyScale();
    longest = std::max(size.x, std::max(size.y, size.z));
    shortest = std::min(size.x, std::min(size.y, size.z));
    return longest > 0.0f;
}
}  // namespace

void SmashEffects::Reflect(eng::Fields<SmashEffects>& f) {
    f.Field("chips", &SmashEffects::chips)
        .Field("hitFlash", &SmashEffects::hitFlash)
        .Field("fireball", &SmashEffects::fireball)
        .Field("blastCore", &SmashEffects::blastCore)
        .Field("smoke", &SmashEffects::smoke)
        .Field("ring", &SmashEffects::ring)
        .Field("sparks", &SmashEffects::sparks)
        .Field("confetti", &SmashEffects::confetti)
        .Field("coinPops", &SmashEffects::coinPops)
        .Field("jingleSource", &SmashEffects::jingleSource)
        .Field("jingle", &SmashEffects::jingle)
        .Field("shakePerImpulse", &SmashEffects::shakePerImpulse)
        .Field("maxShakeOffset", &SmashEffects::maxShakeOffset)
        .Field("maxShakeTilt", &SmashEffects::maxShakeTilt)
        .Field("shakeDecay", &SmashEffects::shakeDecay)
        .Field("smallShardSize", &SmashEffects::smallShardSize)
        .Field("shardFadeAfter", &SmashEffects::shardFadeAfter)
        .Field("shardShrinkTime", &SmashEffects::shardShrinkTime)
        .Field("ceilingHeight", &SmashEffects::ceilingHeight)
        .Field("floorHeight", &SmashEffects::floorHeight);
}

void SmashEffects::OnStart() {
    instance = this;
    light = scene().FindFirst<eng::Light>();
    if (light) {
        baseIntensity = light->intensity;
        baseAmbient = light->ambientIntensity;
        baseColour = light->color;
    }
}

void SmashEffects::findPops() {
    popsReady = true;
    // Unless authored, the pops are the children of the HUD canvas's "CoinPops" layer.
    if (coinPops.empty())
        if (InGameUI* ui = S::InGameUI())
            if (eng::Object* layer = findNamed(ui->object(), "CoinPops"))
                for (eng::Object* child : layer->Children()) coinPops.push_back(child);
    pops.clear();
    for (eng::Object* node : coinPops) {
        if (!node) continue;
        CoinPop pop;
        pop.node = node;
        pop.text = node->GetInChildren<eng::Text>(true);
        node->SetActive(false);
        pops.push_back(pop);
    }
}

void SmashEffects::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (eng::Camera* camera = eng::Camera::Main()) {
        camera->viewShakeOffset = glm::vec3(0.0f);
        camera->viewShakeTilt = glm::vec2(0.0f);
    }
}

// ----- class-wide entry points -----

void SmashEffects::Hit(Breakable& target, const glm::vec3& point, const glm::vec3& normal, float impulse) {
    if (instance) instance->hit(target, point, normal, impulse);
}

void SmashEffects::Broken(Breakable& target, int coins) {
    if (instance) instance->broken(target, coins);
}

void SmashEffects::Explosion(const glm::vec3& centre, float radius) {
    if (instance) instance->explosion(centre, radius);
}

glm::vec4 SmashEffects::ColourOf(const eng::MeshRenderer* renderer) { return colourOf(renderer, nullptr); }

void SmashEffects::Prepare(Breakable& target) {
    if (instance && instance->chips) colourOf(target.meshRenderer, &instance->faceMeans);
}

std::optional<glm::vec4> SmashEffects::faceMean(const eng::Mesh& mesh, eng::Texture* texture) {
    // The palette look: each face is one texel. Average the faces by area, sampling at most a few
    // hundred of them.
    const size_t triangles = mesh.indices.size() / 3;
    const size_t stride = std::max<size_t>(1, triangles / 256);
    glm::vec4 sum(0.0f);
    float weight = 0.0f;
    for (size_t t = 0; t < triangles; t += stride) {
        const uint32_t a = mesh.indices[t * 3], b = mesh.indices[t * 3 + 1], c = mesh.indices[t * 3 + 2];
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        const float area = 0.5f * glm::length(glm::cross(mesh.positions[b] - mesh.positions[a],
                                                         mesh.positions[c] - mesh.positions[a]));
        if (!(area > 0.0f)) continue;
        glm::vec4 colour = texture && a < mesh.uvs.size() ? texel(*texture, mesh.uvs[a]) : glm::vec4(1.0f);
        if (a < mesh.colors.size()) colour *= mesh.colors[a];
        sum += colour * area;
        weight += area;
    }
    if (!(weight > 0.0f)) return std::nullopt;
    return sum / weight;
}

glm::vec4 SmashEffects::colourOf(const eng::MeshRenderer* renderer, FaceMeans* known) {
    if (!renderer) return kFallbackColour;
    const eng::Material* material = renderer->material;
    const glm::vec4 tint = material ? toVec(material->GetColor("_Color", eng::Color(1, 1, 1, 1))) : glm::vec4(1.0f);
    eng::Texture* texture = material ? material->GetTexture("_BaseMap") : nullptr;
    const eng::Mesh* mesh = renderer->mesh;
    if (!mesh || mesh->indices.size() < 3) return kFallbackColour * tint;
    std::optional<glm::vec4> mean;
    if (known) {
        // The same mesh under the same texture has the same faces' colour: worked out once.
        const FaceKey key{mesh->Revision(), texture};
        auto it = known->find(key);
        if (it == known->end()) it = known->emplace(key, faceMean(*mesh, texture)).first;
        mean = it->second;
    } else {
        mean = faceMean(*mesh, texture);
    }
    if (!mean) return kFallbackColour * tint;
    glm::vec4 colour = *mean * tint;
    colour.a = 1.0f;
    return colour;
}

// ----- hits and breaks -----

void SmashEffects::emit(eng::ParticleSystem* system, const glm::vec3& at, int count, float speedScale, float sizeScale) {
    if (!system || count <= 0) return;
    const glm::vec2 speed = system->startSpeed;
    const glm::vec2 size = system->startSize;
    system->object().SetPosition(at);
    system->startSpeed = speed * speedScale;
    system->startSize = size * sizeScale;
    system->Emit(count);
    system->startSpeed = speed;
    system->startSize = size;
    if (!system->IsPlaying()) system->Play();
}

void SmashEffects::hit(Breakable& target, const glm::vec3& point, const glm::vec3& normal, float impulse) {
    if (!(impulse >= kHitImpulseFloor)) return;
    addTrauma(impulse * shakePerImpulse);
    const float strength = std::clamp(impulse / 20.0f, 0.15f, 1.0f);
    if (chips) {
        const glm::vec4 colour = colourOf(target.meshRenderer, &faceMeans);
        chips->object().SetPosition(point + normal * 0.03f);
        chips->Emit(int(6 + 14 * strength), toColor(colour));
        if (!chips->IsPlaying()) chips->Play();
    }
    emit(hitFlash, point + normal * 0.05f, 1, 1.0f, 0.6f + 0.6f * strength);
}

void SmashEffects::broken(Breakable& target, int coins) {
    const glm::vec3 centre = target.meshRenderer && target.meshRenderer->mesh
                                 ? glm::vec3(target.object().WorldMatrix() *
                                             glm::vec4(target.meshRenderer->mesh->bounds.Center(), 1.0f))
                                 : target.object().Position();
    if (chips) {
        const glm::vec4 colour = colourOf(target.meshRenderer, &faceMeans);
        const float worth = std::clamp(target.maxThreshold / 20.0f, 0.2f, 1.5f);
        chips->object().SetPosition(centre);
        const glm::vec2 speed = chips->startSpeed;
        chips->startSpeed = speed * 0.8f;
        chips->Emit(int(10 + 16 * worth), toColor(colour));
        // A few in a lighter shade: splinters catch the light.
        chips->Emit(int(4 + 6 * worth), toColor(glm::mix(colour, glm::vec4(1.0f), 0.35f)));
        chips->startSpeed = speed;
        if (!chips->IsPlaying()) chips->Play();
    }
    for (eng::RigidBody* shard : target.shards)
        if (shard) track(*shard);
    if (coins > 0) startPop(centre, coins);
}

void SmashEffects::addTrauma(float amount) { trauma = std::clamp(trauma + std::max(amount, 0.0f), 0.0f, 1.0f); }

// ----- explosions -----

void SmashEffects::explosion(const glm::vec3& centre, float radius) {
    const bool big = radius >= kBigBlastRadius;
    const float scale = big ? 2.4f : std::clamp(radius / kReferenceRadius, 0.75f, 1.7f);
    addTrauma(big ? 1.0f : 0.45f + 0.2f * scale);
    lightFlash = big ? 1.0f : 0.75f;
    lightFlashBig = big;
    const glm::vec3 floorAt(centre.x, floorHeight + 0.06f, centre.z);
    // The ball sits on what blew up rather than half inside the floor, so furniture in front of a
    // blast on the floor does not hide all of it.
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 ball = glm::vec3(centre.x, std::max(centre.y, floorHeight), centre.z) + up * (0.7f * scale);
    // A blast at the back of the room is drawn a little larger, so it reads from the view as
    // strongly as one near it (the flame, the glow and the smoke; not the ring or the sparks).
    float reach = 1.0f;
    if (const eng::Camera* camera = eng::Camera::Main())
        reach = std::clamp(std::sqrt(glm::length(ball - camera->object().Position()) / kNearBlastDistance), 1.0f,
                           kMostReach);
    const float look = scale * reach;
    const float many = std::min(scale, 1.4f);
    emit(blastCore, ball, big ? 3 : 2, 1.0f, look);
    emit(fireball, ball, int((big ? 34 : 22) * many), scale, look);
    emit(sparks, ball, int((big ? 60 : 32) * many), scale, 1.0f);
    emit(ring, floorAt, big ? 72 : 44, scale * (big ? 1.3f : 1.0f), scale);
    // The smoke rolls out of the flame as it dies, and hangs in the room for a few seconds.
    later(smoke, ball, int((big ? 22 : 12) * many), scale, look, 0.0f);
    later(smoke, ball + up * (0.35f * scale), int((big ? 16 : 8) * many), scale * 0.6f, look, 0.16f);
    if (big) {
        // A second, slower ring and a column of smoke: the huge blasts read as huge.
        emit(ring, floorAt, 56, scale * 0.6f, scale * 1.3f);
        later(smoke, centre + glm::vec3(0.0f, 1.2f, 0.0f), 14, scale * 0.5f, scale * 1.2f, 0.3f);
    }
}

void SmashEffects::later(eng::ParticleSystem* system, const glm::vec3& at, int count, float speedScale,
                         float sizeScale, float delay) {
    if (!system || count <= 0) return;
    if (delay <= 0.0f) {
        emit(system, at, count, speedScale, sizeScale);
        return;
    }
    pending.push_back({system, at, count, speedScale, sizeScale, delay});
}

void SmashEffects::updatePending(float dt) {
    for (size_t i = 0; i < pending.size();) {
        Pending& p = pending[i];
        p.delay -= dt;
        if (p.delay > 0.0f) {
            ++i;
            continue;
        }
        const Pending due = p;
        pending.erase(pending.begin() + long(i));
        emit(due.system, due.at, due.count, due.speedScale, due.sizeScale);
    }
}

// ----- the win -----

void SmashEffects::celebrate() {
    celebrated = true;
    barFill = 0.0f;
    const eng::Camera* camera = eng::Camera::Main();
    if (camera) {
        // In front of the view, a little above the middle, so the burst rains down over the room.
        const glm::vec3 at = camera->object().Position() + camera->object().Forward() * 2.2f +
                             camera->object().Up() * 0.5f;
        static const eng::Color kConfettiColours[] = {{1.0f, 0.36f, 0.43f, 1.0f}, {1.0f, 0.78f, 0.24f, 1.0f},
                                                      {0.30f, 0.85f, 0.45f, 1.0f}, {0.29f, 0.61f, 1.0f, 1.0f},
                                                      {0.75f, 0.45f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f, 1.0f}};
        for (eng::ParticleSystem* c : confetti) {
            if (!c) continue;
            c->object().SetPosition(at);
            for (const eng::Color& colour : kConfettiColours) c->Emit(14, colour);
            if (!c->IsPlaying()) c->Play();
        }
    }
    if (SoundManager::SoundEnabled && jingleSource && jingle) {
        jingleSource->SetClip(jingle);
        jingleSource->Play();
    }
}

// ----- every frame -----

void SmashEffects::OnUpdate() {
    const float dt = float(eng::Time::deltaTime);
    time += dt;
    if (!popsReady) findPops();
    if (!celebrated)
        if (GameLogic* logic = S::GameLogic(); logic && logic->Won()) celebrate();
    updateShake(dt);
    updatePending(dt);
    updateLight(dt);
    updatePops(dt);
    updateShards(dt);
    if (barFill >= 0.0f) {
        // The bar runs to its end at the win and stays there, whatever a later break writes.
        InGameUI* ui = S::InGameUI();
        if (ui && ui->progressBar) {
            barFill = std::min(1.0f, barFill + dt / kBarFillSeconds);
            const float now = ui->progressBar->Size();
            ui->progressBar->SetSize(std::max(now, now + (1.0f - now) * barFill));
        }
    }
}

void SmashEffects::updateShake(float dt) {
    eng::Camera* camera = eng::Camera::Main();
    trauma = std::max(0.0f, trauma - shakeDecay * dt);
    if (!camera) return;
    // Trauma squared: small hits barely move the view, big ones jolt it. Smooth wobbles of
    // unrelated frequencies instead of random steps, so the shake reads as a shudder.
    const float k = trauma * trauma;
    const float t = time;
    const glm::vec3 wobble(std::sin(t * 71.0f) + 0.5f * std::sin(t * 113.0f + 1.3f),
                           std::sin(t * 83.0f + 2.1f) + 0.5f * std::sin(t * 127.0f + 0.4f),
                           std::sin(t * 61.0f + 4.2f));
    const eng::Object& view = camera->object();
    camera->viewShakeOffset = (view.Right() * wobble.x + view.Up() * wobble.y) * (k * maxShakeOffset / 1.5f);
    camera->viewShakeTilt = glm::vec2(wobble.z, wobble.x * 0.6f) * (k * maxShakeTilt);
}

void SmashEffects::updateLight(float dt) {
    if (!light || lightFlash <= 0.0f) return;
    lightFlash = std::max(0.0f, lightFlash - dt / (kLightFlashSeconds * (lightFlashBig ? 1.6f : 1.0f)));
    // A hard flash that dies off quickly, then a warm afterglow.
    const float f = lightFlash * lightFlash;
    light->intensity = baseIntensity * (1.0f + 1.2f * f);
    light->ambientIntensity = baseAmbient * (1.0f + 0.8f * f);
    const float warm = std::min(1.0f, 1.6f * lightFlash);
    light->color = eng::Color(baseColour.r + (kBlastLight.r - baseColour.r) * warm * 0.55f,
                              baseColour.g + (kBlastLight.g - baseColour.g) * warm * 0.55f,
                              baseColour.b + (kBlastLight.b - baseColour.b) * warm * 0.55f, baseColour.a);
}

void SmashEffects::startPop(const glm::vec3& world, int coins) {
    if (!popsReady) findPops();
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || pops.empty()) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) return;
    // The oldest running pop makes way when all are busy.
    CoinPop* pop = &pops.front();
    for (CoinPop& p : pops) {
        if (p.age < 0.0f) {
            pop = &p;
            break;
        }
        if (p.age > pop->age) pop = &p;
    }
    const glm::vec2 size = camera->ScreenSize();
    // The pops live on a full-screen layer of the 1080-wide canvas, origin bottom-left.
    const float toCanvas = 1080.0f / std::max(size.x, 1.0f);
    pop->from = glm::clamp(glm::vec2(screen), glm::vec2(60.0f), size - glm::vec2(60.0f)) * toCanvas;
    // Up towards the coin display's corner, top right.
    pop->to = glm::vec2(size.x - 150.0f / toCanvas, size.y - 230.0f / toCanvas) * toCanvas;
    pop->age = 0.0f;
    if (pop->text) {
        std::string caption(1, '+');
        caption.append(std::to_string(coins));
        pop->text->SetText(caption);
    }
    pop->node->SetActive(true);
}

void SmashEffects::updatePops(float dt) {
    for (CoinPop& p : pops) {
        if (p.age < 0.0f || !p.node) continue;
        p.age += dt;
        const float t = std::min(p.age / kCoinPopSeconds, 1.0f);
        if (t >= 1.0f) {
            p.age = -1.0f;
            p.node->SetActive(false);
            continue;
        }
        // A hop up first, then a smooth flight to the corner.
        const float hop = std::sin(std::min(t / 0.25f, 1.0f) * 1.5708f) * 70.0f;
        const float u = std::clamp((t - 0.22f) / 0.6f, 0.0f, 1.0f);
        const float fly = u * u * (3.0f - 2.0f * u);
        glm::vec2 at = glm::mix(p.from + glm::vec2(0.0f, hop), p.to, fly);
        if (eng::RectNode* rect = p.node->Get<eng::RectNode>()) rect->anchoredPosition = at;
        float grow = t < 0.15f ? 0.6f + 0.6f * (t / 0.15f) : 1.2f - 0.45f * fly;
        if (t > 0.8f) grow *= (1.0f - t) / 0.2f;
        p.node->SetLocalScale(glm::vec3(grow, grow, 1.0f));
        if (p.text) p.text->color.a = t > 0.8f ? (1.0f - t) / 0.2f : 1.0f;
    }
}

// ----- loose shards -----

void SmashEffects::track(eng::RigidBody& shard) {
    LooseShard s;
    s.body = &shard;
    float longest = 0.0f, shortest = 0.0f;
    glm::vec3 size(0.0f);
    if (shardSides(shard, longest, shortest, size)) {
        s.small = longest < smallShardSize;
        s.thin = shortest > 0.0f && longest / shortest >= kThinRatio;
    }
    s.scale = shard.object().LocalScale();
    shards.push_back(s);
}

void SmashEffects::updateShards(float dt) {
    for (LooseShard& s : shards) {
        if (!s.body || !s.body->object().ActiveInHierarchy()) {
            s.body = nullptr;
            continue;
        }
        eng::Object& o = s.body->object();
        s.age += dt;
        if (s.shrink >= 0.0f) {
            s.shrink += dt;
            const float k = std::max(0.0f, 1.0f - s.shrink / std::max(shardShrinkTime, 1e-3f));
            o.SetLocalScale(s.scale * k);
            if (k <= 0.0f) {
                o.SetActive(false);
                s.body = nullptr;
            }
            continue;
        }
        const bool resting = s.body->Sleeping() || (glm::length(s.body->Velocity()) < kRestSpeed &&
                                                    glm::length(s.body->AngularVelocity()) < kRestSpeed * 4.0f);
        s.still = resting ? s.still + dt : 0.0f;
        // Leaving physics: the collider goes and the body stops, then the piece shrinks away.
        const bool stuckHigh = s.still > kRestSeconds && o.Position().y > ceilingHeight;
        if ((s.small && s.age > shardFadeAfter) || stuckHigh) {
            s.body->SetKinematic(true);
            if (eng::Collider* c = o.Get<eng::Collider>()) c->SetEnabled(false);
            s.shrink = 0.0f;
            continue;
        }
        // A thin piece at rest on an end (its long axis near vertical) is tipped over once.
        if (s.thin && !s.tipped && s.still > kRestSeconds) {
            const eng::MeshRenderer* r = o.GetInChildren<eng::MeshRenderer>(true);
            if (r && r->mesh) {
                const glm::vec3 size = r->mesh->bounds.Size();
                const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
                glm::vec3 local(0.0f);
                local[axis] = 1.0f;
                const glm::vec3 along = glm::normalize(r->object().TransformDirection(local));
                if (std::abs(along.y) > 0.8f) {
                    const glm::vec3 side = glm::normalize(glm::cross(along, glm::vec3(0.0f, 0.0f, 1.0f)) +
                                                          glm::vec3(1e-4f, 0.0f, 0.0f));
                    s.body->WakeUp();
                    s.body->SetAngularVelocity(side * 2.5f);
                }
            }
            s.tipped = true;
        }
    }
    shards.erase(std::remove_if(shards.begin(), shards.end(), [](const LooseShard& s) { return !s.body; }),
                 shards.end());
}
