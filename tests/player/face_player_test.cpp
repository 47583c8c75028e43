// The player over a face: what a face's events are to the run (keys through the player's table,
// the bar's go-to field, a page's requests by name, hiding, closing) and what the face is shown,
// on a face that plays a script of events on a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "kestova/input/mouse.h"
#include "kestova/input/quit.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/face/face_player.h"

namespace kestova::player {
namespace {

using namespace std::chrono_literals;
using Clock = Face::Clock;

constexpr int kStuck = 99; // the status of a run that waited for an event the script had not

// Each event comes at its time, during the wait that reaches it; the face keeps what it was
// shown and told.
class ScriptedFace final : public Face {
public:
    explicit ScriptedFace(bool own_controls)
        : m_own_controls(own_controls)
    {
    }

    void at(std::chrono::milliseconds when, FaceEvent event) { m_script.push_back({ Clock::time_point {} + when, std::move(event) }); }
    void key_at(std::chrono::milliseconds when, Key key, char32_t character = 0)
    {
        at(when, { FaceEvent::Type::Key, { InputEvent::Type::KeyDown, key, character } });
        at(when, { FaceEvent::Type::Key, { InputEvent::Type::KeyUp, key } });
    }
    // A press with Ctrl or Alt held, or a held key's repeat, then its release.
    void chord_at(std::chrono::milliseconds when, Key key, bool ctrl, bool alt, bool repeat = false)
    {
        FaceEvent down { FaceEvent::Type::Key, { InputEvent::Type::KeyDown, key } };
        down.input.repeat = repeat;
        down.ctrl = ctrl;
        down.alt = alt;
        at(when, down);
        down.input.type = InputEvent::Type::KeyUp;
        at(when, down);
    }
    void request_at(std::chrono::milliseconds when, std::string name, std::string text = {})
    {
        FaceEvent request { FaceEvent::Type::Request };
        request.text = std::move(name);
        request.value_text = std::move(text);
        at(when, std::move(request));
    }
    void close_at(std::chrono::milliseconds when, int status)
    {
        FaceEvent close { FaceEvent::Type::Close };
        close.status = status;
        at(when, close);
    }
    double seconds() const { return std::chrono::duration<double>(m_now.time_since_epoch()).count(); }

    Clock::time_point now() override { return m_now; }
    OutputRect output() const override { return frames.empty() ? OutputRect {} : OutputRect { 0, 0, 960, 720 }; }
    void set_picture(Display const&, bool) override { }
    void set_picture_argb(Display const&, std::span<std::uint32_t const>) override { }
    void tell_frame(std::uint64_t frame, Display const&) override { frames.push_back(frame); }
    void set_layer(int layer, OutputRect const& area, std::span<std::uint32_t const> pixels) override
    {
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(area.width * area.height));
        layers[layer] = area;
    }
    void fade_layer(int layer, double opacity) override { opacities[layer] = opacity; }
    void drop_layer(int layer) override { layers.erase(layer); }
    void present() override { }
    bool draws_own_controls() const override { return m_own_controls; }
    void describe(std::string const& json) override { views.push_back({ seconds(), json }); }
    void answer(std::string const& message) override { answers.push_back(message); }
    void set_title(std::string const& text) override { title = text; }
    void toggle_fullscreen() override { ++fullscreen_toggles; }
    std::optional<FaceEvent> next_event() override
    {
        if (m_due.empty())
            return std::nullopt;
        auto event = std::move(m_due.front());
        m_due.pop_front();
        return event;
    }
    void wait_until(Clock::time_point deadline, bool, std::function<bool(bool)> const& woken) override
    {
        if (woken(false))
            return;
        while (!m_script.empty() && m_script.front().first <= deadline) {
            m_now = std::max(m_now, m_script.front().first);
            m_due.push_back(std::move(m_script.front().second));
            m_script.pop_front();
            if (m_script.empty() || m_script.front().first > m_now)
                if (woken(true))
                    return;
        }
        if (deadline == Clock::time_point::max()) {
            FaceEvent stuck { FaceEvent::Type::Close };
            stuck.status = kStuck;
            m_due.push_back(stuck);
            woken(false);
            return;
        }
        m_now = std::max(m_now, deadline);
    }
    void close() override { closed = true; }

