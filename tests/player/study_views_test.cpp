// The study views of the seekable run against a plain replay of the script: at random pixels
// and frames, the inspector's colour index, colour, last changing frame and marker, and what a
// frame changed against the frame before.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/panels/bar_model.h"
#include "kestova/player/study/pixel_history_p.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"
#include "kestova/platform/vga6_widening.h"
#include "showcase/showcase.h"

namespace kestova::player {
namespace {

struct Sample {
    int x, y;
    std::uint64_t frame;
};

// What the inspector should say, worked out pixel by pixel the plain way.
struct Expected {
    std::uint8_t index = 0;
    std::array<std::uint8_t, 3> vga6 {};
    std::optional<std::uint64_t> changed_frame;
    std::string changed_by; // marker name, empty for none
    MarkerKind kind = MarkerKind::Phase;
};

struct Marked {
    std::string name;
    MarkerKind kind;
};

// Plays the script once, following only the sampled pixels: each one's value at the last
// frame and at the last marker, and who drew since. Keeps the frames before and at each frame
// asked for whole.
class ReplayDisplay final : public Display {
public:
    ReplayDisplay(std::vector<Sample> const& samples, std::set<std::uint64_t> const& whole_frames)
        : m_samples(samples), m_whole(whole_frames), m_pixels(samples.size()) { }

    void wait(std::uint32_t) override { frame(); }
    void step() override { frame(); }
    void end(int) override { frame(); }
    void mark(Marker const& marker) override
    {
        boundary();
        m_writer = Marked { std::string(marker.name), marker.kind };
        if (marker.kind == MarkerKind::Phase)
            m_phase = m_writer;
    }
    void transition_done() override
    {
        boundary();
        transition_ends.push_back({ m_frame, m_writer ? m_writer->name : "" });
        m_writer = m_phase;
    }

    std::map<std::size_t, Expected> answers;               // by sample
    std::map<std::uint64_t, std::pair<ScreenBuffer, ColorTable>> whole; // frame -> picture
    std::vector<std::pair<std::uint64_t, std::string>> transition_ends; // frame after, transition
    std::optional<std::uint64_t> first_color_change;
    std::uint64_t frames = 0;

private:
    struct Pixel {
        std::uint8_t shown = 0, drawn = 0;
        std::optional<Marked> drawn_by, changed_by;
        std::optional<std::uint64_t> changed_frame;
    };

    void boundary()
    {
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            auto& p = m_pixels[i];
            std::uint8_t const now = screen()[PixelOffset(m_samples[i].x, m_samples[i].y)];
            if (now != p.drawn) {
                p.drawn = now;
                p.drawn_by = m_writer;
            }
        }
    }
    void frame()
    {
        boundary();
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            auto& p = m_pixels[i];
            if (p.drawn != p.shown) {
                p.shown = p.drawn;
                p.changed_frame = m_frame;
                p.changed_by = p.drawn_by;
            }
            if (m_samples[i].frame != m_frame)
                continue;
            Expected e;
            e.index = p.shown;
            for (std::size_t c = 0; c < 3; ++c)
                e.vga6[c] = colors_vga6()[p.shown * 3u + c];
            e.changed_frame = p.changed_frame;
            if (p.changed_by) {
                e.changed_by = p.changed_by->name;
                e.kind = p.changed_by->kind;
            }
            answers[i] = e;
        }
        if (m_frame > 0 && !first_color_change && colors_vga6() != m_last_colors)
            first_color_change = m_frame;
        m_last_colors = colors_vga6();
        if (m_whole.count(m_frame) || m_whole.count(m_frame + 1))
            whole[m_frame] = { screen(), colors_vga6() };
        frames = ++m_frame;
    }

    std::vector<Sample> const& m_samples;
    std::set<std::uint64_t> const& m_whole;
    std::vector<Pixel> m_pixels;
    std::optional<Marked> m_writer, m_phase;
    ColorTable m_last_colors {};
    std::uint64_t m_frame = 0;
};

class StudyViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(KESTOVA_DATA_DIR);
    }
    void TearDown() override
    {
        static HeadlessDisplay idle;
        InstallDisplay(idle);
        std::filesystem::current_path(previous_folder);
    }

    // A replay that finds the frames worth asking about (the end of the first box, the first
    // change of the colour table, the last frame), then one that follows the samples.
    std::unique_ptr<ReplayDisplay> Replay(std::vector<Sample>& samples, std::set<std::uint64_t>& frames)
    {
        std::vector<Sample> none;
        std::set<std::uint64_t> no_frames;
        ReplayDisplay survey(none, no_frames);
        InstallDisplay(survey);
        RunProgram(showcase::RunShowcase);
        // The last box of the run, followed by a pause of the script's.
        auto const box = std::find_if(survey.transition_ends.rbegin(), survey.transition_ends.rend(), [](auto const& end) { return end.second == "BoxGrow"; });
        EXPECT_NE(box, survey.transition_ends.rend());
        EXPECT_TRUE(survey.first_color_change);
        std::uint64_t const box_end = box->first;
        std::uint64_t const last = survey.frames - 1;
        frames.insert({ 0, last, box_end, *survey.first_color_change });
        std::mt19937 random(20);
        while (frames.size() < 12)
            frames.insert(std::uniform_int_distribution<std::uint64_t>(0, last)(random));
        for (std::uint64_t const frame : frames)
            for (int i = 0; i < 24; ++i)
                samples.push_back({ std::uniform_int_distribution<int>(0, kWidth - 1)(random), std::uniform_int_distribution<int>(0, kHeight - 1)(random), frame });
        // The top row of that box, drawn after its last pause and shown by the script's.
        first_box_row = samples.size();
        for (int x = 0; x < kWidth; x += 4)
            samples.push_back({ x, 0, box_end });

        auto replay = std::make_unique<ReplayDisplay>(samples, frames);
        InstallDisplay(*replay);
        RunProgram(showcase::RunShowcase);
        return replay;
    }

    // Seeks to each frame in turn, in a shuffled order (backwards and forwards), with a study
    // view on from the start; `look` sees the display paused on each.
    void VisitFrames(std::set<std::uint64_t> const& frames, std::function<void(SeekableDisplay&)> look, PlayerAction view = PlayerAction::ToggleInspector)
    {
        std::vector<std::uint64_t> order(frames.begin(), frames.end());
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        PlayerSettings settings;
        settings.paused = true;
        settings.start_frame = order.front();
        VirtualPlayerOutput output;
        SeekableDisplay display(output, settings);
        std::size_t next = 0;
        bool turned_on = false;
        output.on_idle([&]() -> std::optional<PlayerCommand> {
            if (!turned_on) {
                turned_on = true;
                return PlayerCommand { view };
            }
            EXPECT_EQ(display.position().frame, order[next]) << "turning the inspector on moved the run";
            look(display);
            if (++next == order.size())
                return std::nullopt;
            return PlayerCommand { PlayerAction::SeekFrame, order[next] };
        });
        InstallDisplay(display);
        display.run(showcase::RunShowcase);
        EXPECT_EQ(next, order.size());
    }

    std::filesystem::path previous_folder;
    std::size_t first_box_row = 0;
};

// With each kernel of the pixel history the processor runs, the widest last (the one in use).
class StudyViewsKernels : public StudyViewsTest, public ::testing::WithParamInterface<Kernel> {
protected:
    void SetUp() override
    {
        StudyViewsTest::SetUp();
        history_p::UseKernel(GetParam());
    }
    void TearDown() override
    {
        history_p::UseKernel(history_p::Kernels().widest());
        StudyViewsTest::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(EveryKernel, StudyViewsKernels, ::testing::ValuesIn(history_p::Kernels().available().begin(), history_p::Kernels().available().end()),
    [](auto const& test) { return std::string(KernelName(test.param)); });

TEST_P(StudyViewsKernels, TheInspectorAgreesWithAPlainReplayAtRandomPixelsAndFrames)
{
    std::vector<Sample> samples;
    std::set<std::uint64_t> frames;
    auto const replay = Replay(samples, frames);
    // The fixture means what it says: some of the box's top row is the box's, shown after it.
    bool box_row = false;
    for (std::size_t i = first_box_row; i < samples.size(); ++i)
        box_row |= replay->answers.at(i).changed_by == "BoxGrow" && replay->answers.at(i).changed_frame == samples[i].frame;
    EXPECT_TRUE(box_row);

    std::size_t checked = 0, by_transition = 0;
    VisitFrames(frames, [&](SeekableDisplay& display) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].frame != display.position().frame)
                continue;
            auto const& want = replay->answers.at(i);
            auto const got = display.inspect(samples[i].x, samples[i].y);
            ASSERT_TRUE(got);
            std::string const where = "pixel (" + std::to_string(samples[i].x) + ", " + std::to_string(samples[i].y) + ") at frame " + std::to_string(samples[i].frame);
            EXPECT_EQ(got->index, want.index) << where;
            EXPECT_EQ(got->vga6, want.vga6) << where;
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_EQ(got->rgb8[c], WidenVga6(want.vga6[c])) << where;
            ASSERT_TRUE(got->history_known) << where;
            EXPECT_EQ(got->changed_frame, want.changed_frame) << where;
            EXPECT_EQ(got->changed_by ? got->changed_by->name : "", want.changed_by) << where;
            if (got->changed_by) {
                EXPECT_EQ(got->changed_by->kind, want.kind) << where;
            }
            ++checked;
            by_transition += want.kind == MarkerKind::Transition && !want.changed_by.empty();
        }
        EXPECT_FALSE(display.inspect(kWidth, 0));
        EXPECT_FALSE(display.inspect(0, -1));
    });
    EXPECT_EQ(checked, samples.size());
    EXPECT_GT(by_transition, 0u);
}

