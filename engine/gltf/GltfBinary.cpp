/*
 * Turns a parsed glTF model into a flat byte string and back. After a header of magic, version and
 * source hash, the fields follow in one fixed order without tags, so each put() must match its
 * get() step by step. WriteBinary reads its own output back and refuses a model that does not come
 * back equal. ReadBinary checks the header, fills the model, and only then loads the buffers that
 * live in files of their own.
 */
#include "engine/gltf/GltfBinary.h"

#include <cstring>

#include "engine/assets/Asset.h"

namespace eng::gltf {

namespace {

// Bumped whenever the layout below changes: files of another version fail at load.
constexpr char Magic[8] = {'S', 'H', 'G', 'L', 'T', 'F', 'B', '\0'};
// Tested for equality, so a lower number is refused as well as a higher one.
constexpr uint32_t Version = 1;

// Appends fields to `out`. Strings and vectors go as a 32-bit count followed by their elements,
// which lets Reader find the end of each without separators.
class Writer {
public:
    std::string out;
    void u8(uint8_t v) { out.push_back(char(v)); }
    void u32(uint32_t v) { raw(&v, 4); }
    // Negative values survive the cast: -1, which the glTF library uses for an absent index, goes
    // out as 0xFFFFFFFF, and Reader::i32 turns it back into -1.
    void i32(int v) { u32(uint32_t(v)); }
    void u64(uint64_t v) { raw(&v, 8); }
    // Stored as its bits, not as text, so a double comes back exactly.
    void f64(double v) { raw(&v, 8); }
    void str(const std::string& s) {
        u32(uint32_t(s.size()));
        out.append(s);
    }
    void ints(const std::vector<int>& v) {
        u32(uint32_t(v.size()));
        for (int x : v) i32(x);
    }
    void doubles(const std::vector<double>& v) {
        u32(uint32_t(v.size()));
        for (double x : v) f64(x);
    }
    // `each` must write at least one byte per element, because Reader::list refuses a count larger
    // than the number of bytes left.
    template <class T, class F>
    void list(const std::vector<T>& v, F&& each) {
        u32(uint32_t(v.size()));
        for (const T& x : v) each(x);
    }

private:
    // Copies the value in the machine's own byte order; Reader copies it back the same way.
    void raw(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
};

// Walks the bytes with one position, `at`, which never passes the end. Every read goes through
// take(), so input that stops short throws AssetError instead of reading beyond the view. The
// bytes are not copied and must outlive the reader.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& file) : bytes(bytes), file(file) {}
    uint8_t u8() { return uint8_t(*take(1)); }
    uint32_t u32() {
        uint32_t v = 0;
        std::memcpy(&v, take(4), 4);
        return v;
    }
    int i32() { return int(u32()); }
    uint64_t u64() {
        uint64_t v = 0;
        std::memcpy(&v, take(8), 8);
        return v;
    }
    double f64() {
        double v = 0;
        std::memcpy(&v, take(8), 8);
        return v;
    }
    std::string str() {
        const uint32_t n = count(1);
        return std::string(take(n), n);
    }
    std::vector<int> ints() {
        // Each int takes 4 bytes, so a count of 3 needs 12 bytes left. The check comes before the
        // allocation, so a damaged count cannot ask for more than the input could hold.
        std::vector<int> v(count(4));
        for (int& x : v) x = i32();
        return v;
    }
    std::vector<double> doubles() {
        std::vector<double> v(count(8));
        for (double& x : v) x = f64();
        return v;
    }
    template <class T, class F>
    void list(std::vector<T>& v, F&& each) {
        // The encoded size of a T is unknown here, so one byte each serves as the lower bound.
        v.resize(count(1));
        for (T& x : v) each(x);
    }
    const char* take(size_t n) {
        // Compares with what is left rather than adding n to `at`, since that sum could wrap. With
        // 12 bytes and `at` 10, taking 2 works and taking 3 fails, with 10 as the position in the
        // message.
        if (n > bytes.size() - at) fail("ends early");
        const char* p = bytes.data() + at;
        at += n;
        return p;
    }
    bool AtEnd() const { return at == bytes.size(); }
    [[noreturn]] void fail(const std::string& why) const {
        throw AssetError(file + ": broken binary glTF form (" + why + " at byte " + std::to_string(at) + ")");
    }

private:
    // An element count, checked against what is left (each element takes at least `least` bytes).
    uint32_t count(size_t least) {
        const uint32_t n = u32();
        if (size_t(n) * least > bytes.size() - at) fail("a count past the end");
        return n;
    }
    std::string_view bytes;
    // A reference, so the name passed to the constructor must live as long as the reader.
    const std::string& file;
    size_t at = 0;
};

// ----- the model, field by field; reader and writer walk the same order -----

void put(Writer& w, const tinygltf::Accessor& a) {
    // Sparse data is not written; WriteBinary refuses accessors that use it.
    w.i32(a.bufferView);
    w.str(a.name);
    // Sizes go as 64 bits whatever the width of size_t, so the layout does not depend on it.
    w.u64(a.byteOffset);
    w.u8(a.normalized ? 1 : 0);
    w.i32(a.componentType);
    w.u64(a.count);
    w.i32(a.type);
    w.doubles(a.minValues);
    w.doubles(a.maxValues);
}
void get(Reader& r, tinygltf::Accessor& a) {
    a.bufferView = r.i32();
    a.name = r.str();
    a.byteOffset = size_t(r.u64());
    a.normalized = r.u8() != 0;
    a.componentType = r.i32();
    a.count = size_t(r.u64());
    a.type = r.i32();
    a.minValues = r.doubles();
    a.maxValues = r.doubles();
}

void put(Writer& w, const tinygltf::BufferView& v) {
    w.str(v.name);
    w.i32(v.buffer);
    w.u64(v.byteOffset);
    w.u64(v.byteLength);
    w.u64(v.byteStride);
    w.i32(v.target);
}
void get(Reader& r, tinygltf::BufferView& v) {
    v.name = r.str();
    v.buffer = r.i32();
    v.byteOffset = size_t(r.u64());
    v.byteLength = size_t(r.u64());
    v.byteStride = size_t(r.u64());
    v.target = r.i32();
}

// A buffer in a file of its own is named (and its length kept, to check the file against when it
// is read); a buffer inside the .gltf (a data URI) has its bytes here.
bool inside(const tinygltf::Buffer& b) { return b.uri.empty() || b.uri.rfind("data:", 0) == 0; }

void put(Writer& w, const tinygltf::Buffer& b) {
    w.str(b.name);
    w.str(b.uri);
    // Tells the reader which of two forms follows: the bytes themselves or just a 64-bit length.
    w.u8(inside(b) ? 1 : 0);
    if (inside(b)) w.str(std::string(b.data.begin(), b.data.end()));
    else w.u64(b.data.size());
}
// `byteLength` is left at UINT64_MAX for a buffer whose bytes were here.
void get(Reader& r, tinygltf::Buffer& b, uint64_t& byteLength) {
    b.name = r.str();
    b.uri = r.str();
    // ReadBinary tests for this value to know which buffers need no file.
    byteLength = UINT64_MAX;
    if (r.u8() != 0) {
        const std::string bytes = r.str();
        b.data.assign(bytes.begin(), bytes.end());
    } else {
        byteLength = r.u64();
    }
}

// A std::map gives its keys in sorted order, so equal attributes give equal bytes and
// getAttributes can insert at the end.
void putAttributes(Writer& w, const std::map<std::string, int>& attributes) {
    w.u32(uint32_t(attributes.size()));
    for (const auto& [k, v] : attributes) {
        w.str(k);
        w.i32(v);
    }
}
std::map<std::string, int> getAttributes(Reader& r) {
    std::map<std::string, int> out;
    // Not checked up front: a count that is too large fails once str() runs out of bytes, as each
    // entry takes at least 8 of them.
    const uint32_t n = r.u32();
    for (uint32_t i = 0; i < n; ++i) {
        std::string k = r.str();
        // The hint makes each insertion cheap when the keys come sorted; out of order, the map
        // would still be right, only slower to build.
        out.emplace_hint(out.end(), std::move(k), r.i32());
    }
    return out;
}

void put(Writer& w, const tinygltf::Mesh& m) {
    w.str(m.name);
    // Morph targets are not written; WriteBinary throws for a primitive that has some.
    w.list(m.primitives, [&](const tinygltf::Primitive& p) {
        putAttributes(w, p.attributes);
        w.i32(p.material);
        w.i32(p.indices);
        w.i32(p.mode);
    });
    w.doubles(m.weights);
}
void get(Reader& r, tinygltf::Mesh& m) {
    m.name = r.str();
    r.list(m.primitives, [&](tinygltf::Primitive& p) {
        p.attributes = getAttributes(r);
        p.material = r.i32();
        p.indices = r.i32();
        p.mode = r.i32();
    });
    m.weights = r.doubles();
}

void put(Writer& w, const tinygltf::Node& n) {
    w.i32(n.camera);
    w.str(n.name);
    w.i32(n.skin);
    w.i32(n.mesh);
    w.ints(n.children);
    // An absent transform is an empty vector and goes as a count of 0, so it stays distinct from
    // one spelled out as the identity.
    w.doubles(n.rotation);
    w.doubles(n.scale);
    w.doubles(n.translation);
    w.doubles(n.matrix);
    w.doubles(n.weights);
}
void get(Reader& r, tinygltf::Node& n) {
    n.camera = r.i32();
    n.name = r.str();
    n.skin = r.i32();
    n.mesh = r.i32();
    n.children = r.ints();
    n.rotation = r.doubles();
    n.scale = r.doubles();
    n.translation = r.doubles();
    n.matrix = r.doubles();
    n.weights = r.doubles();
}

void put(Writer& w, const tinygltf::Skin& s) {
    w.str(s.name);
    w.i32(s.inverseBindMatrices);
    w.i32(s.skeleton);
    w.ints(s.joints);
}
void get(Reader& r, tinygltf::Skin& s) {
    s.name = r.str();
    s.inverseBindMatrices = r.i32();
    s.skeleton = r.i32();
    s.joints = r.ints();
}

void put(Writer& w, const tinygltf::Animation& a) {
    w.str(a.name);
    // A channel names its sampler by position in this animation's own list, so the order of the
    // samplers must be kept.
    w.list(a.channels, [&](const tinygltf::AnimationChannel& c) {
        w.i32(c.sampler);
        w.i32(c.target_node);
        w.str(c.target_path);
    });
    w.list(a.samplers, [&](const tinygltf::AnimationSampler& s) {
        w.i32(s.input);
        w.i32(s.output);
        w.str(s.interpolation);
    });
}
void get(Reader& r, tinygltf::Animation& a) {
    a.name = r.str();
    r.list(a.channels, [&](tinygltf::AnimationChannel& c) {
        c.sampler = r.i32();
        c.target_node = r.i32();
        c.target_path = r.str();
    });
    r.list(a.samplers, [&](tinygltf::AnimationSampler& s) {
        s.input = r.i32();
        s.output = r.i32();
        s.interpolation = r.str();
    });
}

void put(Writer& w, const tinygltf::TextureInfo& t) {
    w.i32(t.index);
    w.i32(t.texCoord);
}
void get(Reader& r, tinygltf::TextureInfo& t) {
    t.index = r.i32();
    t.texCoord = r.i32();
}

// Leaves out `values` and `additionalValues`, which is why WriteBinary and SameContent clear them
// before comparing.
void put(Writer& w, const tinygltf::Material& m) {
    w.str(m.name);
    w.doubles(m.emissiveFactor);
    w.str(m.alphaMode);
    w.f64(m.alphaCutoff);
    w.u8(m.doubleSided ? 1 : 0);
    w.doubles(m.pbrMetallicRoughness.baseColorFactor);
    put(w, m.pbrMetallicRoughness.baseColorTexture);
    w.f64(m.pbrMetallicRoughness.metallicFactor);
    w.f64(m.pbrMetallicRoughness.roughnessFactor);
    put(w, m.pbrMetallicRoughness.metallicRoughnessTexture);
    // Normal and occlusion textures have types of their own with an extra factor, so the
    // TextureInfo overload does not fit them.
    w.i32(m.normalTexture.index);
    w.i32(m.normalTexture.texCoord);
    w.f64(m.normalTexture.scale);
    w.i32(m.occlusionTexture.index);
    w.i32(m.occlusionTexture.texCoord);
    w.f64(m.occlusionTexture.strength);
    put(w, m.emissiveTexture);
}
void get(Reader& r, tinygltf::Material& m) {
    m.name = r.str();
    m.emissiveFactor = r.doubles();
    m.alphaMode = r.str();
    m.alphaCutoff = r.f64();
    m.doubleSided = r.u8() != 0;
    m.pbrMetallicRoughness.baseColorFactor = r.doubles();
    get(r, m.pbrMetallicRoughness.baseColorTexture);
    m.pbrMetallicRoughness.metallicFactor = r.f64();
    m.pbrMetallicRoughness.roughnessFactor = r.f64();
    get(r, m.pbrMetallicRoughness.metallicRoughnessTexture);
    m.normalTexture.index = r.i32();
    m.normalTexture.texCoord = r.i32();
    m.normalTexture.scale = r.f64();
    m.occlusionTexture.index = r.i32();
    m.occlusionTexture.texCoord = r.i32();
    m.occlusionTexture.strength = r.f64();
    get(r, m.emissiveTexture);
}

void put(Writer& w, const tinygltf::Texture& t) {
    w.str(t.name);
    w.i32(t.sampler);
    w.i32(t.source);
}
void get(Reader& r, tinygltf::Texture& t) {
    t.name = r.str();
    t.sampler = r.i32();
    t.source = r.i32();
}

// Images are named, never decoded, when a model is read (the renderer loads textures by name).
void put(Writer& w, const tinygltf::Image& i) {
    // Size and pixels are not written, so an image that had been decoded would not compare equal
    // in WriteBinary.
    w.str(i.name);
    w.i32(i.bufferView);
    w.str(i.mimeType);
    w.str(i.uri);
}
void get(Reader& r, tinygltf::Image& i) {
    i.name = r.str();
    i.bufferView = r.i32();
    i.mimeType = r.str();
    i.uri = r.str();
}

void put(Writer& w, const tinygltf::Sampler& s) {
    w.str(s.name);
    w.i32(s.minFilter);
    w.i32(s.magFilter);
    w.i32(s.wrapS);
    w.i32(s.wrapT);
}
void get(Reader& r, tinygltf::Sampler& s) {
    s.name = r.str();
    s.minFilter = r.i32();
    s.magFilter = r.i32();
    s.wrapS = r.i32();
    s.wrapT = r.i32();
}

void put(Writer& w, const tinygltf::Scene& s) {
    w.str(s.name);
    w.ints(s.nodes);
}
void get(Reader& r, tinygltf::Scene& s) {
    s.name = r.str();
    s.nodes = r.ints();
}

void putStrings(Writer& w, const std::vector<std::string>& v) {
    w.list(v, [&](const std::string& s) { w.str(s); });
}
std::vector<std::string> getStrings(Reader& r) {
    std::vector<std::string> v;
    r.list(v, [&](std::string& s) { s = r.str(); });
    return v;
}

// The order here is the file layout. A field added, dropped or moved needs the same step in
// getModel and a new Version, because nothing in the bytes says which field comes next.
void putModel(Writer& w, const Model& m) {
    w.list(m.accessors, [&](const auto& x) { put(w, x); });
    w.list(m.animations, [&](const auto& x) { put(w, x); });
    w.list(m.buffers, [&](const auto& x) { put(w, x); });
    w.list(m.bufferViews, [&](const auto& x) { put(w, x); });
    w.list(m.materials, [&](const auto& x) { put(w, x); });
    w.list(m.meshes, [&](const auto& x) { put(w, x); });
    w.list(m.nodes, [&](const auto& x) { put(w, x); });
    w.list(m.textures, [&](const auto& x) { put(w, x); });
    w.list(m.images, [&](const auto& x) { put(w, x); });
    w.list(m.skins, [&](const auto& x) { put(w, x); });
    w.list(m.samplers, [&](const auto& x) { put(w, x); });
    w.list(m.scenes, [&](const auto& x) { put(w, x); });
    w.i32(m.defaultScene);
    putStrings(w, m.extensionsUsed);
    putStrings(w, m.extensionsRequired);
    w.str(m.asset.version);
    w.str(m.asset.generator);
    w.str(m.asset.minVersion);
    w.str(m.asset.copyright);
}
void getModel(Reader& r, Model& m, std::vector<uint64_t>& bufferLengths) {
    r.list(m.accessors, [&](auto& x) { get(r, x); });
    r.list(m.animations, [&](auto& x) { get(r, x); });
    // Adds one length per buffer, so bufferLengths[i] belongs to buffers[i] as long as the vector
    // comes in empty. The reference is done with before the next call can move the vector's
    // storage.
    r.list(m.buffers, [&](auto& x) { get(r, x, bufferLengths.emplace_back()); });
    r.list(m.bufferViews, [&](auto& x) { get(r, x); });
    r.list(m.materials, [&](auto& x) { get(r, x); });
    r.list(m.meshes, [&](auto& x) { get(r, x); });
    r.list(m.nodes, [&](auto& x) { get(r, x); });
    r.list(m.textures, [&](auto& x) { get(r, x); });
    r.list(m.images, [&](auto& x) { get(r, x); });
    r.list(m.skins, [&](auto& x) { get(r, x); });
    r.list(m.samplers, [&](auto& x) { get(r, x); });
    r.list(m.scenes, [&](auto& x) { get(r, x); });
    m.defaultScene = r.i32();
    m.extensionsUsed = getStrings(r);
    m.extensionsRequired = getStrings(r);
    m.asset.version = r.str();
    m.asset.generator = r.str();
    m.asset.minVersion = r.str();
    m.asset.copyright = r.str();
}

// The header and the model; the buffers' bytes are left empty.
void readHeaderAndModel(std::string_view bytes, uint64_t sourceHash, const std::string& binaryFile,
                        const std::string& gltfFile, Model& out, std::vector<uint64_t>& bufferLengths) {
    Reader r(bytes, binaryFile);
    // The magic comes first, so a file of another kind is reported as such instead of failing on a
    // strange version.
    if (std::memcmp(r.take(sizeof(Magic)), Magic, sizeof(Magic)) != 0) r.fail("not a binary glTF form");
    const uint32_t version = r.u32();
    if (version != Version)
        throw AssetError(binaryFile + ": binary glTF form of version " + std::to_string(version) + ", this build reads " +
                         std::to_string(Version) + "; regenerate it with tools/gltfbin");
    // Checked after the version, which settles how the rest is laid out, and before the model, so
    // a stale file fails without being read through.
    if (r.u64() != sourceHash)
        throw AssetError(binaryFile + ": made from another version of " + gltfFile +
                         "; regenerate it with tools/gltfbin (tools/content/generate.sh runs it)");
    getModel(r, out, bufferLengths);
    // Leftover bytes mean that the layout was misread or that something was appended.
    if (!r.AtEnd()) r.fail("bytes after the end");
}

}  // namespace

bool SameContent(const Model& a, const Model& b) {
    // Takes the model by value: the maps are cleared in a copy, and the caller's models stay as
    // they are. The copy includes the buffers' bytes.
    auto withoutLegacy = [](Model m) {
        for (tinygltf::Material& mat : m.materials) {
            mat.values.clear();
            mat.additionalValues.clear();
        }
        return m;
    };
    return withoutLegacy(a) == withoutLegacy(b);
}

std::string BinaryName(const std::string& gltfFile) { return gltfFile + "bin"; }

// Recorded hashes depend on these exact steps; changing one makes existing binary forms fail as
// stale until they are regenerated.
uint64_t SourceHash(std::string_view text) {
    // FNV-1a over 8-byte words (then the tail byte by byte): fast, and stable on every platform.
    constexpr uint64_t prime = 0x100000001b3ull;
    // The length is part of the starting value, so texts of different lengths start from different
    // states.
    uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(text.size());
    size_t i = 0;
    // For 19 bytes this takes the words at 0 and 8 and stops at 16, leaving 3 bytes for the second
    // loop. A text under 8 bytes goes through the second loop alone.
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * prime;
        // Multiplication carries differences only towards higher bits; this brings the top 35 bits
        // down so that later steps spread them again.
        h ^= h >> 29;
    }
    // The cast keeps a byte such as 0xE9 from being sign-extended to 64 bits where char is signed.
    for (; i < text.size(); ++i) h = (h ^ uint8_t(text[i])) * prime;
    return h;
}

