#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Which of the 32 object layers collide with which. Symmetric; everything collides by default.
//
// In data (a JSON object, every key optional, "matrix" applied first):
//   { "matrix": [m0, m1, ..., m31],      bit b of entry a: layers a and b collide
//     "ignore": [[10, 10], [10, 13]],    pairs of layers that never collide
//     "ignoreWhileKinematic": [[13, 9]] } a kinematic body on the first layer passes through
//                                        everything on the second (an animated body that must
//                                        not shove what it is posed into); once dynamic it collides
class LayerMatrix {
public:
    static constexpr int LayerCount = 32;

    LayerMatrix();

    bool Collide(int a, int b) const;
    void Set(int a, int b, bool collide);
    // Bit b set: layer `layer` collides with layer b.
    uint32_t Row(int layer) const { return rows[size_t(layer & 31)]; }

    // Whether a kinematic body on layer `kinematicLayer` passes through layer `other`.
    bool PassesWhileKinematic(int kinematicLayer, int other) const {
        return (kinematicIgnore[size_t(kinematicLayer & 31)] >> (other & 31)) & 1u;
    }
    void SetPassesWhileKinematic(int kinematicLayer, int other, bool passes);
    uint32_t KinematicIgnoreRow(int layer) const { return kinematicIgnore[size_t(layer & 31)]; }

    // Reads the data form above; throws AssetError naming `file` and the field on bad data.
    static LayerMatrix FromJson(const nlohmann::json& j, const std::string& file = {});

    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<uint32_t, LayerCount> rows{};
    std::array<uint32_t, LayerCount> kinematicIgnore{};
};

}  // namespace eng
