#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The table of every parameter of a synthesizer program, for both layers and
// the five special parameters. Built once by the constructor and never changed
// afterwards, so every thread reads it without a lock. juce::Array and
// juce::StringArray give 0 (or the empty text) for a read outside the table,
// which every consumer relies on.
class ObjProgramClass
{
public:
    ObjProgramClass();
    ~ObjProgramClass();

    // Per-parameter tables, in declaration order.
    juce::Array<juce::uint16> hostToParam;   // 417: parameter id of each host index
    juce::Array<juce::uint16> paramToHost;   // 3005: host index of each id 0..3004, 0 where none
    juce::StringArray paramNames;    // 2053
    juce::StringArray hostCaptions;  // 417
    juce::Array<juce::uint16> ctrlX;         // 2048
    juce::Array<juce::uint16> ctrlY;         // 2048
    juce::Array<juce::uint16> ctrlW;         // 2048
    juce::Array<juce::uint16> ctrlH;         // 2048
    juce::Array<juce::uint16> labelKind;     // 2053
    juce::Array<juce::uint16> paramGroup;    // 2053; -1 is stored as 65535
    juce::Array<juce::uint16> ctrlStyle;     // 2048; -1 is stored as 65535
    juce::Array<juce::uint16> nrpnOfParam;   // 2200
    juce::Array<juce::uint16> paramOfNrpn;   // 2200
    juce::Array<float> minValue;      // 2053
    juce::Array<float> maxValue;      // 2053
    int specialIds[5] {};                    // 3000..3004
    int arpOnOffIdA = 0;                     // 136
    int arpOnOffIdB = 0;                     // 1160
    int hostCount = 0;                       // 417

    // Group names and panel geometry.
    juce::String GroupName (int group) const;
    juce::String GroupNameSmall (int group) const;
    int Group_L (int group) const;
    int Group_T (int group) const;
    int Group_W (int group) const;
    int Group_H (int group) const;

    // Value captions.
    juce::String ParamCaption (int kind, int value) const;
    juce::String KeyListCol (int note) const;
    juce::String ValDes_OscShape (int value) const;
    juce::String ValDes_GlideMode (int value) const;
    juce::String ValDes_PitchBR (int value) const;
    juce::String ValDes_DlyTmSync (int value) const;
    juce::String ValDes_LfoShape (int value) const;
    juce::String ValDes_Destination (int value) const;
    juce::String ValDes_Sources (int value) const;
    juce::String ValDes_UnisonMode (int value) const;
    juce::String ValDes_arpmode (int value) const;
    juce::String ValDes_arpTimeSig (int value) const;
    juce::String ValDes_FX_type (int value) const;
    juce::String ValDes_KeyMode (int value) const;
    juce::String ValDes_GatesSeqMode (int value) const;
    juce::String ValDes_SplitPoint (int value) const;
    juce::String ValDes_FXDlyTmSync (int value) const;
    juce::String ValDes_OscWaveLR (int value) const;
    juce::String ValDes_uKeyAss (int value) const;
    juce::String ValDes_GateSource (int value) const;
    juce::String ValDes_PlayMode (int value) const;
    juce::String ValDes_PlaySource (int value) const;
    juce::String ValDes_FX1 (int value) const;
    juce::String ValDes_FX2 (int value) const;
    juce::String ValDes_FX1_Par1 (int value) const;
    juce::String ValDes_FX2_Par1 (int value) const;
    juce::String ValDes_FX1_Par2 (int value) const;
    juce::String ValDes_FX2_Par2 (int value) const;
    juce::String Val_Des_BBDSync (int value) const;
    juce::String ValDes_LfoFrqSync (int value, int synced) const;
    juce::String Category (int category) const;

    // The popup look shared by every menu of this plug-in instance. Owned by the
    // model and alive as long as it; the caller never deletes it.
    juce::LookAndFeel* setLAF();

    // Shows the split-point menu; returns the chosen note 0..127, or -1 when
    // dismissed. The menu's items come from splitPointMenuItems, which tests read
    // without showing anything.
    int Menu_SplitPoint();
    struct MenuItem
    {
        int id;
        juce::String text;
    };
    juce::Array<MenuItem> splitPointMenuItems() const;

private:
    // Table fillers, called by the constructor only.
    void Set_Param();
    void Set_Param_B();
    void Set_Param_C();
    void Set_Param_D();
    void Set_Captions();
    void Set_VoiceCaptions();
    void Set_HostPar();
    void Set_NRPN_PAMP();

    std::unique_ptr<juce::LookAndFeel_V2> popupLook;

    JUCE_DECLARE_NON_COPYABLE (ObjProgramClass)
};