TEST_F(StudyViewsTest, WhatAFrameChangedIsTheDifferenceOfItAndTheFrameBefore)
{
    std::vector<Sample> samples;
    std::set<std::uint64_t> frames;
    auto const replay = Replay(samples, frames);
    // The finale's recolouring of entry 0: pixels change colour with their index unchanged.
    frames.insert(4465);
    std::size_t with_colors = 0;
    std::size_t by_table = 0;
    VisitFrames(frames, [&](SeekableDisplay& display) {
        std::uint64_t const frame = display.position().frame;
        auto const& [screen, colors] = replay->whole.at(frame);
        static ScreenBuffer const black {};
        static ColorTable const unset {};
        auto const& before = frame > 0 ? replay->whole.at(frame - 1) : std::pair { black, unset };
        auto const changes = display.changes_on_view();
        ASSERT_TRUE(changes);
        // A pixel changed where the colour it shows did: another index, or its entry recoloured.
        auto rgb = [](ColorTable const& table, std::uint8_t index) { return std::array { table[index * 3u], table[index * 3u + 1], table[index * 3u + 2] }; };
        ChangedPixels counts;
        for (std::size_t i = 0; i < kPictureBytes; ++i) {
            bool const differs = rgb(before.second, before.first[i]) != rgb(colors, screen[i]);
            counts.count += differs;
            counts.by_index += differs && before.first[i] != screen[i];
            counts.by_table += differs && before.first[i] == screen[i];
            ASSERT_EQ(changes->pixels[i], differs) << "pixel " << i << " of frame " << frame;
        }
        EXPECT_EQ(changes->counts, counts) << "frame " << frame;
        for (std::size_t entry = 0; entry < 256; ++entry) {
            bool const differs = !std::equal(&colors[entry * 3], &colors[entry * 3 + 3], &before.second[entry * 3]);
            EXPECT_EQ(changes->colors.test(entry), differs) << "entry " << entry << " of frame " << frame;
        }
        with_colors += frame > 0 && changes->colors.any();
        by_table += counts.by_table > 0;
        // The bar says how many, and why.
        EXPECT_EQ(display.view().changed_pixels, counts.count) << "frame " << frame;
        EXPECT_EQ(display.view().changed_by_index, counts.by_index) << "frame " << frame;
        EXPECT_EQ(display.view().changed_by_table, counts.by_table) << "frame " << frame;
        std::string const status = MakeBarModel(display.view(), GoToField {}, "", 1).status;
        std::string const why = counts.by_index && counts.by_table ? " (index and colour table)"
            : counts.by_index                                       ? " (index)"
            : counts.by_table                                       ? " (colour table)"
                                                                    : "";
        EXPECT_TRUE(status.ends_with(" pixels changed" + why) || status.ends_with(" pixel changed" + why)) << status;
    }, PlayerAction::ToggleChanges);
    EXPECT_GT(with_colors, 0u);
    EXPECT_GT(by_table, 0u) << "no frame sampled recolours pixels through the colour table alone";
}

// Outside a run that can play again, the history starts where the view was turned on, and
// says it knows nothing of the run before.
TEST(StudyViews, OnlyAHistoryFromTheStartIsAnswered)
{
    VirtualPlayerOutput output;
    SeekableDisplay display(output);
    InstallDisplay(display);
    display.set_mode_13h();
    display.wait(1000);
    display.command({ PlayerAction::ToggleInspector });
    display.wait(1000);
    EXPECT_TRUE(display.view().inspector);
    auto const answer = display.inspect(0, 0);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->history_known);
    EXPECT_FALSE(display.changes_on_view());
    static HeadlessDisplay idle;
    InstallDisplay(idle);
}

}
}
