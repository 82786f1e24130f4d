#pragma once

#include <juce_events/juce_events.h>

// Hands the framework's X event reader what already waits in the client's
// queue.
//
// The framework reads the X connection only when its socket has data. A
// round trip made anywhere else (a popup menu's pointer poll, a window taken
// off the screen, which waits for the server) reads whatever the server sent
// meanwhile into the client's queue, where it stays until more data arrives:
// a click on a menu item that does nothing, a closed popup left painted on
// the editor, until the pointer moves. While it exists the pump asks the
// reader, a hundred times a second, to take what is queued; with nothing
// queued that costs one look at the socket. Message thread only; on systems
// without X it does nothing.
class XEventPump : private juce::Timer
{
public:
    XEventPump();
    ~XEventPump() override;

    static constexpr int ratePerSecond = 100;

private:
    void timerCallback() override;

    int connection = -1;   // the X server's socket among the event loop's descriptors

    JUCE_DECLARE_NON_COPYABLE (XEventPump)
};
