#pragma once

// What follows a menu, dialog or box that was shown modally and has closed.
//
// Such a popup takes its window off the screen just before the call that
// showed it returns, and the framework waits there for the server to finish;
// while it waits it reads the exposure events of the windows beneath into its
// queue. The event loop only looks at that queue when more data reaches the
// connection, so on a display without a window manager (or one that sends
// nothing more) those events wait for the next input event: the closed popup
// stays painted over the editor until the pointer moves. The plug-in does not
// wait for them: after each popup it has every window of its own paint itself
// again, so the area beneath shows the page within a frame or two.
namespace PopupClosed
{
    // Marks every window of the plug-in on the screen for painting. Message
    // thread only; call it after the popup's own objects are gone.
    void repaintWindows();
}
