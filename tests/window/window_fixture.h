// Test support: a fixture with its own Xvfb server, and waits on what a window shows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "picture_check.h"
#include "x_session.h"

namespace kestova::testing {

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
        return std::make_unique<ChildProcess>(std::vector<std::string> { program }, folder,
            std::vector<std::string> { "DISPLAY=" + x->name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0" });
    }

    // The showcase on this test's X server, in the data folder, its titles in ASCII.
    std::unique_ptr<ChildProcess> Showcase(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), KESTOVA_SHOWCASE_EXE);
        return std::make_unique<ChildProcess>(arguments, KESTOVA_DATA_DIR,
            std::vector<std::string> { "DISPLAY=" + x->name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0", "LC_ALL=C" });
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

    // Empty once the window shows the picture within `timeout`; else the last mismatch, with
    // the capture written next to the test for a look.
    std::string AwaitPicture(std::string const& title, platform::ScreenBuffer const& screen, platform::ColorTable const& colors,
        std::chrono::milliseconds timeout, std::string const& name) const
    {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto const shot = Capture(title);
            std::string mismatch = CheckScaledPicture(shot, screen, colors);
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

    std::unique_ptr<XSession> x;
};

}
