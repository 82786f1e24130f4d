// The real-window checks' eyes and one hand on the X display: reads the screen
// the way a person looks at it (pixels, never the program's own state), lists
// a process's windows, and asks a window to close as a window manager's close
// button does. Each call reads the screen afresh.
//
//   locate [X Y W H]              the editor's top-left corner on the screen
//                                 (found by its menu button), searched in the
//                                 rectangle or the whole screen: "X Y"
//   pixel X Y                     the colour there: "RRGGBB"
//   share X Y W H RRGGBB [TOL]    per cent of the rectangle's pixels within TOL
//                                 (default 8) of the colour in every channel
//   digest X Y W H                a hash of the rectangle's pixels
//   grab FILE [X Y W H]           the screen, or the rectangle, as a PNG file
//   windows PID                   the mapped top-level windows of the process
//                                 (inside a window manager's frames too), at
//                                 their places on the screen: "ID X Y W H",
//                                 and "menu" for a popup
//   expose PID                    has every window of the process paint all
//                                 of itself again, as when a window that
//                                 covered it goes
//   wm                            the running window manager's name
//   close ID                      sends the window WM_DELETE_WINDOW
//
// Exit status 0 on success, 1 when what was asked for is not there, 2 for a
// usage error or no display.
#include <juce_graphics/juce_graphics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
    struct Area
    {
        int x = 0, y = 0, w = 0, h = 0;
    };

    struct XScreen
    {
        Display* display = nullptr;
        Window root = 0;
        int width = 0, height = 0;
    };

    // A copy of part of the screen, RGB per pixel.
    struct Shot
    {
        Area area;
        std::vector<juce::uint32> pixels;

        juce::uint32 at (int x, int y) const { return pixels[(size_t) ((y - area.y) * area.w + (x - area.x))]; }
    };

    int usage()
    {
        std::fprintf (stderr, "usage: tessaline_gui_probe locate|pixel|share|digest|grab|windows|expose|wm|close ...\n");
        return 2;
    }

    int toInt (const char* text)
    {
        return (int) std::strtol (text, nullptr, 0);
    }

    Area clipped (Area a, const XScreen& s)
    {
        const int x0 = std::max (a.x, 0), y0 = std::max (a.y, 0);
        const int x1 = std::min (a.x + a.w, s.width), y1 = std::min (a.y + a.h, s.height);
        return { x0, y0, std::max (0, x1 - x0), std::max (0, y1 - y0) };
    }

    std::optional<Shot> take (const XScreen& s, Area a)
    {
        a = clipped (a, s);

        if (a.w <= 0 || a.h <= 0)
            return std::nullopt;

        XImage* image = XGetImage (s.display, s.root, a.x, a.y, (unsigned) a.w, (unsigned) a.h, AllPlanes, ZPixmap);

        if (image == nullptr)
            return std::nullopt;

        // A channel of any width and place in the visual, scaled to eight bits.
        const auto channel = [] (unsigned long value, unsigned long mask) -> juce::uint32 {
            if (mask == 0)
                return 0;
            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;
            const unsigned long top = mask >> shift;
            return (juce::uint32) (((value & mask) >> shift) * 255 / top);
        };

        Shot shot { a, {} };
        shot.pixels.resize ((size_t) a.w * (size_t) a.h);

        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
            {
                const auto v = XGetPixel (image, x, y);
                shot.pixels[(size_t) (y * a.w + x)] = (channel (v, image->red_mask) << 16)
                                                      | (channel (v, image->green_mask) << 8)
                                                      | channel (v, image->blue_mask);
            }

        XDestroyImage (image);
        return shot;
    }

    Area areaFrom (char** argv, int first, int argc, const XScreen& s)
    {
        if (argc >= first + 4)
            return { toInt (argv[first]), toInt (argv[first + 1]), toInt (argv[first + 2]), toInt (argv[first + 3]) };
        return { 0, 0, s.width, s.height };
    }

    bool near (juce::uint32 a, juce::uint32 b, int tolerance)
    {
        for (int shift : { 0, 8, 16 })
            if (std::abs ((int) ((a >> shift) & 0xFF) - (int) ((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }

    // The menu button at the editor's top-left draws three grey bars, 20 by
    // 3 pixels, 6 pixels apart, at (8, 8), on the top bar's black. A page
    // that shades the whole editor (the about box, the set-up page, the
    // transfer overlay) darkens them alike, so any one grey will do.
    int locate (const XScreen& s, Area a)
    {
        const auto shot = take (s, a);

        if (! shot)
            return 1;

        constexpr juce::uint32 black = 0x000000;
        const auto& r = shot->area;

        const auto isGrey = [] (juce::uint32 c) {
            const int red = (int) (c >> 16), green = (int) ((c >> 8) & 0xFF), blue = (int) (c & 0xFF);
            return red >= 0x20 && std::abs (red - green) <= 2 && std::abs (red - blue) <= 2;
        };

        for (int y = r.y + 8; y + 16 < r.y + r.h; ++y)
            for (int x = r.x + 8; x + 21 < r.x + r.w; ++x)
            {
                const auto bar = shot->at (x, y);

                if (! isGrey (bar))
                    continue;

                const auto is = [&] (int dx, int dy, juce::uint32 c) { return near (shot->at (x + dx, y + dy), c, 4); };

                bool match = is (-1, 0, black) && is (0, -1, black) && is (20, 0, black) && is (0, 3, black);

                for (int barY : { 0, 6, 12 })
                    for (int dy = 0; dy < 3 && match; ++dy)
                        for (int dx = 0; dx < 20 && match; ++dx)
                            match = is (dx, barY + dy, bar);

                if (match)
                {
                    std::printf ("%d %d\n", x - 8, y - 8);
                    return 0;
                }
            }

        return 1;
    }

    int pixel (const XScreen& s, int x, int y)
    {
        const auto shot = take (s, { x, y, 1, 1 });

        if (! shot)
            return 1;

        std::printf ("%06X\n", (unsigned) shot->pixels[0]);
        return 0;
    }

    int share (const XScreen& s, Area a, juce::uint32 colour, int tolerance)
    {
        const auto shot = take (s, a);

        if (! shot)
            return 1;

        size_t matching = 0;
        for (auto p : shot->pixels)
            if (near (p, colour, tolerance))
                ++matching;

        std::printf ("%d\n", (int) (matching * 100 / shot->pixels.size()));
        return 0;
    }

    int digest (const XScreen& s, Area a)
    {
        const auto shot = take (s, a);

        if (! shot)
            return 1;

        // FNV-1a over the pixels.
        juce::uint64 h = 1469598103934665603ull;
        for (auto p : shot->pixels)
            for (int shift : { 0, 8, 16 })
                h = (h ^ ((p >> shift) & 0xFF)) * 1099511628211ull;

        std::printf ("%016llx\n", (unsigned long long) h);
        return 0;
    }

    int grab (const XScreen& s, const char* path, Area a)
    {
        const auto shot = take (s, a);

        if (! shot)
            return 1;

        juce::Image image (juce::Image::RGB, shot->area.w, shot->area.h, false);
        {
            juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < shot->area.h; ++y)
                for (int x = 0; x < shot->area.w; ++x)
                    data.setPixelColour (x, y, juce::Colour (0xFF000000 | shot->pixels[(size_t) (y * shot->area.w + x)]));
        }

        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return 1;

        return 0;
    }

    long pidOf (const XScreen& s, Window w)
    {
        const Atom pidAtom = XInternAtom (s.display, "_NET_WM_PID", True);

        if (pidAtom == None)
            return -1;

        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;

        if (XGetWindowProperty (s.display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
            && data != nullptr)
        {
            if (format == 32 && count == 1)
                pid = (long) *reinterpret_cast<unsigned long*> (data);
            XFree (data);
        }

        return pid;
    }

    std::vector<Window> childrenOf (const XScreen& s, Window w)
    {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;

        if (XQueryTree (s.display, w, &rootReturn, &parent, &children, &count) != 0 && children != nullptr)
        {
            result.assign (children, children + count);
            XFree (children);
        }

        return result;
    }

    bool viewable (const XScreen& s, Window w, XWindowAttributes& attributes)
    {
        return XGetWindowAttributes (s.display, w, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    // The process's top-level windows, bottom first: on a bare server the
    // root's children, under a window manager the client windows inside the
    // frames it made (a few levels down), while popups stay the root's.
    std::vector<Window> windowsOf (const XScreen& s, long pid)
    {
        std::vector<Window> found;

        const std::function<void (Window, int)> search = [&] (Window w, int depth) {
            XWindowAttributes attributes;

            if (! viewable (s, w, attributes))
                return;

            if (pidOf (s, w) == pid)
            {
                found.push_back (w);
                return;
            }

            if (depth < 3)
                for (auto child : childrenOf (s, w))
                    search (child, depth + 1);
        };

        for (auto w : childrenOf (s, s.root))
            search (w, 0);

        return found;
    }

    int windows (const XScreen& s, long pid)
    {
        for (auto w : windowsOf (s, pid))
        {
            XWindowAttributes attributes;
            Window child = 0;
            int x = 0, y = 0;

            if (! viewable (s, w, attributes)
                || ! XTranslateCoordinates (s.display, w, s.root, 0, 0, &x, &y, &child))
                continue;

            std::printf ("%lu %d %d %d %d%s\n", (unsigned long) w, x, y, attributes.width, attributes.height,
                         attributes.override_redirect ? " menu" : "");
        }

        return 0;
    }

    // Asks each window of the process, and every window inside it, to paint
    // all of itself again, as the server does for a window that another one
    // stopped covering. Nothing on the screen changes until they paint.
    int expose (const XScreen& s, long pid)
    {
        const std::function<void (Window)> exposeAll = [&] (Window w) {
            XWindowAttributes attributes;

            if (! viewable (s, w, attributes) || attributes.c_class != InputOutput)
                return;

            XClearArea (s.display, w, 0, 0, 0, 0, True);

            for (auto child : childrenOf (s, w))
                exposeAll (child);
        };

        for (auto w : windowsOf (s, pid))
            exposeAll (w);

        XSync (s.display, False);
        return 0;
    }

    // The name of the running window manager, from the window that the
    // EWMH check property of the root names.
    int windowManager (const XScreen& s)
    {
        const auto windowProperty = [&] (Window w, const char* name) -> Window {
            const Atom atom = XInternAtom (s.display, name, True);
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            Window result = 0;

            if (atom != None
                && XGetWindowProperty (s.display, w, atom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
                       == Success
                && data != nullptr)
            {
                if (format == 32 && count == 1)
                    result = (Window) * reinterpret_cast<unsigned long*> (data);
                XFree (data);
            }

            return result;
        };

        const Window check = windowProperty (s.root, "_NET_SUPPORTING_WM_CHECK");

        // The manager's own window names itself too, or the property is stale.
        if (check == 0 || windowProperty (check, "_NET_SUPPORTING_WM_CHECK") != check)
            return 1;

        const Atom nameAtom = XInternAtom (s.display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom (s.display, "UTF8_STRING", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string name = "unnamed";

        if (XGetWindowProperty (s.display, check, nameAtom, 0, 64, False, utf8, &type, &format, &count, &after, &data) == Success
            && data != nullptr)
        {
            name.assign (reinterpret_cast<const char*> (data), count);
            XFree (data);
        }

        std::printf ("%s\n", name.c_str());
        return 0;
    }

    int close (const XScreen& s, Window w)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom (s.display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (s.display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;

        if (XSendEvent (s.display, w, False, NoEventMask, &event) == 0)
            return 1;

        XSync (s.display, False);
        return 0;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();

    XScreen s;
    s.display = XOpenDisplay (nullptr);

    if (s.display == nullptr)
    {
        std::fprintf (stderr, "tessaline_gui_probe: no display\n");
        return 2;
    }

    s.root = DefaultRootWindow (s.display);
    s.width = DisplayWidth (s.display, DefaultScreen (s.display));
    s.height = DisplayHeight (s.display, DefaultScreen (s.display));

    const std::string command (argv[1]);
    int result = 2;

    if (command == "locate")
        result = locate (s, areaFrom (argv, 2, argc, s));
    else if (command == "pixel" && argc == 4)
        result = pixel (s, toInt (argv[2]), toInt (argv[3]));
    else if (command == "share" && argc >= 7)
        result = share (s, areaFrom (argv, 2, argc, s), (juce::uint32) std::strtoul (argv[6], nullptr, 16),
                        argc >= 8 ? toInt (argv[7]) : 8);
    else if (command == "digest" && argc == 6)
        result = digest (s, areaFrom (argv, 2, argc, s));
    else if (command == "grab" && argc >= 3)
        result = grab (s, argv[2], areaFrom (argv, 3, argc, s));
    else if (command == "windows" && argc == 3)
        result = windows (s, std::strtol (argv[2], nullptr, 10));
    else if (command == "expose" && argc == 3)
        result = expose (s, std::strtol (argv[2], nullptr, 10));
    else if (command == "wm" && argc == 2)
        result = windowManager (s);
    else if (command == "close" && argc == 3)
        result = close (s, (Window) std::strtoul (argv[2], nullptr, 0));
    else
        result = usage();

    XCloseDisplay (s.display);
    return result;
}
