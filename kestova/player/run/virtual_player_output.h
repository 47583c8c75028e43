// A PlayerOutput without a screen, on a virtual clock: a wait moves the clock to its deadline
// at once. Commands are scheduled at moments of that clock, or asked for when the run is paused
// with none left (a paused run that gets none is told to quit). For tests, benchmarks and
// recordings of a controlled run.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <deque>
#include <functional>
#include <map>

#include "kestova/player/run/player_output.h"

namespace kestova::player {

class VirtualPlayerOutput final : public PlayerOutput {
public:
    using Presented = std::function<void(Display const&)>;
    using Idle = std::function<std::optional<PlayerCommand>()>;

    void on_present(Presented presented) { m_presented = std::move(presented); }
    void on_idle(Idle idle) { m_idle = std::move(idle); }
    // Available once the clock has moved `after` past its start (at once for 0).
    void schedule(Clock::duration after, PlayerCommand command) { m_scheduled.emplace(Clock::time_point {} + after, command); }

    Clock::time_point now() override { return m_now; }
    void present(Display const& display) override;
    void wait_until(Clock::time_point deadline, bool precise) override;
    std::optional<PlayerCommand> next_command() override;
    void show_title(std::string const& title) override { m_title = title; }
    void finish() override { m_finished = true; }

    std::string const& title() const { return m_title; }
    bool finished() const { return m_finished; }
    std::uint64_t presented() const { return m_presented_count; }

private:
    void release_due();

    Clock::time_point m_now {};
    std::multimap<Clock::time_point, PlayerCommand> m_scheduled;
    std::deque<PlayerCommand> m_due;
    Presented m_presented;
    Idle m_idle;
    std::string m_title;
    bool m_finished = false;
    std::uint64_t m_presented_count = 0;
};

}
