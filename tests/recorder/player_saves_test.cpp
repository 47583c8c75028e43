// What the showcase's player saves (S, Shift+S) is what the recorder records: the frame on view
// as the recorder's PNG of that frame, and what plays as the recorder's GIF of the same stretch
// of the run, decoded and compared picture by picture; a file already there is never replaced.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>

#include "kestova/images/png_codec.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"
#include "programs/showcase/player_saves.h"
#include "showcase/showcase.h"
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/run_point.h"

#include "gif_reading.h"
#include "recorder_process.h"

namespace kestova::recorder {
namespace {

using namespace testing;

// The frame `offset` frames after the marker `name` (its `occurrence`-th time) of the script.
std::uint64_t FrameAfter(std::string const& name, unsigned occurrence, std::uint64_t offset)
{
    platform::HeadlessDisplay display;
    platform::InstallDisplay(display);
    platform::RunProgram(showcase::RunShowcase);
    unsigned seen = 0;
    for (auto const& marker : display.markers())
        if (marker.name == name && ++seen == occurrence)
            return marker.at.frame + offset;
    ADD_FAILURE() << "no marker " << name;
    return 0;
}

// The number of the run's last frame before its end.
std::uint64_t LastFrame()
{
    platform::HeadlessDisplay display;
    platform::InstallDisplay(display);
    platform::RunProgram(showcase::RunShowcase);
    return display.position().frame - 2;
}

// What the player handed a clip's save: the clip, and its length from the frames of the pass that
// writes.
struct SeenClip {
    player::SavedClip clip;
    Ticks length = 0;
};

// Passes every frame on to the save, adding up the length of the clip on the way.
class Measuring final : public player::ClipWriter {
public:
    Measuring(std::unique_ptr<player::ClipWriter> save, SeenClip& seen)
        : m_save(std::move(save))
        , m_seen(seen)
    {
    }
    int passes() const override { return m_save->passes(); }
    bool frame(int pass, player::SavedFrame const& frame) override
    {
        if (pass + 1 == passes())
            m_seen.length += frame.reason == platform::FrameReason::Step ? kTicksPerStep : static_cast<Ticks>(frame.duration_us) * kTicksPerUs;
        return m_save->frame(pass, frame);
    }
    std::string finish() override { return m_save->finish(); }

private:
    std::unique_ptr<player::ClipWriter> m_save;
    SeenClip& m_seen;
};

class PlayerSavesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(KESTOVA_DATA_DIR);
    }
    void TearDown() override
    {
        static platform::HeadlessDisplay idle;
        platform::InstallDisplay(idle);
        std::filesystem::current_path(previous_folder);
    }

    // Plays the script paused on `frame` and asks for `commands` there, saving into `folder`;
    // the clips handed over are kept, with where their marker came.
    void SaveAt(std::uint64_t frame, std::vector<player::PlayerAction> const& commands, std::string const& folder)
    {
        showcase::PlayerSaves const saves(folder);
        player::PlayerSettings settings;
        settings.start_frame = frame;
        settings.paused = true;
        settings.save_picture = [&](player::SavedPicture const& picture) { return saves.save_picture(picture); };
        settings.save_clip = [&](player::SavedClip const& clip) {
            clips.push_back({ clip });
            return std::make_unique<Measuring>(saves.save_clip(clip), clips.back());
        };
        player::VirtualPlayerOutput output;
        player::SeekableDisplay run(output, settings);
        std::size_t next = 0;
        output.on_idle([&]() -> std::optional<player::PlayerCommand> {
            if (next > 0)
                notices.push_back(run.view().notice);
            if (next == commands.size())
                return std::nullopt;
            return player::PlayerCommand { commands[next++] };
        });
        platform::InstallDisplay(run);
        run.run(showcase::RunShowcase);
        markers = run.markers();
    }

    // Where the clip's stretch of the run lies, in the recorder's ticks.
    TimeWindow WindowOf(SeenClip const& seen) const
    {
        Ticks from = 0;
        for (auto const& marker : markers)
            if (marker.at.frame == seen.clip.first_frame && marker.name == seen.clip.marker)
                from = PositionTicks(marker.at);
        return { from, from + seen.length };
    }

