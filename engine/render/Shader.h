#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// A linked GLSL ES 3.00 program built from files under assets/shaders/, with #defines put in
// front of both stages and `#include "file"` lines expanded (GLSL ES has no includes).
class Shader {
public:
    // Compiles and links; throws AssetError naming the file and quoting the driver's log.
    Shader(const std::string& vertexFile, const std::string& fragmentFile, const std::vector<std::string>& defines);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    // Location of a uniform, -1 when the program has none by that name (cached).
    int Uniform(const char* name);
    unsigned Program() const { return program; }

    // The source of a shader file with its includes expanded (also used by tests).
    static std::string Source(const std::string& file);

private:
    unsigned program = 0;
    std::unordered_map<std::string, int> uniforms;
};

}  // namespace eng
