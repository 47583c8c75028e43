// The showcase on a web page: the script played on the page's canvas as a seekable run, with
// the window's keys and the page's control bar, from the data files bundled with the page or
// from files of one's own dropped onto it. Before each run the script is played once on the
// virtual clock, so the page's timeline knows every phase and transition ahead. An address of
// the page may name where the show starts (?t=61.4, ?frame=2311, ?at=WipeTour1 or NAME:N, with
// &paused); what the viewer saves is handed to the page to download (Module.onKestovaSave).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestova/files/archive_view.h"
#include "kestova/files/shown_name.h"
#include "kestova/images/byte_sink.h"
#include "kestova/player/saves/clip_gif.h"
#include "kestova/platform/browser/browser_face.h"
#include "kestova/platform/json_object.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/library_state.h"
#include "kestova/player/panels/go_to_field.h"
#include "kestova/player/run/player_command.h"
#include "kestova/player/moment/run_moment.h"
#include "kestova/player/face/face_player.h"
#include "kestova/player/run/seekable_display.h"
#include "showcase/archive_report.h"
#include "showcase/showcase.h"

namespace {

using namespace kestova;
using namespace kestova::platform;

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
// Whether the page takes saves: then the bytes are copies of their own.
EM_JS(int, kestova_save_picture, (char const* name, double frame, std::uint8_t const* screen, std::uint8_t const* colors), {
    if (!Module.onKestovaSave)
        return 0;
    Module.onKestovaSave({ kind: 'picture', name: UTF8ToString(name), frame: frame, screen: HEAPU8.slice(screen, screen + 64000),
        colors: HEAPU8.slice(colors, colors + 768) });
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
// clang-format on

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

// Saves go to the page, which encodes the picture as a PNG itself and downloads both.
std::string SavePicture(SavedPicture const& picture)
{
    std::string const name = SavedPictureName(picture);
    if (!kestova_save_picture(name.c_str(), static_cast<double>(picture.frame), picture.screen.data(), picture.colors_vga6.data()))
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
    int passes() const override { return gif::ClipGif::kPasses; }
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
    gif::ClipGif m_gif { *this };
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
    return kestova::platform::PlayerActionNamed(name ? name : "").has_value() ? 1 : 0;
}

// What the page's go-to field says while empty, and how much it takes: the player's field's.
extern "C" EMSCRIPTEN_KEEPALIVE char const* kestova_go_to_hint() { return kestova::platform::GoToField::kHint; }
extern "C" EMSCRIPTEN_KEEPALIVE int kestova_go_to_max_length() { return static_cast<int>(kestova::platform::GoToField::kMaxLength); }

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
        InstallDisplay(run);
        run.run(showcase::RunShowcase);
        ResetLibraryState();
    }
}
