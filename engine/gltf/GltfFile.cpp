/*
 * Loads glTF models and turns their accessors into plain arrays. Parse() is the cached way in: it
 * prefers the binary form beside a .gltf file and otherwise hands the text to ParseJson, which
 * parses anew on each call and leaves the cache alone. ReadFloats and ReadIndices look up the
 * accessor, have elementsOf check it against its buffer, and copy the elements out packed, so
 * callers need not deal with strides.
 */
#include "engine/gltf/GltfFile.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/assets/Asset.h"
#include "engine/gltf/GltfBinary.h"

namespace eng::gltf {

namespace {
// Models are shared as const, so one caller cannot change what another gets from the cache.
std::map<std::string, std::shared_ptr<const Model>>& cache() {
    static std::map<std::string, std::shared_ptr<const Model>> c;
    return c;
}
// Reports success without storing pixels; returning false would make the library fail the parse.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}
}  // namespace

std::shared_ptr<Model> ParseJson(const std::string& file) {
    return ParseJson(file, Assets::ReadFile(file));
}

std::shared_ptr<Model> ParseJson(const std::string& file, const std::string& bytes) {
    auto model = std::make_shared<Model>();
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skipImage, nullptr);
    std::string err;
    std::string warn;
    std::string path = Assets::Path(file);
    size_t slash = path.find_last_of('/');
    // The loader looks for the .bin files in this folder. The slash is kept: "data/x.gltf" gives
    // "data/", and a path without a slash gives an empty string.
    std::string baseDir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    bool ok = file.ends_with(".glb")
                  ? loader.LoadBinaryFromMemory(model.get(), &err, &warn,
                                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                                unsigned(bytes.size()), baseDir)
                  : loader.LoadASCIIFromString(model.get(), &err, &warn, bytes.data(), unsigned(bytes.size()), baseDir);
    if (!ok) throw AssetError(file + ": not a readable glTF file: " + (err.empty() ? warn : err));
    return model;
}

std::shared_ptr<const Model> Parse(const std::string& file) {
    auto it = cache().find(file);
    if (it != cache().end()) return it->second;
    // Needed on both paths: the JSON parser reads this text, and the binary form is checked
    // against its hash.
    std::string bytes = Assets::ReadFile(file);
    std::shared_ptr<Model> model;
    // The binary form the content tools write beside the file, when there is one: no JSON to parse.
    if (file.ends_with(".gltf") && Assets::Exists(BinaryName(file))) {
        const size_t slash = file.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        model = std::make_shared<Model>();
        // There is no falling back to the JSON: a stale or broken binary form throws out of Parse.
        ReadBinary(Assets::ReadFile(BinaryName(file)), SourceHash(bytes), BinaryName(file), file, folder, *model);
    } else {
        model = ParseJson(file, bytes);
    }
    // Reached only on success, so a failed load is tried again at the next call.
    cache()[file] = model;
    return model;
}

// Only the cache lets go: models still held by callers stay alive, and the next Parse reads the
// files again.
void ClearCache() {
    cache().clear();
}

// Splits at the first '#': "a.gltf#Body#2" gives "a.gltf" and "Body#2". Without one, or with
// nothing after it, `part` is empty. The outputs must not be `name` itself, which is read again
// after `file` is set.
void SplitName(const std::string& name, std::string& file, std::string& part) {
    size_t hash = name.find('#');
    file = hash == std::string::npos ? name : name.substr(0, hash);
    part = hash == std::string::npos ? std::string() : name.substr(hash + 1);
}

// False for an empty string, a sign or a point; "007" is true. The length is not limited, so a
// true result does not promise that the number fits an int.
bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

