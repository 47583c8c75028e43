#include "kestova/player/face/page_player.h"

#include <emscripten.h>

#include <utility>

#include "kestova/platform/browser/browser_display.h"
#include "kestova/platform/browser/browser_face.h"

namespace kestova::player {

namespace {

// clang-format off
EM_JS(void, kestova_tell_mouse, (int x, int y, int buttons), {
    if (Module.onKestovaMouse)
        Module.onKestovaMouse({ x: x, y: y, buttons: buttons });
});
// clang-format on

// The page's face, where the pointer over the picture is also the program's: a face that draws
// its own controls keeps the pointer for the player, yet a program of one's own reads its mouse
// as it does in the window. Each frame the page hears where the program sees the mouse
// (Module.onKestovaMouse).
class ProgramPageFace final : public Face {
public:
    void attach(FacePlayer& run) { m_run = &run; }

    Clock::time_point now() override { return m_page.now(); }
    OutputRect output() const override { return m_page.output(); }
    void set_picture(Display const& display, bool crt) override { m_page.set_picture(display, crt); }
    void set_picture_argb(Display const& display, std::span<std::uint32_t const> argb) override { m_page.set_picture_argb(display, argb); }
    bool picture_outgrown() const override { return m_page.picture_outgrown(); }
    void tell_frame(std::uint64_t frame, Display const& display) override
    {
        m_page.tell_frame(frame, display);
        if (!m_run)
            return;
        auto const& state = m_run->input();
        int const buttons = state.button_down(MouseButton::Left) | state.button_down(MouseButton::Middle) << 1 | state.button_down(MouseButton::Right) << 2;
        kestova_tell_mouse(state.mouse().x, state.mouse().y, buttons);
    }
    void set_layer(int layer, OutputRect const& area, std::span<std::uint32_t const> pixels) override { m_page.set_layer(layer, area, pixels); }
    void fade_layer(int layer, double opacity) override { m_page.fade_layer(layer, opacity); }
    void drop_layer(int layer) override { m_page.drop_layer(layer); }
    void present() override { m_page.present(); }
    bool draws_own_controls() const override { return m_page.draws_own_controls(); }
    void describe(std::string const& json) override { m_page.describe(json); }
    void answer(std::string const& message) override { m_page.answer(message); }
    void set_title(std::string const& title) override { m_page.set_title(title); }
    void toggle_fullscreen() override { m_page.toggle_fullscreen(); }
    std::optional<FaceEvent> next_event() override
    {
        auto event = m_page.next_event();
        if (event && m_run)
            give_program(*event);
        return event;
    }
    void wait_until(Clock::time_point deadline, bool precise, std::function<bool(bool)> const& woken) override
    {
        m_page.wait_until(deadline, precise, woken);
    }
    void close() override { m_page.close(); }

private:
    // The pointer's moves and buttons go on to the player too: the inspector looks where it is.
    void give_program(FaceEvent const& event)
    {
        if (event.type != FaceEvent::Type::PointerMove && event.type != FaceEvent::Type::Button)
            return;
        InputEvent input = event.input;
        if (event.type == FaceEvent::Type::PointerMove)
            input.type = InputEvent::Type::MouseMove;
        input.at = event.at;
        m_run->input().feed(input);
    }

    BrowserFace m_page;
    FacePlayer* m_run = nullptr;
};

}

std::unique_ptr<FacePlayer> OpenPagePlayer(std::string const& title, PlayerSettings settings)
{
    auto face = std::make_unique<ProgramPageFace>();
    auto& page = *face;
    page.set_title(title);
    auto run = std::make_unique<FacePlayer>(std::move(face), std::move(settings));
    page.attach(*run);
    return run;
}

}

namespace kestova::platform {

// The page's opening for programs of one's own is the player on the page.
std::unique_ptr<Display> BrowserDisplay::Open(std::string const& title) { return player::OpenPagePlayer(title); }

}
