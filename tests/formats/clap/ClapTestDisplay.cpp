/*
 * Gives the tests their own X connection to the display the plug-in draws on. The constructor
 * installs an X error handler that counts errors instead of ending the process, and creates the
 * window-manager atoms up front. Tests then use it to create and destroy parent windows, and to
 * read back a window's children, visibility, size and painted pixels. Each method that changes or
 * reads server state calls XSync, so the server has handled this connection's earlier requests
 * before the method returns or reads.
 */
#include "tests/formats/clap/ClapTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Shared by every ClapTestDisplay and by the process-wide handler below; the constructor resets
// it, so errors() counts from the most recent connection opened.
int errorCount = 0;

int countError (Display*, XErrorEvent*)
{
    ++errorCount;
    // The count is the only record of an error; the process goes on running.
    return 0;
}

const char* const atomsJuceExpects[] = { "WM_PROTOCOLS",
                                         "WM_TAKE_FOCUS",
                                         "WM_DELETE_WINDOW",
                                         "_NET_WM_PING",
                                         "WM_CHANGE_STATE",
                                         "WM_STATE",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_WINDOW_TYPE_NORMAL",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_FRAME_EXTENTS" };
} // namespace

ClapTestDisplay::ClapTestDisplay()
{
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    // Xlib error handlers are process-wide, so this also catches errors from the plug-in's own
    // connections. The handler is installed before the count is reset and before the atoms are
    // created, so any error from creating them is counted.
    XSetErrorHandler (countError);
    errorCount = 0;

    // Passing False for only_if_exists makes the server create each atom that is missing, rather
    // than answering None.
    for (const auto* name : atomsJuceExpects)
        XInternAtom (display, name, False);

    // Waits until the server has created the atoms, so they exist before any editor is opened.
    XSync (display, False);
}

ClapTestDisplay::~ClapTestDisplay()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

unsigned long ClapTestDisplay::createParent (unsigned int width, unsigned int height)
{
    const auto screen = DefaultScreen (display);
    // Black background and border (border width 0), so hasPaintedPixels stays false until
    // something draws into the window.
    const auto window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, width, height, 0, BlackPixel (display, screen), BlackPixel (display, screen));
    // A bare server has no window manager to hold the map back, so after the sync the window is
    // mapped.
    XMapWindow (display, window);
    XSync (display, False);
    return window;
}

void ClapTestDisplay::destroyWindow (unsigned long window)
{
    XDestroyWindow (display, window);
    XSync (display, False);
}

std::vector<unsigned long> ClapTestDisplay::childrenOf (unsigned long window)
{
    // Flushes this connection's pending requests first, so windows created or destroyed through it
    // are reflected in the tree.
    XSync (display, False);

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> result;

    // XQueryTree returns 0 for a window that is gone or invalid; the result then stays empty.
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        // children may be null when count is 0; assigning an empty range is then harmless.
        result.assign (children, children + count);

        if (children != nullptr)
            XFree (children);
    }

    return result;
}

bool ClapTestDisplay::isViewable (unsigned long window)
{
    XWindowAttributes attributes {};
    // IsViewable needs the window and all its ancestors to be mapped, not just the window itself.
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::pair<unsigned int, unsigned int> ClapTestDisplay::sizeOf (unsigned long window)
{
    XWindowAttributes attributes {};

    // A failed query (for example a window that is gone) gives {0, 0}.
    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return {};

    return { static_cast<unsigned int> (attributes.width), static_cast<unsigned int> (attributes.height) };
}

bool ClapTestDisplay::hasPaintedPixels (unsigned long window)
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;

    // Reads the whole window from the origin, all planes, in ZPixmap layout, so XGetPixel gives
    // one value per pixel.
    auto* image = XGetImage (display, window, 0, 0, static_cast<unsigned int> (attributes.width), static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap);

    if (image == nullptr)
        return false;

    auto painted = false;
    // Samples every fourth pixel in each direction and stops at the first hit. A 400×300 window
    // gives 100×75 = 7500 samples, so a painted area smaller than the 4-pixel grid can be missed.
    for (int y = 0; y < attributes.height && ! painted; y += 4)
        for (int x = 0; x < attributes.width && ! painted; x += 4)
            painted = (XGetPixel (image, x, y) & 0xffffff) != 0;

    // The image is freed on both outcomes once sampling has ended.
    XDestroyImage (image);
    return painted;
}

int ClapTestDisplay::errors() const noexcept
{
    // Reads the shared counter, so it includes errors from every connection in the process since
    // the last reset.
    return errorCount;
}