// Writes first and verifies afterwards; a failed check throws, so the caller gets either a
// complete form or nothing.
std::string WriteBinary(const Model& m, uint64_t sourceHash, const std::string& file) {
    Writer w;
    w.out.append(Magic, sizeof(Magic));
    w.u32(Version);
    w.u64(sourceHash);
    putModel(w, m);
    // Parts the model comparison below does not look at.
    for (const tinygltf::Accessor& a : m.accessors)
        if (a.sparse.isSparse) throw AssetError(file + ": sparse accessors are not kept by the binary form");
    for (const tinygltf::Mesh& mesh : m.meshes)
        for (const tinygltf::Primitive& p : mesh.primitives)
            if (!p.targets.empty()) throw AssetError(file + ": morph targets are not kept by the binary form");
    // What was written must read back as the same model, or the form lacks something the file uses.
    Model back;
    std::vector<uint64_t> lengths;
    readHeaderAndModel(w.out, sourceHash, file + "bin", file, back, lengths);
    // Buffers in files of their own came back with a length only, so their bytes are taken from
    // `m`; otherwise the comparison would see them as different.
    for (size_t i = 0; i < back.buffers.size(); ++i)
        if (!inside(back.buffers[i])) back.buffers[i].data = m.buffers[i].data;
    // The material maps that are not written are empty in `back`, so they must be empty on this
    // side too.
    Model seen = m;
    for (tinygltf::Material& mat : seen.materials) {
        mat.values.clear();
        mat.additionalValues.clear();
    }
    if (!(back == seen)) {
        // Names the first part that differs. Parts without a test of their own, such as textures,
        // samplers and scenes, are reported as "the file".
        const char* where = !(back.accessors == m.accessors)       ? "accessors"
                            : !(back.animations == m.animations)   ? "animations"
                            : !(back.bufferViews == m.bufferViews) ? "bufferViews"
                            : !(back.materials == seen.materials)  ? "materials"
                            : !(back.meshes == m.meshes)           ? "meshes"
                            : !(back.nodes == m.nodes)             ? "nodes"
                            : !(back.skins == m.skins)             ? "skins"
                            : !(back.images == m.images)           ? "images"
                                                                   : "the file";
        throw AssetError(file + ": " + where + " use glTF features the binary form does not keep (extras, "
                                "extensions, cameras, lights ...)");
    }
    // w.out is a member, so without std::move the whole string would be copied.
    return std::move(w.out);
}

void ReadBinary(std::string_view bytes, uint64_t sourceHash, const std::string& binaryFile, const std::string& gltfFile,
                const std::string& folder, Model& out) {
    std::vector<uint64_t> lengths;
    // Header and layout errors are thrown before any buffer file is opened. `out` may be partly
    // filled by then and should be dropped.
    readHeaderAndModel(bytes, sourceHash, binaryFile, gltfFile, out, lengths);
    for (size_t i = 0; i < out.buffers.size(); ++i) {
        tinygltf::Buffer& b = out.buffers[i];
        if (lengths[i] == UINT64_MAX) continue;
        // `folder` ends in a slash or is empty: "meshes/" and "x.bin" give "meshes/x.bin".
        const std::string name = folder + b.uri;
        b.data = Assets::ReadBytes(name);
        // Compares the size with the one recorded when the form was written; the contents are not
        // compared.
        if (b.data.size() != lengths[i])
            throw AssetError(gltfFile + ": buffer " + name + " holds " + std::to_string(b.data.size()) + " bytes, not " +
                             std::to_string(lengths[i]));
    }
}

}  // namespace eng::gltf
