#pragma once

#include <utility>
#include <vector>

/** The test host's own connection to the X display, for the windows a host
    gives an editor and for looking at what the plug-in put into them.

    It records X errors instead of letting Xlib end the process, for every
    connection in the process (the plug-in's included): a test can then
    check that there were none. A bare Xvfb has no window manager, so the
    atoms that JUCE looks up without creating them are created here first.
*/
class ClapTestDisplay
{
public:
    ClapTestDisplay();
    ~ClapTestDisplay();

    /** False without a display (no DISPLAY, or no server there). */
    bool isOpen() const noexcept { return display != nullptr; }

    /** A mapped top-level window, as a host's plug-in frame. */
    unsigned long createParent (unsigned int width, unsigned int height);
    void destroyWindow (unsigned long window);

    std::vector<unsigned long> childrenOf (unsigned long window);
    bool isViewable (unsigned long window);

    /** Width and height in pixels; zeros for a window that is gone. */
    std::pair<unsigned int, unsigned int> sizeOf (unsigned long window);

    /** True when the window holds a pixel that is not black. */
    bool hasPaintedPixels (unsigned long window);

    /** X errors seen in the process since this connection opened. */
    int errors() const noexcept;

private:
    struct _XDisplay* display = nullptr;
};
