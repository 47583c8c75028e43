// The showcase on a web page: the script played on the page's canvas as a seekable run, with
// the window's keys and the page's control bar, from the data files bundled with the page or
// from files of one's own dropped onto it. Before each run the script is played once on the
// virtual clock, so the page's timeline knows every phase and transition ahead. An address of
// the page may name where the show starts (?t=61.4, ?frame=2311, ?at=WipeTour1 or NAME:N, with
// &paused); what the viewer saves is handed to the page to download (Module.onKestovaSave).
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestova/files/archive_view.h"
#include "kestova/files/shown_name.h"
#include "kestova/images/byte_sink.h"
#include "kestova/images/save_picture.h"
#include "kestova/player/saves/clip_gif.h"
#include "kestova/platform/browser/browser_face.h"
#include "kestova/platform/json_object.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/library_state.h"
#include "kestova/player/panels/bar_model.h"
#include "kestova/player/panels/go_to_field.h"
#include "kestova/player/panels/player_help.h"
#include "kestova/player/panels/player_keys.h"
#include "kestova/player/panels/pointer_gestures.h"
#include "kestova/platform/browser/dom_keys.h"
#include "kestova/player/run/player_command.h"
#include "kestova/player/moment/run_moment.h"
#include "kestova/player/face/face_player.h"
#include "kestova/player/run/seekable_display.h"
#include "showcase/archive_report.h"
#include "showcase/showcase.h"

