#pragma once

#include <juce_core/juce_core.h>

// The synthesizer's global settings: a fixed list of 48 control indices with
// their caption, place on a global-settings page, range, value texts, control
// type and NRPN number, plus the current value of each. Everything but the
// values is constant. The control index is also the byte of the setting in the
// 100-byte global parameter block.
class ObjGlobalClass
{
public:
    ObjGlobalClass();
    ~ObjGlobalClass();

    // Current value of each control, a whole number clamped to the control's
    // range by the control that edits it. 70 entries, 48 to 69 unused.
    juce::Array<float> controlValues;

    // Constant attributes of a control index; an index outside 0..47 reads as
    // an empty row (empty caption, zeros, NRPN -1).
    juce::String get_Caption (int index) const;
    int get_Left (int index) const;
    int get_Top (int index) const;
    int get_Width (int index) const;
    int get_Height (int index) const;
    int get_Min (int index) const;
    int get_Max (int index) const;
    int get_Param (int index) const;     // value-label kind, see MainValDes
    int get_CntTyp (int index) const;    // 3 knob, 0 value menu, 1 LED switch, -1 none
    int get_NRPN (int index) const;      // -1: never sent

    // Control index that a received NRPN number carries, -1 for none. Called on
    // the MIDI-input thread; reads only the constant table.
    int get_ParamFromNRPN (int number) const;

    // Text of a value under a value-label kind.
    juce::String MainValDes (int kind, int value) const;

    // Name of an alternate tuning 0..16; empty for any other value.
    juce::String MasterScale (int value) const;

    JUCE_DECLARE_NON_COPYABLE (ObjGlobalClass)
};