    std::vector<std::uint64_t> frames;
    std::map<int, OutputRect> layers;
    std::map<int, double> opacities;
    std::vector<std::pair<double, std::string>> views; // when, what
    std::vector<std::string> answers;
    std::string title;
    int fullscreen_toggles = 0;
    bool closed = false;

private:
    bool m_own_controls;
    Clock::time_point m_now {};
    std::deque<std::pair<Clock::time_point, FaceEvent>> m_script;
    std::deque<FaceEvent> m_due;
};

// Frame i (from 0) shows i in its first pixel, 10 ms each: a second in all.
void TenMillisecondFrames(Display& display)
{
    display.set_mode_13h();
    for (int i = 0; i < 100; ++i) {
        display.screen()[0] = static_cast<std::uint8_t>(i);
        display.wait(10'000);
    }
}

PlayerSettings ViewerSettings()
{
    PlayerSettings settings;
    settings.title = "kestova";
    settings.viewer_keys = true;
    return settings;
}

class FacePlayerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        static HeadlessDisplay idle;
        InstallDisplay(idle);
    }

    int Play(ScriptedFace& face, PlayerSettings settings, std::function<void(Display&)> const& body = TenMillisecondFrames)
    {
        FacePlayer run(face, std::move(settings));
        InstallDisplay(run);
        return run.run([&] { body(run); });
    }
};

// What the page's controls ask for reaches the run by name; the go-to field's text goes where
// the player's field would, and the page hears why not; hidden, the run pauses until shown.
TEST_F(FacePlayerTest, APagesRequestsAndItsVisibilityWorkTheRun)
{
    ScriptedFace page(true);
    page.request_at(50ms, "Pause");
    page.request_at(100ms, "GoTo", "#12");
    page.request_at(150ms, "GoTo", "?!");
    page.request_at(200ms, "Play");
    page.at(300ms, { FaceEvent::Type::Hidden });
    page.at(500ms, { FaceEvent::Type::Shown });
    EXPECT_EQ(Play(page, ViewerSettings()), 0);

    ASSERT_EQ(page.answers.size(), 2u);
    EXPECT_EQ(page.answers[0], "");
    EXPECT_NE(page.answers[1], "");
    auto const twelve = std::find(page.frames.begin(), page.frames.end(), 12u);
    ASSERT_NE(twelve, page.frames.end());
    EXPECT_LT(twelve - page.frames.begin(), 12) << "frame 12 came by playing, not by the go-to field";
    EXPECT_EQ(page.frames.back(), 100u) << "the end's frame";
    EXPECT_TRUE(page.closed);
    // Paused from the request to Play, and while hidden; the frames stood still meanwhile.
    auto const paused_at = [&](double seconds) {
        std::string last;
        for (auto const& [when, json] : page.views)
            if (when <= seconds)
                last = json;
        return last.find("\"paused\":true") != std::string::npos;
    };
    EXPECT_TRUE(paused_at(0.12));
    EXPECT_FALSE(paused_at(0.25));
    EXPECT_TRUE(paused_at(0.45));
    EXPECT_FALSE(paused_at(0.55));
    // 50 ms played, 150 ms paused, the rest from frame 12 (880 ms), 200 ms hidden.
    EXPECT_NEAR(page.seconds(), 0.05 + 0.15 + 0.88 + 0.2, 0.03);
}

// On a face without controls of its own, the keys go through the player's table and the bar's
// go-to field, and the bar is drawn into the face's top layer, at the output's lower edge.
TEST_F(FacePlayerTest, AWindowsKeysWorkTheRunAndItsBarIsALayer)
{
    ScriptedFace window(false);
    window.key_at(50ms, Key::Space, U' ');
    window.key_at(100ms, Key::G, U'g');
    FaceEvent typed { FaceEvent::Type::Text };
    typed.text = "g#30";
    window.at(100ms, typed);
    window.key_at(100ms, Key::Enter);
    window.close_at(200ms, 0);
    EXPECT_EQ(Play(window, ViewerSettings()), 0);

    EXPECT_EQ(window.frames.back(), 30u);
    EXPECT_NE(window.title.find("paused"), std::string::npos) << window.title;
    ASSERT_TRUE(window.layers.contains(Face::kLayers - 1));
    auto const bar = window.layers[Face::kLayers - 1];
    EXPECT_GT(bar.width, 0);
    EXPECT_EQ(bar.y + bar.height, 720);
    EXPECT_GT(window.opacities[Face::kLayers - 1], 0);
    EXPECT_FALSE(window.layers.contains(0)) << "no study view was asked for";
    EXPECT_TRUE(window.views.empty()) << "a face without controls of its own is described nothing";
}

