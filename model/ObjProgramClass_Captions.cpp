/*
 * Rebuilds the host's caption list in the order in which Set_HostPar appends ids: 19 program rows,
 * then 199 captions per layer, 417 in all.
 */
#include "ObjProgramClass.h"
#include "ObjProgramClass_HostList.h"

void ObjProgramClass::Set_Captions()
{
    hostCaptions.clear();

    for (const auto& entry : HostList::programEntries)
        hostCaptions.add (entry.caption);

    // Layer B's captions are the same texts as layer A's.
    Set_VoiceCaptions();
    Set_VoiceCaptions();
}

void ObjProgramClass::Set_VoiceCaptions()
{
    for (const auto& entry : HostList::layerEntries)
        hostCaptions.add (entry.caption);

    const auto& steps = HostList::gatedStepEntries;

    // Tracks form the outer loop because ids run through a track's steps first: id 156 is "GS 2
    // STEP 1".
    for (int track = 1; track <= steps.tracks; ++track)
        for (int step = 1; step <= steps.stepsPerTrack; ++step)
            hostCaptions.add ("GS " + juce::String (track) + " STEP " + juce::String (step));
}