    std::deque<SeenClip> clips;
    std::vector<std::string> notices;
    std::vector<platform::PlayedMarker> markers;
    std::filesystem::path previous_folder;
};

std::vector<std::uint8_t> Bytes(std::string const& path)
{
    std::string const text = ReadFile(path);
    return { text.begin(), text.end() };
}

// Decoded to their colours, with the aspect chunk that shapes them.
void ExpectSamePng(std::string const& saved_path, std::string const& recorded_path)
{
    auto const saved_bytes = Bytes(saved_path), recorded_bytes = Bytes(recorded_path);
    EXPECT_TRUE(IsIndexedPng(saved_bytes)) << saved_path;
    auto const saved = DecodePng(saved_bytes, 1u << 20);
    auto const recorded = DecodePng(recorded_bytes, 1u << 20);
    ASSERT_TRUE(saved) << saved.error();
    ASSERT_TRUE(recorded) << recorded.error();
    EXPECT_EQ(saved->width, recorded->width);
    EXPECT_EQ(saved->height, recorded->height);
    EXPECT_TRUE(saved->pixels == recorded->pixels) << "the colour indices differ";
    EXPECT_TRUE(saved->palette == recorded->palette) << "the colour tables differ";
    auto const has_aspect = [](std::vector<std::uint8_t> const& bytes) {
        return std::search(bytes.begin(), bytes.end(), std::begin("pHYs"), std::begin("pHYs") + 4) != bytes.end();
    };
    EXPECT_TRUE(has_aspect(saved_bytes));
    EXPECT_TRUE(has_aspect(recorded_bytes));
}

TEST_F(PlayerSavesTest, TheFrameOnViewIsTheRecordersPngOfThatFrameAndIsNeverReplaced)
{
    std::uint64_t const frame = FrameAfter("WipeColumnsOutward4", 2, 3);
    TempDir saved, recorded;
    // Something of the user's under the name the first save would take.
    char frame_name[32];
    std::snprintf(frame_name, sizeof frame_name, "frame-%06llu", static_cast<unsigned long long>(frame));
    WriteFile(saved / (std::string(frame_name) + ".png"), "mine");
    SaveAt(frame, { player::PlayerAction::SavePicture, player::PlayerAction::SavePicture }, saved.path().string());

    EXPECT_EQ(ReadFile(saved / (std::string(frame_name) + ".png")), "mine");
    ASSERT_EQ(notices.size(), 2u);
    for (int copy : { 2, 3 }) {
        std::string const name = std::string(frame_name) + "-" + std::to_string(copy) + ".png";
        EXPECT_EQ(notices[static_cast<std::size_t>(copy - 2)], "saved " + name + " in " + saved.path().string());
        ASSERT_TRUE(std::filesystem::exists(saved / name)) << name;
    }

    // The recorder's picture of the frame, alone in a window around it.
    RecordOptions options;
    options.frames_dir = recorded / "frames";
    platform::HeadlessDisplay scan;
    std::optional<Ticks> start, end;
    Ticks now = 0;
    std::uint64_t number = 0;
    {
        platform::InstallDisplay(scan);
        scan.add_observer([&](platform::Frame const& presented) {
            if (number == frame)
                start = now, end = now + FrameDuration(presented);
            now += FrameDuration(presented);
            ++number;
        });
        platform::RunProgram(showcase::RunShowcase);
    }
    ASSERT_TRUE(start && end);
    options.window = { *start, *end };
    RecordResult result;
    std::string error;
    ASSERT_TRUE(Record(options, result, error)) << error;
    char recorded_name[32];
    std::snprintf(recorded_name, sizeof recorded_name, "frame-%05llu.png", static_cast<unsigned long long>(frame));
    ExpectSamePng(saved / (std::string(frame_name) + "-2.png"), (recorded.path() / "frames" / recorded_name).string());
}

