// A hidden SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context for the renderer tests.
// Under xvfb-run (or SDL's offscreen driver) it opens for real; with no display at all the tests
// that need it skip with the reason.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace verdant::test {

class GlTestContext {
public:
    /// Opens a hidden window of w x h with a desktop 3.3 core context, or an ES 3.0 one; null with
    /// the reason in why when the video system, the window or the context cannot be made.
    static std::unique_ptr<GlTestContext> Open(bool es, int w, int h, std::string& why) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no display could be opened (SDL video: ") + SDL_GetError() + ")";
            return nullptr;
        }
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // as the game's window: the 3D view can go straight in
        auto c = std::unique_ptr<GlTestContext>(new GlTestContext());
        c->window = SDL_CreateWindow("verdant gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!c->window) {
            why = std::string("no window could be opened: ") + SDL_GetError();
            return nullptr;
        }
        c->context = SDL_GL_CreateContext(c->window);
        if (!c->context) {
            why = std::string(es ? "no OpenGL ES 3.0" : "no OpenGL 3.3 core") + " context: " + SDL_GetError();
            return nullptr;
        }
        SDL_GL_SetSwapInterval(0);
        return c;
    }

    ~GlTestContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    /// The drawable size in pixels.
    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }
    /// Resizes the window.
    void Resize(int w, int h) { SDL_SetWindowSize(window, w, h); }
    /// Shows the frame.
    void Swap() { SDL_GL_SwapWindow(window); }
    /// Makes the context current again.
    void MakeCurrent() { SDL_GL_MakeCurrent(window, context); }

private:
    GlTestContext() = default;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace verdant::test