namespace {
// The bytes of an accessor's elements, checked against its buffer: where they start, their
// stride, and the buffer (nullptr for an accessor without a buffer view: all zeros by the standard).
struct Elements {
    // Points into the model's own buffer, so it is valid only while the model lives unchanged.
    const unsigned char* data = nullptr;
    size_t stride = 0;
};

Elements elementsOf(const Model& m, const tinygltf::Accessor& a, size_t elementSize, const std::string& file,
                    const std::string& what) {
    // Comes before the buffer view test, because a sparse accessor may have no buffer view and
    // would otherwise read as all zeros.
    if (a.sparse.isSparse) throw AssetError(file + ": " + what + ": sparse accessors are not supported");
    if (a.bufferView < 0) return {};
    if (a.bufferView >= int(m.bufferViews.size())) throw AssetError(file + ": " + what + ": no buffer view");
    const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= int(m.buffers.size())) throw AssetError(file + ": " + what + ": no buffer");
    const tinygltf::Buffer& buffer = m.buffers[size_t(view.buffer)];
    // The library gives the packed element size when the view sets no stride, and -1 for a stride
    // it cannot accept.
    const int stride = a.ByteStride(view);
    if (stride <= 0) throw AssetError(file + ": " + what + ": bad byte stride");
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own size, not a full stride: 3 elements of 12 bytes at
    // stride 16 take 2 * 16 + 12 = 44 bytes, not 48. The count is tested first because count - 1
    // would wrap for 0.
    if (a.count > 0 && start + size_t(stride) * (a.count - 1) + elementSize > buffer.data.size())
        throw AssetError(file + ": " + what + ": accessor reaches past the end of its buffer");
    return {buffer.data.data() + start, size_t(stride)};
}

const tinygltf::Accessor& accessorAt(const Model& m, int index, const std::string& file, const std::string& what) {
    if (index < 0 || index >= int(m.accessors.size()))
        throw AssetError(file + ": " + what + ": no accessor " + std::to_string(index));
    return m.accessors[size_t(index)];
}
}  // namespace

std::vector<float> ReadFloats(const Model& m, int index, int& components, const std::string& file,
                              const std::string& what) {
    const tinygltf::Accessor& a = accessorAt(m, index, file, what);
    components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    const int compSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (components <= 0 || compSize <= 0) throw AssetError(file + ": " + what + ": unsupported accessor type");
    std::vector<float> out(a.count * size_t(components), 0.0f);
    const Elements e = elementsOf(m, a, size_t(components) * size_t(compSize), file, what);
    if (!e.data) return out;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        // Floats are copied as they stand: a whole run when the elements are packed.
        const size_t row = size_t(components) * sizeof(float);
        // Three floats make a row of 12 bytes: at stride 12 one copy takes everything, while at
        // stride 32, with other data between, each row is copied alone.
        if (e.stride == row) {
            std::memcpy(out.data(), e.data, row * a.count);
        } else {
            for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * size_t(components)], e.data + e.stride * i, row);
        }
        return out;
    }
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = e.data + e.stride * i;
        for (int c = 0; c < components; ++c) {
            const unsigned char* q = p + size_t(c) * size_t(compSize);
            float v = 0.0f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&v, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = a.normalized ? float(*q) / 255.0f : float(*q);
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    int8_t b = 0;
                    std::memcpy(&b, q, 1);
                    // A signed byte reaches -128, and -128 / 127 is just below -1, hence the
                    // clamp; 127 gives exactly 1.
                    v = a.normalized ? std::max(float(b) / 127.0f, -1.0f) : float(b);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s = 0;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? float(s) / 65535.0f : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s = 0;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    // `normalized` is not consulted for this type. A float holds whole numbers
                    // exactly up to 2^24, so 16777217 becomes 16777216.
                    uint32_t u = 0;
                    std::memcpy(&u, q, 4);
                    v = float(u);
                    break;
                }
                default:
                    // Met by types whose size the library knows but which have no conversion here,
                    // such as double.
                    throw AssetError(file + ": " + what + ": unsupported component type");
            }
            out[i * size_t(components) + size_t(c)] = v;
        }
    }
    return out;
}

std::vector<uint32_t> ReadIndices(const Model& m, int index, const std::string& file, const std::string& what) {
    const tinygltf::Accessor& a = accessorAt(m, index, file, what);
    const int compSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    // This also ensures that compSize is 1, 2 or 4, so the last branch below can rely on 4.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw AssetError(file + ": " + what + ": indices must be unsigned 8, 16 or 32 bit integers");
    std::vector<uint32_t> out(a.count, 0);
    const Elements e = elementsOf(m, a, size_t(compSize), file, what);
    if (!e.data) return out;
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = e.data + e.stride * i;
        uint32_t v = 0;
        if (compSize == 1) {
            v = *p;
        } else if (compSize == 2) {
            uint16_t s = 0;
            // Copied with memcpy because nothing here guarantees an address aligned for a 16-bit
            // read.
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        out[i] = v;
    }
    return out;
}

}  // namespace eng::gltf
