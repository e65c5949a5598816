/*
 * Builds a GL program from two shader files: the constructor puts one header in front of each
 * stage's expanded source, compiles both, links them and throws AssetError when a step fails.
 * Uniform then looks locations up on first request and remembers them. Compiling, linking and
 * looking up need a current GL context.
 */
#include "engine/render/Shader.h"

#include <sstream>

#include "engine/assets/Asset.h"
#include "engine/core/LoadTimes.h"
#include "engine/render/Gl.h"

namespace eng {

namespace {
// Copies the file line by line and recurses wherever an include stands, so a file included twice
// is pasted twice. The depth starts at 0 and 8 still passes; the limit also ends a file that
// includes itself.
std::string expandIncludes(const std::string& file, int depth) {
    if (depth > 8) throw AssetError(file + ": includes nested too deeply");
    std::string text = Assets::ReadFile("shaders/" + file);
    std::istringstream in(text);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        size_t p = line.find("#include");
        // The directive must be the first thing on its line after blanks, so one behind // is
        // copied as plain text.
        if (p != std::string::npos && line.find_first_not_of(" \t") == p) {
            size_t a = line.find('"', p);
            size_t b = a == std::string::npos ? a : line.find('"', a + 1);
            if (b == std::string::npos) throw AssetError("shaders/" + file + ": bad #include line: " + line);
            out += expandIncludes(line.substr(a + 1, b - a - 1), depth + 1);
        } else {
            out += line;
            out += '\n';
        }
    }
    return out;
}

unsigned compile(GLenum stage, const std::string& file, const std::string& source) {
    unsigned s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(size_t(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw AssetError("shaders/" + file + ": does not compile: " + log);
    }
    return s;
}
}  // namespace

std::string Shader::Source(const std::string& file) { return expandIncludes(file, 0); }

Shader::Shader(const std::string& vertexFile, const std::string& fragmentFile, const std::vector<std::string>& defines) {
    LoadTimes::Scope timed(LoadTimes::ShaderPrograms);
    // GLSL ES wants #version on the very first line, so the defines come after it.
    std::string header = "#version 300 es\n";
    for (const std::string& d : defines) header += "#define " + d + "\n";
    header += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    unsigned vs = compile(GL_VERTEX_SHADER, vertexFile, header + Source(vertexFile));
    unsigned fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentFile, header + Source(fragmentFile));
    } catch (...) {
        // No object owns vs yet, so it is deleted by hand before rethrowing.
        glDeleteShader(vs);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::string log(size_t(std::max(len, 1)), '\0');
        glGetProgramInfoLog(program, len, nullptr, log.data());
        // The destructor does not run after a throwing constructor, hence the deletion here.
        glDeleteProgram(program);
        program = 0;
        throw AssetError("shaders/" + vertexFile + " + " + fragmentFile + ": do not link: " + log);
    }
}

Shader::~Shader() {
    if (program) glDeleteProgram(program);
}

void Shader::Use() const { glUseProgram(program); }

int Shader::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int loc = glGetUniformLocation(program, name);
    // A -1 is stored too, so a missing name asks GL once.
    uniforms.emplace(name, loc);
    return loc;
}

}  // namespace eng