namespace {

using namespace kestova;
using namespace kestova::platform;
using namespace kestova::player;

// clang-format off
EM_JS(void, kestova_tell_timeline, (char const* json), {
    if (Module.onKestovaTimeline)
        Module.onKestovaTimeline(JSON.parse(UTF8ToString(json)));
});
// What the page's address gets wrong, for the page to show until the viewer closes it.
EM_JS(void, kestova_tell_link_problem, (char const* text), {
    if (Module.onKestovaLinkProblem)
        Module.onKestovaLinkProblem(UTF8ToString(text));
});
// The value of a parameter of the page's address (decoded), or null; "" for one without a value.
EM_JS(char*, kestova_address_parameter, (char const* name), {
    if (typeof location === 'undefined')
        return 0;
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : allocateUTF8(value);
});
// Whether the page takes saves: then the frame's screen and colours and its PNG's bytes are
// copies of its own.
EM_JS(int, kestova_save_picture, (char const* name, double frame, std::uint8_t const* screen, std::uint8_t const* colors,
    std::uint8_t const* png, std::size_t size), {
    if (!Module.onKestovaSave)
        return 0;
    Module.onKestovaSave({ kind: 'picture', name: UTF8ToString(name), frame: frame, screen: HEAPU8.slice(screen, screen + 64000),
        colors: HEAPU8.slice(colors, colors + 768), bytes: HEAPU8.slice(png, png + size) });
    return 1;
});
// A clip's bytes are copied out as they are written, so the program's memory holds none of them.
EM_JS(void, kestova_clip_bytes, (std::uint8_t const* bytes, std::size_t size), {
    (Module.kestovaClipParts = Module.kestovaClipParts || []).push(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, kestova_save_clip, (char const* name, int keep), {
    const parts = Module.kestovaClipParts || [];
    Module.kestovaClipParts = [];
    if (!keep || !Module.onKestovaSave)
        return 0;
    const bytes = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
    parts.reduce((at, part) => (bytes.set(part, at), at + part.length), 0);
    Module.onKestovaSave({ kind: 'clip', name: UTF8ToString(name), bytes: bytes });
    return 1;
});
// A command decided here, handed in as the page's buttons hand theirs.
EM_JS(void, kestova_send_command, (char const* name, double value), {
    Module.kestovaCommand(UTF8ToString(name), value);
});
// clang-format on

// The run on the page, and the length of its timeline: what the pointer's and the keys'
// meanings depend on.
SeekableDisplay* g_run = nullptr;
double g_timeline_seconds = 0;

void Send(std::optional<PlayerCommand> const& command)
{
    if (!command)
        return;
    std::string const name(PlayerActionName(command->action));
    if (!name.empty())
        kestova_send_command(name.c_str(), command->action == PlayerAction::SeekTime ? command->seconds : static_cast<double>(command->frame));
}

// What the page's pointer does, decided as in the window (player/panels/pointer_gestures.h).
struct PagePointer {
    PointerGestures gestures;
    WheelNotches wheel;
    ScrubPacer pacer;
};
PagePointer g_pointer;

std::chrono::steady_clock::time_point PageTime(double ms)
{
    return std::chrono::steady_clock::time_point {} + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

struct Timeline {
    std::uint64_t end_frame = 0;
    double seconds = 0;
    std::vector<PlayedMarker> markers;
    RunPosition end; // after the last frame
};

// Plays the script on the virtual clock and tells the page its markers, frames and length.
Timeline TellTimeline()
{
    HeadlessDisplay scan;
    InstallDisplay(scan);
    RunProgram(showcase::RunShowcase);
    ResetLibraryState();
    std::string markers = "[";
    for (auto const& marker : scan.markers())
        (markers += markers.size() > 1 ? "," : "") += JsonObject {}
                                                         .field("kind", marker.kind == MarkerKind::Phase ? "phase" : "transition")
                                                         .field("name", marker.name)
                                                         .field("label", marker.label)
                                                         .field("frame", marker.at.frame)
                                                         .field("seconds", marker.at.seconds())
                                                         .done();
    std::string const json = JsonObject {}.field("frames", scan.position().frame).field("seconds", scan.elapsed_seconds()).raw("markers", markers + ']').done();
    kestova_tell_timeline(json.c_str());
    g_timeline_seconds = scan.elapsed_seconds();
    return { scan.position().frame - 1, scan.elapsed_seconds(), scan.markers(), scan.position() };
}

std::optional<std::string> AddressParameter(char const* name)
{
    char* value = kestova_address_parameter(name);
    if (!value)
        return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

// Where the page's address asks the show to start (the first of ?frame, ?t and ?at), and
// whether paused; what it gets wrong, in one line, with the show then starting as without it
// (and saying how: paused or playing). The moment is read as --at and the go-to field read it,
// with their messages: ?frame=N is #N, ?t= a time, ?at= any moment (a marker, #N or seconds).
std::string ApplyAddress(Timeline const& timeline, PlayerSettings& settings)
{
    settings.paused = AddressParameter("paused").has_value();
    std::string const instead = settings.paused ? "; paused at the start" : "; playing from the start";
    KnownRun const run { timeline.end_frame + 1, timeline.seconds, timeline.markers, true };
    std::string error;
    if (auto const frame_text = AddressParameter("frame")) {
        auto const moment = ReadRunMoment("#" + *frame_text, run, error);
        if (!moment) // the message starts with the text read, less the '#' it was given
            return "?frame=" + error.substr(1) + instead;
        settings.start_frame = moment->frame;
    } else if (auto const time_text = AddressParameter("t")) {
        // Its markers unknown, a marker's name is read as one and then refused as no time.
        auto const moment = ReadRunMoment(*time_text, { 0, timeline.seconds, {}, false }, error);
        if (!moment)
            return "?t=" + error + instead;
        if (moment->kind != RunMoment::Kind::Seconds)
            return "?t=" + ShownName(*time_text) + ": a time is seconds, 61.4 or 61.4s (?at= takes a frame or a marker)" + instead;
        settings.start_seconds = moment->seconds;
    } else if (auto const moment_text = AddressParameter("at")) {
        auto const moment = ReadRunMoment(*moment_text, run, error);
        if (!moment)
            return "?at=" + error + instead;
        switch (moment->kind) {
        case RunMoment::Kind::Seconds:
            settings.start_seconds = moment->seconds;
            break;
        case RunMoment::Kind::Frame:
            settings.start_frame = moment->frame;
            break;
        case RunMoment::Kind::Marker:
            settings.start_marker = *moment_text;
            break;
        }
    }
    return {};
}

// Saves go to the page as the bytes of their files, encoded as the program encodes them; the
// page downloads them.
std::string SavePicture(SavedPicture const& picture)
{
    std::string const name = SavedPictureName(picture);
    auto const png = EncodePicturePng(ConstByteLocation { std::span<std::uint8_t const>(picture.screen) }, picture.colors_vga6);
    if (!png)
        return name + " not saved: " + png.error();
    if (!kestova_save_picture(name.c_str(), static_cast<double>(picture.frame), picture.screen.data(), picture.colors_vga6.data(), png->data(),
            png->size()))
        return name + " not saved: this page does not save";
    return "saved " + name + " to the browser's downloads";
}

// The GIF goes to the page as the run plays the clip again, a frame's bytes at a time.
class PageClip final : public ClipWriter, ByteSink {
public:
    explicit PageClip(std::string name)
        : m_name(std::move(name))
    {
        kestova_save_clip("", 0); // drops what a save left unfinished, if any
    }
    int passes() const override { return player::ClipGif::kPasses; }
    bool frame(int pass, SavedFrame const& frame) override { return m_gif.frame(pass, frame); }
    std::string finish() override
    {
        std::string error;
        bool const made = m_gif.finish(error);
        if (!kestova_save_clip(m_name.c_str(), made ? 1 : 0))
            return m_name + " not saved: " + (made ? "this page does not save" : error);
        return "saved " + m_name + " to the browser's downloads";
    }
    bool write(void const* data, std::size_t size) override
    {
        kestova_clip_bytes(static_cast<std::uint8_t const*>(data), size);
        return true;
    }
    std::string const& error() const override { return m_error; }

private:
    std::string m_name;
    std::string m_error; // the page takes every byte
    player::ClipGif m_gif { *this };
};

std::unique_ptr<ClipWriter> SaveClip(SavedClip const& clip) { return std::make_unique<PageClip>(SavedClipName(clip)); }

}

// What is wrong with the archive the page is to play (files of one's own), in the words of the
// strict reader that kvx uses too; empty when every image the script reads from it reads.
// Called by the page before it plays them.
extern "C" EMSCRIPTEN_KEEPALIVE char const* kestova_archive_problem()
{
    static std::string problem;
    problem.clear();
    std::vector<std::uint8_t> bytes;
    if (FILE* file = std::fopen("/KESTOVA.KVX", "rb")) {
        std::uint8_t chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    problem = kestova::showcase::FirstImageNotRead(kestova::ArchiveInMemory(bytes));
    return problem.c_str();
}

// Whether the player has an action of that name: the page's buttons send theirs by name, and
// the player ignores names it does not know.
extern "C" EMSCRIPTEN_KEEPALIVE int kestova_knows_action(char const* name)
{
    return kestova::player::PlayerActionNamed(name ? name : "").has_value() ? 1 : 0;
}

// What the page's go-to field says while nothing is refused, and how much it takes: the
// player's field's.
extern "C" EMSCRIPTEN_KEEPALIVE char const* kestova_go_to_hint() { return kestova::player::GoToField::kPrompt; }
extern "C" EMSCRIPTEN_KEEPALIVE int kestova_go_to_max_length() { return static_cast<int>(kestova::player::GoToField::kMaxLength); }

// The page's help: the player's table as a page lists it (player/panels/player_help.h), as
// [{ keys: [...], what, mouse }], a key row's keys one by one; face 0 gives the window's rows.
extern "C" EMSCRIPTEN_KEEPALIVE char const* kestova_help_rows(int face)
{
    static std::string rows[2];
    auto& json = rows[face == 0 ? 0 : 1];
    if (json.empty()) {
        json = "[";
        for (auto const& entry : kestova::player::PlayerHelp(face == 0 ? kestova::player::HelpFace::Window : kestova::player::HelpFace::Page)) {
            std::string keys = "[";
            for (auto const key : kestova::player::HelpKeys(entry))
                (keys += keys.size() > 1 ? "," : "") += kestova::platform::JsonQuoted(key);
            (json += json.size() > 1 ? "," : "") += kestova::platform::JsonObject {}
                                                       .raw("keys", keys + ']')
                                                       .field("what", entry.what)
                                                       .field("mouse", entry.mouse)
                                                       .done();
        }
        json += ']';
    }
    return json.c_str();
}

// A pointer event of the page: `type` 0 a move, 1 a press, 2 a release, 3 the wheel; `place` 0
// the picture, 1 the timeline (at `fraction` of its width), 2 the bar's other controls; x and y
// in CSS pixels; the DOM's button; the wheel's deltaY and deltaMode; the event's time stamp
// (ms). The commands it means go to the program; what the page does itself comes back: 1,
// toggle fullscreen; 2, a drag along the timeline goes on (the page holds the pointer).
extern "C" EMSCRIPTEN_KEEPALIVE int kestova_pointer(int type, int place, double x, double y, double fraction, int button, double delta,
    int delta_mode, double at_ms)
{
    using Type = PointerEvent::Type;
    auto& pointer = g_pointer;
    auto const now = PageTime(at_ms);
    PointerEvent event { type == 1 ? Type::Press : type == 2 ? Type::Release : type == 3 ? Type::Wheel : Type::Move,
        static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
        button == 1 ? MouseButton::Middle : button == 2 ? MouseButton::Right : MouseButton::Left, 0, now };
    if (event.type == Type::Wheel) {
        event.wheel = pointer.wheel.add(delta, delta_mode == 1 ? WheelNotches::Unit::Lines : delta_mode == 2 ? WheelNotches::Unit::Pages : WheelNotches::Unit::Pixels);
        if (event.wheel == 0)
            return 0;
    }
    PointerPlace const where { place == 1 ? PointerPlace::Kind::Timeline : place == 2 ? PointerPlace::Kind::Elsewhere : PointerPlace::Kind::Picture,
        std::isfinite(fraction) ? fraction : 0 };
    bool const highlight = g_run && g_run->view().highlight >= 0;
    bool const was_scrubbing = pointer.gestures.scrubbing();
    auto const outcome = pointer.gestures.handle(event, where, g_timeline_seconds, highlight);
    if (outcome.command && outcome.scrub)
        Send(pointer.pacer.offer(*outcome.command, now));
    else
        Send(outcome.command);
    if (was_scrubbing && !pointer.gestures.scrubbing())
        Send(pointer.pacer.release());
    return (outcome.fullscreen ? 1 : 0) | (pointer.gestures.scrubbing() ? 2 : 0);
}

// A picture has come: a drag's seek that waited for it goes now.
extern "C" EMSCRIPTEN_KEEPALIVE void kestova_pointer_landed(double at_ms) { Send(g_pointer.pacer.landed(PageTime(at_ms))); }

// A key of the page, before the player hears it (player/panels/player_keys.h): its DOM code,
// modifiers (1 Ctrl or the command key, 2 Alt), whether it repeats and whether it was typed into
// the go-to field. What the page does comes back: "fullscreen", "go-to" (open the field),
// "go-to-enter", "go-to-close", "taken" (done here, or nothing to do: the key goes no further),
// "field" (the field's own) or "" (the player's, as any key).
extern "C" EMSCRIPTEN_KEEPALIVE char const* kestova_key(char const* code, int modifiers, int repeat, int in_go_to)
{
    FaceKeyPress const press { KeyFromDomCode(code ? code : ""), (modifiers & 1) != 0, (modifiers & 2) != 0, repeat != 0, in_go_to != 0 };
    switch (FaceKeyFor(press, HelpFace::Page, g_run && g_run->view().help)) {
    case FaceKey::ToggleFullscreen:
        return "fullscreen";
    case FaceKey::OpenGoTo:
        return "go-to";
    case FaceKey::EnterGoTo:
        return "go-to-enter";
    case FaceKey::CloseGoTo:
        return "go-to-close";
    case FaceKey::CloseHelp:
        Send(PlayerCommand { PlayerAction::ToggleHelp });
        return "taken";
    case FaceKey::Held:
        return "taken";
    case FaceKey::InField:
        return "field";
    case FaceKey::None:
        break;
    }
    return "";
}

// The PNG a save makes of a screen and its colour table (64000 bytes, then 768, at `at`): its
// size, the bytes at kestova_png_bytes(); 0 when it could not be made.
std::vector<std::uint8_t> g_png;
extern "C" EMSCRIPTEN_KEEPALIVE std::size_t kestova_encode_png(std::uint8_t const* at)
{
    kestova::platform::ColorTable colors {};
    std::copy(at + kestova::kPictureBytes, at + kestova::kPictureBytes + colors.size(), colors.begin());
    auto png = kestova::EncodePicturePng(kestova::ConstByteLocation { std::span<std::uint8_t const>(at, kestova::kPictureBytes) }, colors);
    g_png = png ? std::move(*png) : std::vector<std::uint8_t> {};
    return g_png.size();
}
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t const* kestova_png_bytes() { return g_png.data(); }

// Whether the bar is held on view (player/panels/bar_model.h: paused, at the end, the help or the
// go-to field open, a drag along the timeline), and how long it stays after a move or a key
// otherwise: the page's bar fades as the window's does.
extern "C" EMSCRIPTEN_KEEPALIVE int kestova_bar_held(int go_to_open)
{
    if (!g_run)
        return 1;
    GoToField go_to;
    if (go_to_open)
        go_to.open();
    auto const view = g_run->view();
    return HoldsBar(view, go_to) || view.holding_end || g_pointer.gestures.scrubbing() ? 1 : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double kestova_bar_shown_ms()
{
    return std::chrono::duration<double, std::milli>(BarVisibility::kShownFor).count();
}

int main()
{
    static BrowserFace face;
    PlayerSettings settings;
    settings.title = "kestova";
    settings.end_marker = "Finale";
    // The page's keys are the viewer's; the end stays on view, for the viewer to go back into,
    // and is held, paused, once the viewer has done anything.
    settings.viewer_keys = true;
    settings.stay_after_end = true;
    settings.hold_end = true;
    // Paused, a hover over the picture tells the inspector's whole answer, the frame that last
    // changed the pixel too.
    settings.keep_history = true;
    settings.save_picture = SavePicture;
    settings.save_clip = SaveClip;
    // A run ends only when new data files are in place: their markers, from the start. The
    // page's address applies to the first run.
    for (bool first = true;; first = false) {
        Timeline const timeline = TellTimeline();
        PlayerSettings run_settings = settings;
        // The whole run known ahead: the go-to field refuses a moment past its end, and knows
        // the markers still to come.
        run_settings.timeline = RunTimeline { timeline.markers, timeline.end };
        std::string const wrong = first ? ApplyAddress(timeline, run_settings) : std::string {};
        FacePlayer run(face, run_settings);
        if (!wrong.empty()) {
            kestova_tell_link_problem(wrong.c_str());
            run.notify(wrong);
        }
        g_run = &run;
        InstallDisplay(run);
        run.run(showcase::RunShowcase);
        g_run = nullptr;
        ResetLibraryState();
    }
}
