#include "editor/MainComp.h"
#include "controller/PluginProcessor.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/WheelCnt.h"
#include "librarian/BankComp.h"
#include "librarian/xMitter.h"

// After GUI codes were lost to a full queue: every value the root view and
// its pages show is read again from the controller state, so no control is
// left showing a value that a lost code would have changed.
void MainComp::refreshAll()
{
    Display_Program();
    showSwitchesFromState();

    // The wheels show the upper seven bits of the bend, as their codes do.
    keyboard->modulationWheel().SetValue (cntrState.lastModWheel(), false);
    keyboard->pitchWheel().SetValue (cntrState.lastPitchBend() >> 7, false);

    topBar->showChannel();
    showOnLine (cntrState.onLine);
    bankView->Refill();

    // A bank receive's overlay shows the last program received, and goes
    // when the receive has ended.
    if (transferOverlay != nullptr && cntrState.bankReceive)
    {
        if (const int last = cntrState.lastReceived; last >= 0)
            transferOverlay->ProgressChanged (last >> 8, last & 0xFF);

        if (cntrState.receiveEnded)
            hideProgressBar();
    }
}
