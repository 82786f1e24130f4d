#include "controller/PluginProcessor.h"
#include "editor/MainComp.h"

// The processor's editor is made here, on the editor's side, so that the
// controller includes nothing of the editor.
juce::AudioProcessorEditor* VelridAudioProcessor::createEditor()
{
    return new VelridAudioProcessorEditor (this);
}
