#include "widgets/PopupClosed.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace PopupClosed
{
    void repaintWindows()
    {
        JUCE_ASSERT_MESSAGE_THREAD

        // Every desktop window of this copy of the framework: the editor (in a
        // plug-in host, the window it is embedded through), the librarian and
        // sequencer windows and any popup still open beneath a closed one.
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing())
                window->repaint();
    }
}