// A program of one's own keeps its mouse and its keys; the face's close is a quit request to
// a program that reads input, and ends one that does not with the close's status.
TEST_F(FacePlayerTest, AProgramOfOnesOwnGetsThePointerAndTheClose)
{
    struct Case {
        char const* name;
        bool reads_input;
        int close_status;
        int status;
    };
    for (auto const& test : { Case { "reads input", true, 0, 7 }, Case { "reads none", false, 143, 143 } }) {
        SCOPED_TRACE(test.name);
        ScriptedFace window(false);
        FaceEvent click { FaceEvent::Type::Button, { InputEvent::Type::ButtonDown } };
        click.input.button = MouseButton::Right;
        click.at = { 100, 50 };
        window.at(50ms, click);
        click.input.type = InputEvent::Type::ButtonUp;
        window.at(60ms, click);
        window.close_at(100ms, test.close_status);
        MouseClick seen;
        int const status = Play(window, {}, [&](Display& display) {
            display.set_mode_13h();
            for (int i = 0; i < 100; ++i) {
                display.wait(10'000);
                if (!test.reads_input)
                    continue;
                if (auto const got = ReadClick())
                    seen = got;
                if (QuitRequested())
                    EndProgramWithStatus(7);
            }
        });
        EXPECT_EQ(status, test.status);
        if (test.reads_input) {
            ASSERT_TRUE(seen);
            EXPECT_EQ(seen.button, MouseButton::Right);
            EXPECT_EQ(seen.at, (PicturePoint { 100, 50 }));
        }
        EXPECT_NEAR(window.seconds(), 0.1, 0.02);
    }
}

// Each face's fullscreen keys ask the face for it, whoever has the other keys and with the go-to
// field open; a held key asks once, and the other face's keys are no fullscreen keys.
TEST_F(FacePlayerTest, AFacesFullscreenKeysAskTheFaceForIt)
{
    struct Press {
        Key key;
        bool ctrl = false, alt = false, repeat = false;
    };
    struct Case {
        char const* name;
        bool page;
        bool viewer_keys;
        std::vector<Press> presses;
        int toggles;
    };
    Case const cases[] = {
        { "window", false, true, { { Key::F11 }, { Key::F11, false, false, true }, { Key::Enter, false, true }, { Key::F }, { Key::Enter } }, 2 },
        { "keypad's Enter", false, true, { { Key::KeypadEnter, false, true } }, 1 },
        { "a program of one's own", false, false, { { Key::F11 }, { Key::F } }, 1 },
        { "the go-to field open", false, true, { { Key::G }, { Key::F11 }, { Key::Enter, false, true } }, 2 },
        { "page", true, true, { { Key::F }, { Key::F, false, false, true }, { Key::F, true }, { Key::F11 }, { Key::Enter, false, true } }, 1 },
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedFace face(test.page);
        auto when = 50ms;
        for (auto const& press : test.presses)
            face.chord_at(when += 10ms, press.key, press.ctrl, press.alt, press.repeat);
        face.close_at(200ms, 0);
        PlayerSettings settings = ViewerSettings();
        settings.viewer_keys = test.viewer_keys;
        EXPECT_EQ(Play(face, settings), 0);
        EXPECT_EQ(face.fullscreen_toggles, test.toggles);
    }
}

// Escape closes what the viewer opened last first, the go-to field over the help, and only then
// reaches the run (closing it, here); a window without a bar has no field for G to open, and
// says so.
TEST_F(FacePlayerTest, EscapeClosesTheFieldThenTheHelpThenTheRunAndGOpensOnlyTheBarsField)
{
    auto settings = ViewerSettings();
    settings.close_keys = true;
    ScriptedFace window(false);
    window.key_at(50ms, Key::Slash, U'/');
    window.key_at(60ms, Key::G, U'g');
    window.key_at(100ms, Key::Escape);
    window.key_at(110ms, Key::Enter); // the field closed: nowhere to go
    window.key_at(150ms, Key::Escape);
    window.key_at(300ms, Key::Escape);
    window.close_at(900ms, 5);
    EXPECT_EQ(Play(window, settings), 0);
    EXPECT_NEAR(window.seconds(), 0.3, 0.02) << "the third Escape ends the run";

    settings.bar = false;
    ScriptedFace bare(false);
    bare.key_at(50ms, Key::G, U'g');
    bare.close_at(600ms, 0);
    EXPECT_EQ(Play(bare, settings), 0);
    EXPECT_NE(bare.title.find("the go-to field is the bar's"), std::string::npos) << bare.title;
}

}
}