// A transition (from its marker up to its last frame) and the last phase (up to the run's end),
// seen on its last frame, after its last transition.
TEST_F(PlayerSavesTest, WhatPlaysIsTheRecordersGifOfTheSameStretch)
{
    struct Case {
        char const* marker;
        unsigned occurrence;
        std::optional<std::uint64_t> offset; // the frame on view, after the marker; none: the last
    };
    for (auto const& c : { Case { "WipeColumnsOutward4", 2, 5 }, Case { "Finale", 1, std::nullopt } }) {
        SCOPED_TRACE(c.marker);
        clips.clear();
        notices.clear();
        TempDir saved, recorded;
        SaveAt(c.offset ? FrameAfter(c.marker, c.occurrence, *c.offset) : LastFrame(), { player::PlayerAction::SaveClip }, saved.path().string());
        ASSERT_EQ(clips.size(), 1u);
        auto const& clip = clips[0].clip;
        EXPECT_EQ(clip.marker, c.marker);
        EXPECT_EQ(clip.first_frame, FrameAfter(c.marker, c.occurrence, 0));
        char name[96];
        std::snprintf(name, sizeof name, "%s-%06llu.gif", c.marker, static_cast<unsigned long long>(clip.first_frame));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], std::string("saved ") + name + " in " + saved.path().string());

        RecordOptions options;
        options.gif_path = recorded / "run.gif";
        options.scale = 1;
        options.window = WindowOf(clips[0]);
        RecordResult result;
        std::string error;
        ASSERT_TRUE(Record(options, result, error)) << error;

        // The very bytes: the clip is the recorder's stretch, coded the same way.
        EXPECT_TRUE(Bytes(saved / name) == Bytes(recorded / "run.gif")) << "the files differ";
        auto const mine = DecodeGif(saved / name, true);
        auto const theirs = DecodeGif(recorded / "run.gif", true);
        ASSERT_TRUE(mine.ok && theirs.ok);
        EXPECT_EQ(mine.width, 320);
        EXPECT_EQ(mine.height, 240);
        EXPECT_EQ(mine.width, theirs.width);
        EXPECT_EQ(mine.height, theirs.height);
        EXPECT_GT(mine.frames.size(), 1u);
        ASSERT_EQ(mine.frames.size(), theirs.frames.size());
        for (std::size_t i = 0; i < mine.frames.size(); ++i) {
            EXPECT_EQ(mine.frames[i].delay_cs, theirs.frames[i].delay_cs) << "frame " << i;
            EXPECT_TRUE(mine.frames[i].canvas == theirs.frames[i].canvas) << "frame " << i << " shows another picture";
        }
    }
}

// A save that fails leaves nothing in the folder, not even its hidden file, and says why in one
// line: a folder gone since the start, and a disk that fills up on the way (a limit on the size
// of a file this process writes stands for one).
TEST_F(PlayerSavesTest, AFailedSaveLeavesNothingAndSaysWhyInOneLine)
{
    struct Case {
        char const* name;
        player::PlayerAction action;
        bool folder_gone;
        char const* reason;
    };
    Case const cases[] = {
        { "a frame, its folder gone", player::PlayerAction::SavePicture, true, "No such file or directory" },
        { "a clip, its folder gone", player::PlayerAction::SaveClip, true, "No such file or directory" },
        { "a frame, the disk full", player::PlayerAction::SavePicture, false, "File too large" },
        { "a clip, the disk full", player::PlayerAction::SaveClip, false, "File too large" },
    };
    std::uint64_t const frame = FrameAfter("WipeColumnsOutward4", 2, 5);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        clips.clear();
        TempDir root;
        std::filesystem::path const folder = root / "saves";
        std::filesystem::create_directory(folder);
        rlimit const before = [] {
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            return limit;
        }();
        auto const xfsz = std::signal(SIGXFSZ, SIG_IGN);
        if (c.folder_gone) {
            std::filesystem::remove(folder);
        } else {
            rlimit small = before;
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        SaveAt(frame, { c.action }, folder.string());
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, xfsz);

        ASSERT_EQ(notices.size(), 1u);
        char wanted[64];
        if (c.action == player::PlayerAction::SaveClip)
            std::snprintf(wanted, sizeof wanted, "WipeColumnsOutward4-%06llu.gif", static_cast<unsigned long long>(FrameAfter("WipeColumnsOutward4", 2, 0)));
        else
            std::snprintf(wanted, sizeof wanted, "frame-%06llu.png", static_cast<unsigned long long>(frame));
        EXPECT_EQ(notices[0], std::string(wanted) + " not saved in " + folder.string() + ": " + c.reason);
        if (!c.folder_gone)
            EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a file was left behind";
        else
            EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

}
}
