#include "editor/MainComp.h"
#include "controller/PluginProcessor.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/WheelCnt.h"
#include "librarian/BankComp.h"
#include "widgets/KroSwitch.h"

// After GUI codes were lost to a full queue: every value the root view and
// its pages show is read again from the controller state, so no control is
// left showing a value that a lost code would have changed.
void MainComp::refreshAll()
{
    Display_Program();

    if (auto* s = switchOf (0, GroupClass::sequencer))
        s->setValue (cntrState.seqPlayA);
    if (auto* s = switchOf (1, GroupClass::sequencer))
        s->setValue (cntrState.seqPlayB);
    if (auto* s = switchOf (1, GroupClass::programDisplayGroup))
        s->setValue (cntrState.editLayerB);

    // The wheels show the upper seven bits of the bend, as their codes do.
    keyboard->modulationWheel().SetValue (cntrState.lastModWheel(), false);
    keyboard->pitchWheel().SetValue (cntrState.lastPitchBend() >> 7, false);

    topBar->showChannel();
    showOnLine (cntrState.onLine);
    bankView->Refill();
}
