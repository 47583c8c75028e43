// Test support: a fixture with its own Xvfb server, and waits on what a window shows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "picture_check.h"
#include "x_session.h"

namespace kestova::testing {

// The frame number in a title ("... · frame 79 · paused"), or -1.
inline long FrameOf(std::string const& title)
{
    std::smatch match;
    static std::regex const pattern("frame ([0-9]+)");
    return std::regex_search(title, match, pattern) ? std::stol(match[1]) : -1;
}

// How long a program may take to show what a test waits for (a window, a picture, a title, an
// end): long, since tests run on loaded machines; a test that passes waits only as long as the
// program needs.
inline constexpr std::chrono::milliseconds kDeadline { 30'000 };

// Extra environment for the showcase: titles in ASCII, or in the locale the tests run in.
inline std::vector<std::string> const kAsciiTitles { "LC_ALL=C" };
inline std::vector<std::string> const kTestsLocale {};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        x = XSession::Start(error);
        if (!x)
            GTEST_SKIP() << "no X server for window tests: " << error;
    }

    // A program on this test's X server. Leak checking is left to the in-process tests: the
    // video libraries keep allocations to the end on purpose.
    std::unique_ptr<ChildProcess> Launch(std::string const& program, std::string const& folder) const
    {
        return std::make_unique<ChildProcess>(std::vector<std::string> { program }, folder, Environment());
    }

    // The showcase on this test's X server, in the data folder, with `extra` in its environment.
    std::unique_ptr<ChildProcess> Showcase(std::vector<std::string> arguments, std::vector<std::string> const& extra = kAsciiTitles) const
    {
        arguments.insert(arguments.begin(), KESTOVA_SHOWCASE_EXE);
        auto environment = Environment();
        environment.insert(environment.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(arguments, KESTOVA_DATA_DIR, environment);
    }

    // Whether xdotool, on this test's X server, did as `arguments` say.
    bool Xdotool(std::string const& arguments) const
    {
        return std::system(("DISPLAY=" + x->name() + " xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
    }

    // The window with this title once it is on view, or 0 after `timeout`.
    unsigned long AwaitWindow(std::string const& title, std::chrono::milliseconds timeout) const
    {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto const window = x->find_window(title))
                return window;
            if (std::chrono::steady_clock::now() >= deadline)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The window with this title as it is now (a program may replace its window).
    RgbImage Capture(std::string const& title) const
    {
        auto const window = x->find_window(title);
        return window ? x->capture(window) : RgbImage {};
    }

    // Empty once `check` finds nothing wrong with the window's capture within `timeout`; else
    // the last mismatch, with the capture written next to the test (as `name`.ppm) for a look.
    template <typename Check>
    std::string AwaitCapture(std::string const& title, Check check, std::chrono::milliseconds timeout, std::string const& name) const
    {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto const shot = Capture(title);
            std::string mismatch = check(shot);
            if (mismatch.empty())
                return mismatch;
            if (std::chrono::steady_clock::now() >= deadline) {
                std::string const path = ::testing::TempDir() + name + ".ppm";
                WritePpm(path, shot);
                return mismatch + "; capture in " + path;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // AwaitCapture of the picture, scaled.
    std::string AwaitPicture(std::string const& title, platform::ScreenBuffer const& screen, platform::ColorTable const& colors,
        std::chrono::milliseconds timeout, std::string const& name) const
    {
        return AwaitCapture(title, [&](RgbImage const& shot) { return CheckScaledPicture(shot, screen, colors); }, timeout, name);
    }

    // The window's title once `done` holds for it, within `timeout`; else the last one seen.
    template <typename Done>
    std::string AwaitTitleWhere(unsigned long window, Done done, std::chrono::milliseconds timeout) const
    {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            std::string const title = x->title(window);
            if (done(title) || std::chrono::steady_clock::now() >= deadline)
                return title;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The title once it contains `part` within `timeout`, else the last one seen.
    std::string AwaitTitle(unsigned long window, std::string const& part, std::chrono::milliseconds timeout) const
    {
        return AwaitTitleWhere(window, [&](std::string const& title) { return title.find(part) != std::string::npos; }, timeout);
    }

    // The frame number in the title once it is `frame`, within `timeout`; else the last seen.
    long AwaitFrame(unsigned long window, long frame, std::chrono::milliseconds timeout) const
    {
        return FrameOf(AwaitTitleWhere(window, [&](std::string const& title) { return FrameOf(title) == frame; }, timeout));
    }

    std::unique_ptr<XSession> x;

private:
    // What a program needs in its environment to open its window on this test's X server.
    // Leak checking is left to the in-process tests (see Launch).
    std::vector<std::string> Environment() const { return { "DISPLAY=" + x->name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0" }; }
};

// A window test that types and clicks with xdotool; skipped where it is not installed.
class XdotoolWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is not installed";
    }
};

}
