#include "platform/XEventPump.h"

#if JUCE_LINUX || JUCE_BSD
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>
#include <string>
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
    // The one descriptor of the event loop that is a connection to an X
    // server's local socket (/tmp/.X11-unix/X<n>, or its abstract twin); -1
    // when there is none, as with a display reached over the network, where
    // the pump does nothing.
    int xConnection()
    {
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        {
            sockaddr_un peer {};
            socklen_t length = sizeof (peer);

            if (getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &length) != 0 || peer.sun_family != AF_UNIX
                || length <= offsetof (sockaddr_un, sun_path))
                continue;

            const size_t pathLength = length - offsetof (sockaddr_un, sun_path);
            const char* path = peer.sun_path;
            size_t available = pathLength;

            // An abstract address starts with a zero byte.
            if (available > 0 && path[0] == '\0')
            {
                ++path;
                --available;
            }

            constexpr char serverFolder[] = "/.X11-unix/X";
            const std::string name (path, strnlen (path, available));

            if (name.find (serverFolder) != std::string::npos)
                return fd;
        }

        return -1;
    }
#endif
}

XEventPump::XEventPump()
{
    startTimerHz (ratePerSecond);
}

XEventPump::~XEventPump()
{
    stopTimer();
}

void XEventPump::timerCallback()
{
#if JUCE_LINUX || JUCE_BSD
    JUCE_ASSERT_MESSAGE_THREAD

    // The connection is looked for until it is found, then kept: the editor
    // talks to one X server for as long as it is open.
    if (connection < 0)
        connection = xConnection();

    // The reader takes every queued event, then returns when the queue is
    // empty and the socket holds nothing more.
    if (connection >= 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
#endif
}
