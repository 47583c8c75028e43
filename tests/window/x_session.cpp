/*
 * Runs an Xvfb process for one test and acts on its windows through a single Xlib connection.
 * Start forks the server, reads from a pipe the display number it picked, and only then connects.
 * That number becomes the name that xdotool and the programs under test get as DISPLAY. The window
 * ids that find_window returns are what the other calls take, and an id may go stale at any
 * moment, so a failed look at a window yields an empty result. The destructor closes the
 * connection first and then stops the server.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kestova::testing {

namespace {

// A window that goes away while a test looks at it gives an X error; the test sees the empty
// result instead of the process being ended by Xlib's default handler.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

::Display* Dpy(void* display) { return static_cast<::Display*>(display); }

// Counts the zero bits below the lowest set bit: 0xFF0000 gives 16, 0xFF gives 0. The test for a
// zero mask keeps the loop from running forever on it.
int MaskShift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}

void WritePpm(std::string const& path, RgbImage const& image)
{
    // Binary mode keeps the pixel bytes as they are; P6 wants them raw after the header, in the
    // same order as RgbImage holds them.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    out.write(reinterpret_cast<char const*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
}

std::unique_ptr<XSession> XSession::Start(std::string& error)
{
    int ready[2];
    // Close-on-exec keeps both ends out of programs started later; the child lifts it for the one
    // end that Xvfb needs.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return nullptr;
    }
    std::string const fd_text = std::to_string(ready[1]);
    pid_t const pid = fork();
    if (pid == 0) {
        fcntl(ready[1], F_SETFD, 0); // the server keeps this end: it writes its display number there
        int const null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
            static_cast<char*>(nullptr));
        // Reached only when Xvfb could not be run. _exit skips the exit handlers and stdio buffers
        // copied from the parent, which would otherwise run and be written twice.
        _exit(127);
    }
    // The parent must drop its copy of the write end: then a server that dies ends the read at
    // once, instead of leaving the poll to wait out its time.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        error = "fork failed";
        return nullptr;
    }

    // From here on the session owns the child, so each early return below also stops and reaps it
    // through the destructor.
    std::unique_ptr<XSession> session(new XSession());
    session->m_server_pid = pid;
    std::string number;
    pollfd wait_ready { ready[0], POLLIN, 0 };
    // The 10 seconds apply to each byte waited for, not to the whole number. The server ends its
    // number with a newline, so "3\n" gives the name ":3".
    while (poll(&wait_ready, 1, 10000) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    // Covers a timeout as well as a pipe closed without a number, as when the exec failed.
    if (number.empty()) {
        error = "Xvfb did not start (is it installed?)";
        return nullptr;
    }
    session->m_name = ":" + number;
    // The handler holds for the whole process, so it also covers other Xlib connections in it.
    XSetErrorHandler(IgnoreXError);
    session->m_display = XOpenDisplay(session->m_name.c_str());
    if (!session->m_display) {
        error = "cannot connect to Xvfb on " + session->m_name;
        return nullptr;
    }
    return session;
}

XSession::~XSession()
{
    if (m_display)
        XCloseDisplay(Dpy(m_display));
    // The test matters: the pid is -1 until Start sets it, and kill with -1 signals every process
    // it may. Waiting afterwards leaves no zombie behind.
    if (m_server_pid > 0) {
        kill(m_server_pid, SIGTERM);
        waitpid(m_server_pid, nullptr, 0);
    }
}

std::string XSession::title(unsigned long window) const
{
    auto* display = Dpy(m_display);
    std::string text;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 16384 bytes of the title are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096, False,
            XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &left, &data) == Success && data) {
        text.assign(reinterpret_cast<char const*>(data), items);
        XFree(data);
        return text;
    }
    // Programs that set only the older WM_NAME are still found by their title.
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        text = name;
        XFree(name);
    }
    return text;
}

unsigned long XSession::find_window(std::string const& title_start) const
{
    auto* display = Dpy(m_display);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    // Looks at direct children of the root only, in stacking order from the bottom, so the lowest
    // of several matches is returned.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && title(children[i]).starts_with(title_start))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

bool XSession::window_manager_running() const
{
    auto* display = Dpy(m_display);
    // With True the atom is not created: if no client has ever named it, no window manager can
    // have set the property.
    Atom const check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, with no items, so both conditions are needed.
    bool const found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type, &format, &items, &after, &data)
            == Success
        && items > 0;
    if (data)
        XFree(data);
    return found;
}

bool XSession::send_keys(unsigned long window, std::string const& keys) const
{
    std::string const command = "DISPLAY=" + m_name + " xdotool key --window " + std::to_string(window) + " " + keys + " > /dev/null 2>&1";
    // Waits for xdotool to end; when it is missing, the shell's nonzero status gives false.
    return std::system(command.c_str()) == 0;
}

RgbImage XSession::capture(unsigned long window) const
{
    auto* display = Dpy(m_display);
    RgbImage image;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return image;
    // Gives null, and so an empty image, when the window is not viewable or has shrunk since its
    // size was read.
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    int const red_shift = MaskShift(shot->red_mask), green_shift = MaskShift(shot->green_mask), blue_shift = MaskShift(shot->blue_mask);
    std::size_t i = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // With masks 0xFF0000, 0xFF00 and 0xFF, pixel 0x123456 is stored as 0x12, 0x34, 0x56.
            unsigned long const pixel = XGetPixel(shot, x, y);
            image.rgb[i++] = static_cast<std::uint8_t>((pixel & shot->red_mask) >> red_shift);
            image.rgb[i++] = static_cast<std::uint8_t>((pixel & shot->green_mask) >> green_shift);
            image.rgb[i++] = static_cast<std::uint8_t>((pixel & shot->blue_mask) >> blue_shift);
        }
    }
    XDestroyImage(shot);
    return image;
}

void XSession::resize(unsigned long window, int width, int height) const
{
    XResizeWindow(Dpy(m_display), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Waits until the server has handled the request; the program may still redraw later.
    XSync(Dpy(m_display), False);
}

void XSession::request_close(unsigned long window) const
{
    auto* display = Dpy(m_display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window, which decides for
    // itself whether to close.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void XSession::destroy(unsigned long window) const
{
    XDestroyWindow(Dpy(m_display), window);
    XSync(Dpy(m_display), False);
}

void XSession::kill_client(unsigned long window) const
{
    XKillClient(Dpy(m_display), window);
    XSync(Dpy(m_display), False);
}

}
