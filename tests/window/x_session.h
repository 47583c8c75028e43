// Test support for real windows: a private Xvfb server, and what a test does to the windows
// on it (find by title, capture, resize, close), through Xlib.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestova::testing {

// A captured window: 8-bit red, green, blue per pixel, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const
    {
        auto const* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
        return std::uint32_t { p[0] } << 16 | std::uint32_t { p[1] } << 8 | p[2];
    }
};

// Writes a binary PPM, for a look at a picture that did not match.
void WritePpm(std::string const& path, RgbImage const& image);

class XSession {
public:
    // Starts `Xvfb -screen 0 1280x1024x24` on a free display and connects to it; nullptr with
    // `error` set when that is not possible (no Xvfb, or it does not come up).
    static std::unique_ptr<XSession> Start(std::string& error);
    ~XSession();

    // The DISPLAY value for programs started on this server, such as ":3".
    std::string const& name() const { return m_name; }

    // The top-level window on view whose title starts with `title_start`, or 0.
    unsigned long find_window(std::string const& title_start) const;
    // Whether a window manager has announced itself on the server (_NET_SUPPORTING_WM_CHECK).
    bool window_manager_running() const;
    // The window's title, UTF-8.
    std::string title(unsigned long window) const;
    // Key presses as xdotool names them ("space", "shift+Right"), sent to the window; false
    // when xdotool is missing or fails.
    bool send_keys(unsigned long window, std::string const& keys) const;
    RgbImage capture(unsigned long window) const;
    void resize(unsigned long window, int width, int height) const;
    // What a desktop sends when the user closes the window.
    void request_close(unsigned long window) const;
    // What another program may do to the window: destroy it, or end its owner's connection to
    // the server (as xkill does).
    void destroy(unsigned long window) const;
    void kill_client(unsigned long window) const;

private:
    XSession() = default;

    int m_server_pid = -1;
    std::string m_name;
    void* m_display = nullptr;
};

}
