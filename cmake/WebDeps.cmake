# The browser build's libraries: the same targets the desktop build finds on the system, made from
# the emscripten-built prefix of tools/web/build-deps.sh (SH_WEB_DEPS) and emscripten's own GLES.
if(NOT SH_WEB_DEPS OR NOT EXISTS "${SH_WEB_DEPS}/.complete")
  message(FATAL_ERROR "SH_WEB_DEPS must name the prefix that tools/web/build-deps.sh printed")
endif()
set(dep ${SH_WEB_DEPS})

# WebGL 2 through emscripten's GLES 3 emulation; the link flags are set on the app.
add_library(PkgConfig::GLES INTERFACE IMPORTED)

# The page runs on one thread (no shared memory, so no special server headers): code that would
# start a thread on a phone runs its work from the browser's event loop instead.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${dep}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${dep}/lib/libBulletDynamics.a ${dep}/lib/libBulletCollision.a
                      ${dep}/lib/libLinearMath.a)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${dep}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${dep}/lib/libSDL2.a)

add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
target_include_directories(SDL2_mixer::SDL2_mixer SYSTEM INTERFACE ${dep}/include/SDL2)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE ${dep}/lib/libSDL2_mixer.a SDL2::SDL2)

add_library(Freetype::Freetype INTERFACE IMPORTED)
target_include_directories(Freetype::Freetype SYSTEM INTERFACE ${dep}/include/freetype2)
target_link_libraries(Freetype::Freetype INTERFACE ${dep}/lib/libfreetype.a)

# Header-only libraries (linked into the prefix from Debian's -dev packages).
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${dep}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${dep}/include)

# tinygltf and stb are shared libraries on the desktop; here their implementations are compiled
# once, from the same headers, into one small library.
add_library(sh_web_thirdparty STATIC ${CMAKE_SOURCE_DIR}/cmake/web/ThirdParty.cpp)
target_include_directories(sh_web_thirdparty SYSTEM PUBLIC ${dep}/include ${dep}/include/stb)
target_link_libraries(sh_web_thirdparty PUBLIC nlohmann_json::nlohmann_json)
target_compile_options(sh_web_thirdparty PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS sh_web_thirdparty)
set(SH_STB_LIB sh_web_thirdparty CACHE STRING "stb implementation" FORCE)
include_directories(SYSTEM ${dep}/include/stb)

# Dear ImGui from its Debian source package, with its SDL and OpenGL 3 backends.
set(im ${dep}/src/imgui)
add_library(sh_web_imgui STATIC ${im}/imgui.cpp ${im}/imgui_draw.cpp ${im}/imgui_tables.cpp ${im}/imgui_widgets.cpp
            ${im}/backends/imgui_impl_sdl.cpp ${im}/backends/imgui_impl_opengl3.cpp)
target_include_directories(sh_web_imgui SYSTEM PUBLIC ${im} ${im}/backends)
target_compile_definitions(sh_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(sh_web_imgui PRIVATE -w)
target_link_libraries(sh_web_imgui PUBLIC SDL2::SDL2)

# Google Benchmark, when the benchmarks are built for Node.js.
if(EXISTS ${dep}/lib/libbenchmark.a)
  add_library(benchmark::benchmark INTERFACE IMPORTED)
  target_include_directories(benchmark::benchmark SYSTEM INTERFACE ${dep}/include)
  target_link_libraries(benchmark::benchmark INTERFACE ${dep}/lib/libbenchmark.a)
endif()
