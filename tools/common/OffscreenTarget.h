#pragma once
// A GLES 3 context on SDL's offscreen driver with a framebuffer of a chosen size, for the
// command-line preview tools that draw to PNG without a window.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace tools {

struct OffscreenTarget {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint colour = 0;
    GLuint framebuffer = 0;

    // Returns an empty string on success, otherwise what went wrong.
    std::string Open(const char* title, int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow(title, 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return std::string("no window: ") + SDL_GetError();
        context = SDL_GL_CreateContext(window);
        if (!context) return std::string("no GLES 3 context: ") + SDL_GetError();
        // The window is a stand-in; the picture is drawn into a framebuffer of the asked size.
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return "framebuffer incomplete";
        return {};
    }

    void Close() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
};

}  // namespace tools
