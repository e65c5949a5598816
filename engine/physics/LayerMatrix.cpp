/*
 * Keeps two tables of 32-bit rows: which layers collide, written in both directions by Set, and
 * which layers a kinematic body passes through, written in one direction. FromJson starts from the
 * default where everything collides, replaces the rows by the matrix if one is given, then clears
 * the ignored pairs. Bad data throws out of it, so no half-read matrix is returned.
 */
#include "engine/physics/LayerMatrix.h"

#include "engine/assets/Asset.h"

namespace eng {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& what) {
    throw AssetError((file.empty() ? std::string("<layer matrix>") : file) + ": field '" + field + "': " + what);
}

int readLayer(const nlohmann::json& v, const std::string& file, const std::string& field) {
    if (!v.is_number_integer()) fail(file, field, "expected a layer number");
    // Read as 64 bits so that the range check sees the number before it is narrowed: 4294967296 is
    // refused, not taken as layer 0.
    const int64_t layer = v.get<int64_t>();
    if (layer < 0 || layer >= LayerMatrix::LayerCount) fail(file, field, "layer out of range 0-31");
    return int(layer);
}

}  // namespace

LayerMatrix::LayerMatrix() { rows.fill(0xFFFFFFFFu); }

// Masking with 31 keeps the index and the shift in range; layer 33 is read as layer 1.
bool LayerMatrix::Collide(int a, int b) const { return (rows[size_t(a & 31)] >> (b & 31)) & 1u; }

void LayerMatrix::Set(int a, int b, bool collide) {
    // Both rows change together to keep the matrix symmetric: Set(10, 13, false) clears bit 13 of
    // row 10 and bit 10 of row 13.
    const uint32_t bitA = 1u << (a & 31);
    const uint32_t bitB = 1u << (b & 31);
    if (collide) {
        rows[size_t(a & 31)] |= bitB;
        rows[size_t(b & 31)] |= bitA;
    } else {
        rows[size_t(a & 31)] &= ~bitB;
        rows[size_t(b & 31)] &= ~bitA;
    }
}

LayerMatrix LayerMatrix::FromJson(const nlohmann::json& j, const std::string& file) {
    LayerMatrix m;
    if (!j.is_object()) fail(file, "", "expected an object");
    for (auto& [key, value] : j.items())
        if (key != "matrix" && key != "ignore" && key != "ignoreWhileKinematic") fail(file, key, "unknown field");

    if (j.contains("matrix")) {
        const nlohmann::json& rowsJson = j["matrix"];
        if (!rowsJson.is_array() || rowsJson.size() != LayerCount) fail(file, "matrix", "expected 32 bit masks");
        for (size_t a = 0; a < LayerCount; ++a) {
            const nlohmann::json& v = rowsJson[a];
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 0xFFFFFFFFll)
                fail(file, "matrix[" + std::to_string(a) + "]", "expected a 32-bit mask");
            m.rows[a] = uint32_t(v.get<int64_t>());
        }
        // Checked once all rows are in, since Collide(b, a) may read a row after a. The rows came
        // straight from the data, without Set to mirror them.
        for (int a = 0; a < LayerCount; ++a)
            for (int b = 0; b < LayerCount; ++b)
                if (m.Collide(a, b) != m.Collide(b, a))
                    fail(file, "matrix[" + std::to_string(a) + "]",
                         "not symmetric: layers " + std::to_string(a) + " and " + std::to_string(b));
    }
    if (j.contains("ignore")) {
        const nlohmann::json& pairs = j["ignore"];
        if (!pairs.is_array()) fail(file, "ignore", "expected an array of layer pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string field = "ignore[" + std::to_string(i) + "]";
            if (!pairs[i].is_array() || pairs[i].size() != 2) fail(file, field, "expected a pair of layers");
            // This only clears bits, so a repeated pair, or one the matrix already separates,
            // changes nothing.
            m.Set(readLayer(pairs[i][0], file, field), readLayer(pairs[i][1], file, field), false);
        }
    }
    if (j.contains("ignoreWhileKinematic")) {
        const nlohmann::json& pairs = j["ignoreWhileKinematic"];
        if (!pairs.is_array()) fail(file, "ignoreWhileKinematic", "expected an array of layer pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string field = "ignoreWhileKinematic[" + std::to_string(i) + "]";
            if (!pairs[i].is_array() || pairs[i].size() != 2) fail(file, field, "expected a pair of layers");
            // The order within the pair matters here: [13, 9] sets bit 9 of row 13 and leaves row
            // 9 alone.
            m.SetPassesWhileKinematic(readLayer(pairs[i][0], file, field), readLayer(pairs[i][1], file, field), true);
        }
    }
    return m;
}

void LayerMatrix::SetPassesWhileKinematic(int kinematicLayer, int other, bool passes) {
    uint32_t& row = kinematicIgnore[size_t(kinematicLayer & 31)];
    const uint32_t bit = 1u << (other & 31);
    row = passes ? (row | bit) : (row & ~bit);
}

}  // namespace eng
