#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/Asset.h"
#include "engine/gltf/GltfBinary.h"
#include "engine/gltf/GltfFile.h"

namespace {

namespace fs = std::filesystem;
using eng::AssetError;
using eng::Assets;

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Every .gltf the game ships is read from its binary form: that form must hold the same model
// as the JSON, buffers included, or the game would show other content than the tools made.
TEST(GltfBinary, EveryShippedFileReadsBackAsItsJson) {
    const fs::path root = fs::path(SH_SOURCE_DIR) / "assets";
    Assets::SetRoot(root.string());
    eng::gltf::ClearCache();
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "meshes")) {
        if (e.path().extension() != ".gltf") continue;
        const std::string name = fs::relative(e.path(), root).generic_string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(Assets::Exists(eng::gltf::BinaryName(name))) << "no binary form beside it";
        auto fromJson = eng::gltf::ParseJson(name);
        auto fromBinary = eng::gltf::Parse(name);
        EXPECT_TRUE(eng::gltf::SameContent(*fromJson, *fromBinary));
        ASSERT_FALSE(fromBinary->buffers.empty());
        EXPECT_EQ(fromBinary->buffers[0].data, fromJson->buffers[0].data);
        ++files;
    }
    EXPECT_GT(files, 100);
    eng::gltf::ClearCache();
}

// A small folder with one mesh file and its binary form, to break in different ways.
class GltfBinaryFiles : public ::testing::Test {
public:
    fs::path root = fs::path(SH_BINARY_DIR) / "gltf-binary-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string name = "meshes/banana.gltf";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "meshes");
        const fs::path shipped = fs::path(SH_SOURCE_DIR) / "assets/meshes/objects";
        fs::copy_file(shipped / "banana.gltf", root / "meshes/banana.gltf");
        fs::copy_file(shipped / "banana.bin", root / "meshes/banana.bin");
        Assets::SetRoot(root.string());
        eng::gltf::ClearCache();
        const std::string text = readAll(root / name);
        writeAll(root / "meshes/banana.gltfbin",
                 eng::gltf::WriteBinary(*eng::gltf::ParseJson(name), eng::gltf::SourceHash(text), name));
    }
    void TearDown() override { eng::gltf::ClearCache(); }
    std::string binary() const { return readAll(root / "meshes/banana.gltfbin"); }
};

TEST_F(GltfBinaryFiles, WritingTheSameModelTwiceGivesTheSameBytes) {
    const std::string text = readAll(root / name);
    const std::string again = eng::gltf::WriteBinary(*eng::gltf::ParseJson(name), eng::gltf::SourceHash(text), name);
    EXPECT_EQ(again, binary());
    EXPECT_TRUE(eng::gltf::SameContent(*eng::gltf::Parse(name), *eng::gltf::ParseJson(name)));
}

// A binary form that is broken, of another version or older than its .gltf fails at load, with a
// message that names the file to regenerate.
TEST_F(GltfBinaryFiles, BrokenOrOldFormsFailNamingTheirFile) {
    struct Case {
        const char* what;
        std::function<void(GltfBinaryFiles&)> spoil;
        const char* names;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"cut short", [](GltfBinaryFiles& t) { writeAll(t.root / "meshes/banana.gltfbin", t.binary().substr(0, 40)); },
         "meshes/banana.gltfbin", "broken binary glTF form"},
        {"not a binary form", [](GltfBinaryFiles& t) { writeAll(t.root / "meshes/banana.gltfbin", "{\"asset\":{}}"); },
         "meshes/banana.gltfbin", "not a binary glTF form"},
        {"another version",
         [](GltfBinaryFiles& t) {
             std::string b = t.binary();
             b[8] = char(b[8] + 1);
             writeAll(t.root / "meshes/banana.gltfbin", b);
         },
         "meshes/banana.gltfbin", "version"},
        {"bytes after the end",
         [](GltfBinaryFiles& t) { writeAll(t.root / "meshes/banana.gltfbin", t.binary() + "x"); },
         "meshes/banana.gltfbin", "after the end"},
        {"the .gltf changed since",
         [](GltfBinaryFiles& t) {
             std::string text = readAll(t.root / t.name);
             writeAll(t.root / t.name, text.substr(0, text.size() - 1) + " \n");
         },
         "meshes/banana.gltf", "another version of"},
        {"the buffer file changed length",
         [](GltfBinaryFiles& t) { writeAll(t.root / "meshes/banana.bin", readAll(t.root / "meshes/banana.bin") + "xxxx"); },
         "meshes/banana.bin", "bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.spoil(*this);
        try {
            eng::gltf::Parse(name);
            ADD_FAILURE() << "read without an error";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// A model that uses what the binary form does not keep is refused when it is written, naming the
// file, rather than shipped without it.
TEST_F(GltfBinaryFiles, ModelsWithPartsTheFormDoesNotKeepAreRefused) {
    auto model = eng::gltf::ParseJson(name);
    model->nodes.at(0).extras = tinygltf::Value(true);
    try {
        eng::gltf::WriteBinary(*model, 1, name);
        ADD_FAILURE() << "written without an error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("meshes/banana.gltf: nodes"), std::string::npos) << e.what();
    }
}

// Files without a binary form beside them (tests' own meshes, a file being authored) are read as JSON.
TEST_F(GltfBinaryFiles, AFileWithoutABinaryFormIsReadAsJson) {
    fs::remove(root / "meshes/banana.gltfbin");
    auto model = eng::gltf::Parse(name);
    ASSERT_FALSE(model->meshes.empty());
    EXPECT_TRUE(eng::gltf::SameContent(*model, *eng::gltf::ParseJson(name)));
}

}  // namespace
