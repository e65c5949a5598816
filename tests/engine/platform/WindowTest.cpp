/*
 * Drives a real window with SDL events made by hand and checks what reaches Input, the quit flag
 * and the developer menu. The tests of the fixture share one window, opened once before the first
 * of them; a helper pushes an event into SDL's queue, and frame() then starts an input frame and
 * pumps the queue. Since the window and Input are shared state, each of these tests starts from a
 * drained queue and a reset Input, and the resizing test puts the size back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/DevMenuHost.h"
#include "engine/platform/GraphicsDevices.h"
#include "engine/platform/Window.h"
#include <GLES3/gl3.h>
#include "imgui.h"

namespace {

using eng::Input;
using eng::TouchPhase;

// Runs before any window is open (SDL's video must not be started yet).
TEST(WindowFailure, AVideoDriverThatCannotStartIsAClearError) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    std::string keep = saved ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // Stays empty when the constructor throws nothing, so the check at the end fails in that case
    // too.
    std::string message;
    try {
        eng::Window w;
    } catch (const eng::PlatformError& e) {
        message = e.what();
    }
    if (saved) setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(message.find("cannot start SDL video"), std::string::npos) << message;
}

// Events are pushed into SDL's queue as the OS would deliver them, then pumped by the window.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Offscreen EGL unless asked for another driver (SH_TEST_VIDEODRIVER=x11 under Xvfb).
        const char* driver = std::getenv("SH_TEST_VIDEODRIVER");
        // Must be set before the window is made, because SDL reads the variable when its video
        // starts.
        setenv("SDL_VIDEODRIVER", driver ? driver : "offscreen", 1);
        eng::WindowConfig config;
        config.width = 360;
        config.height = 640;
        config.vsync = false;
        config.maxFps = 0;
        // Suite setup runs again when the tests are repeated in one process; the window already
        // open is then kept.
        if (window) return;
        try {
            // Never closed: closing unloads the GL driver, whose own allocations then look like
            // leaks to the sanitizer builds.
            window = new eng::Window(config);
        } catch (const eng::PlatformError& e) {
            // Kept for SetUp: a failed open leaves window null, and each test then stops there
            // with this message.
            error = e.what();
        }
    }

    void SetUp() override {
        ASSERT_NE(window, nullptr) << "cannot open an offscreen window: " << error;
        // Drop whatever is queued from earlier tests.
        window->PumpEvents();
        // Comes after the pump, so that touches left by the drained events are wiped as well.
        Input::Reset();
        Input::multiTouchEnabled = true;
    }
    void TearDown() override { Input::multiTouchEnabled = false; }

    // One turn of the main loop as far as input goes. States that last a single frame, such as an
    // ended touch or a pressed back key, can be read after one call and are gone after the next,
    // so a lifted finger needs two calls to disappear.
    void frame() {
        Input::BeginFrame();
        window->PumpEvents();
    }

    // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards, so
    // the tests can check the conversion to pixels from the bottom left.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Mouse positions are in window units from the top left, unlike the fractions of finger
    // events. Passing SDL_TOUCH_MOUSEID as which marks the event as made up from a touch.
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode sym, SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }

    static inline eng::Window* window = nullptr;
    static inline std::string error;
};

TEST_F(WindowTest, OpensAPortraitDrawableAndTellsInputItsSize) {
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(360, 640));
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(360, 640));
}

// The window asks for multisampling only where a GPU draws, and says what it really got.
TEST_F(WindowTest, MultisamplesOnlyWhereAGpuDrawsAndReportsWhatItGot) {
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, window->MsaaSamples());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    if (eng::GraphicsDevices::OfThisMachine().SoftwareOnly()) {
        EXPECT_EQ(window->MsaaSamples(), 0);
        // Told "no GPU here": the context must indeed be drawn on the CPU, else its edges were lost.
        const std::string name = renderer;
        EXPECT_TRUE(name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos)
            << name;
    }
}

TEST_F(WindowTest, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    eng::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0) << "the first finger is id 0, whatever SDL calls it";
    EXPECT_FLOAT_EQ(t.position.x, 90.0f);
    // The y axis is flipped: 640 - 0.25 * 640 = 480, while x is simply 0.25 * 360 = 90.
    EXPECT_FLOAT_EQ(t.position.y, 480.0f);
    EXPECT_EQ(t.phase, TouchPhase::Began);

    finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 77, 0.5f, 0.125f);
    frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // 0.125 of 640 is 80 from the top, so 560 from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 560.0f);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    finger(SDL_FINGERUP, 77, 0.5f, 0.125f);
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // A new finger takes the lowest free id again.
    finger(SDL_FINGERDOWN, 5, 0.1f, 0.9f);
    frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Index and id are different things: the finger still down keeps id 1 but has moved up to
    // index 0, and the new one is listed after it with the freed id 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    finger(SDL_FINGERUP, 5, 0.1f, 0.9f);
    finger(SDL_FINGERUP, 91, 0.5f, 0.5f);
    frame();
    frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowTest, TheMouseIsOneFingerAndNeverCountsTwice) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40);
    frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 600.0f);
    EXPECT_TRUE(Input::PrimaryButton());

    mouseMove(130, 40);
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30.0f);

    // Mouse events SDL makes up from a real touch are dropped: the finger events carry it.
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    mouseMove(300, 300, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 130.0f);

    mouseButton(SDL_MOUSEBUTTONUP, 130, 40);
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Moving without a button held is no touch.
    mouseMove(200, 200);
    frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowTest, EscapeAndTheBackKeyPressBackAndQuitSetTheFlag) {
    for (auto [sym, code] : {std::pair{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}, std::pair{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK}}) {
        key(sym, code);
        frame();
        EXPECT_TRUE(Input::BackPressed());
        frame();
        EXPECT_FALSE(Input::BackPressed());
    }
    key(SDLK_SPACE, SDL_SCANCODE_SPACE);
    frame();
    EXPECT_FALSE(Input::BackPressed());

    // Checked before the quit event is queued, so the true below can only come from that event.
    EXPECT_FALSE(window->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WindowTest, ResizingTellsInputTheNewSize) {
    SDL_SetWindowSize(window->Native(), 450, 800);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 450;
    e.window.data2 = 800;
    SDL_PushEvent(&e);
    frame();
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(window->DrawableSize()));
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(450, 800));
    // The window is shared, and other tests work out their pixel positions from 360 by 640.
    SDL_SetWindowSize(window->Native(), 360, 640);
    SDL_PushEvent(&e);
    frame();
}

TEST_F(WindowTest, TheDeveloperMenuTakesEventsOnlyWhileEnabled) {
    eng::DevMenuHost menu(*window);
    EXPECT_FALSE(menu.Enabled());
    mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50);
    frame();
    EXPECT_EQ(Input::TouchCount(), 1) << "a disabled menu passes everything on";
    mouseButton(SDL_MOUSEBUTTONUP, 50, 50);
    frame();
    frame();

    int built = 0;
    // Runs once per Draw, which the counter proves at the end. The fixed place and size put the
    // pointer at 60, 60 inside the menu's window.
    menu.SetBuilder([&] {
        ++built;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 200));
        ImGui::Begin("Rooms");
        ImGui::Text("layouts");
        ImGui::End();
    });
    menu.Enable(true);
    // A frame drawn with the pointer over the menu's window, so ImGui knows it is wanted.
    menu.Draw(360, 640);
    mouseMove(60, 60);
    frame();
    // A second frame is needed: ImGui works out what the pointer is over when a new frame starts,
    // from the windows it already knows, and the pointer has only now moved to 60, 60.
    menu.Draw(360, 640);
    EXPECT_TRUE(menu.CapturingInput());
    mouseButton(SDL_MOUSEBUTTONDOWN, 60, 60);
    frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "a click on the menu's window is the menu's";
    mouseButton(SDL_MOUSEBUTTONUP, 60, 60);
    frame();
    EXPECT_EQ(built, 2);
    menu.Enable(false);
}

}  // namespace
