// A bare X server (Xvfb) runs no window manager, so none of the window
// manager's atoms exist yet; JUCE only looks them up, and would hand an atom
// of 0 to the server, which ends the process. The host test program makes
// them as a window manager would have, before anything in it starts (JUCE in
// the program and in each plug-in reads them once, when it starts). Kept
// apart from JUCE's headers, which Xlib's macros would clash with.
#include <X11/Xlib.h>

namespace
{
// The connection stays open: a bare server resets, and forgets its atoms,
// when its last client leaves.
    Display* display = nullptr;

    void internWindowManagerAtoms()
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        const char* const names[] = {
        // clang-format off
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS",
        // clang-format on
        };

        for (const char* name : names)
            XInternAtom (display, name, False);

        XSync (display, False);
    }

// Before main.
    const bool atomsMade = (internWindowManagerAtoms(), true);
}
