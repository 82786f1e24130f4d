/*
 * Turns a parameter's number into the text shown for it. ParamCaption looks the caption kind up in
 * kindCaptions and runs that row's function, which formats a number, reads a constant name list or
 * calls back into one of the ValDes methods; callers can also use those methods directly. Lists
 * share one bounds check in NameList, and notes share noteName. The split-point menu at the end
 * builds its rows from KeyListCol. It is also where model state comes in: popupLook, created on
 * demand by setLAF and kept for later menus.
 */
#include "ObjProgramClass.h"

#include "model/PopupColours.h"
#include "model/ProgramCategory.h"

#include <iterator>

// Value captions: the texts that the controls, their value menus and the host
// show for a parameter's value. Every operation depends on its arguments alone
// and keeps no state, so the host's thread may ask for a text while the views
// ask for others.

namespace
{
    // "*/*" marks a value without a text; the value menus leave exactly these
    // three characters out.
    constexpr const char* noText = "*/*";

    // A view of a constant name array with its own bounds check, so the ValDes methods can pass on
    // a caller's value unchecked. It copies nothing; the array behind it must have static
    // lifetime, as the ones below do.
    struct NameList
    {
        const char* const* names;
        // May be smaller than the array, which hides the entries at the end: destinations stops at
        // 53 of 54 names.
        int count;
        const char* fallback;   // text of any value outside the list, negatives included

        juce::String operator() (int value) const
        {
            // The negative test is needed as well as the upper one, since value is signed and is
            // used directly as an array index.
            if (value < 0 || value >= count)
                return fallback;
            // juce::String takes a const char* as plain ASCII, so names added to the lists must
            // stay within ASCII.
            return names[value];
        }
    };

    // Takes the array by reference so that N is deduced from it. A name added to an array
    // therefore extends the accepted range without a second edit.
    template <size_t N>
    constexpr NameList nameList (const char* const (&names)[N], const char* fallback)
    {
        return { names, (int) N, fallback };
    }

    // In this and the following lists the position is the parameter value: 0 is "Sawtooth", 3 is
    // "Square". Inserting or reordering names would relabel existing values, so new ones belong at
    // the end.
    constexpr const char* oscShapeNames[] = { "Sawtooth", "Saw+Tri", "Triangle", "Square" };
    constexpr const char* glideModeNames[] = { "FixRate", "FixTime", "FixRate A", "FixTime A" };
    constexpr const char* lfoShapeNames[] = { "Triangle", "Rev. Saw", "Sawtooth", "Square", "Random" };
    constexpr const char* arpModeNames[] = { "Up", "Down", "Up + Down", "Random", "Assign" };
    constexpr const char* keyModeNames[] = { "Low", "High", "Last", "Low Retrig", "High Retrig", "Last Retrig" };
    constexpr const char* gatedSeqModeNames[] = { "Normal", "No Reset", "No Gate", "No Gate/Rst", "Key Step" };

    // "Half " and "32nd " end in a blank; the effect sync list's "Half" does not.
    constexpr const char* clockDivisionNames[] = {
        // clang-format off
        "Half ", "Quarter", "8th", "8 Half", "8 Swing", "8 Triplet", "16th",
        "16 Half", "16 Swing", "16 Triplet", "32nd ", "32 Triplet", "64 Triplet",
        // clang-format on
    };

    constexpr const char* fxTypeNames[] = {
        // clang-format off
        "OFF", "DELAY MONO", "DDL STEREO", "BBD DELAY", "CHORUS", "PHASER HIGH",
        "PHASER LOW", "PHASER MST", "FLANGER 1", "FLANGER 2", "REVERB", "RING MOD",
        "DISTORTION", "HP FILTER",
        // clang-format on
    };

    // Not interchangeable with the delay time list below, which starts at a shorter division:
    // value 3 is "8th" here but "16th" there.
    constexpr const char* fxDelaySyncNames[] = {
        // clang-format off
        "16th", "16th Dot", "8th Trip", "8th", "8th Dot", "Quarter T", "Quarter",
        "Quarter Dot", "Half", "Half Dot", "Whole",
        // clang-format on
    };

    constexpr const char* delayTimeSyncNames[] = {
        // clang-format off
        "64th", "32nd", "32nd.", "16th", "16th.", "8th", "8th.", "1/4",
        "Dotted 1/4.", "1/2", "1/2.", "Whole",
        // clang-format on
    };

    constexpr const char* sourceNames[] = {
        // clang-format off
        "Off", "Seq 1", "Seq 2", "Seq 3", "Seq 4", "LFO 1", "LFO 2", "LFO 3", "LFO 4",
        "LPF Env", "VCA Env", "Env 3", "Pitchbend", "Mod Wheel", "Pressure", "Breath",
        "Foot Pedal", "Expression", "Velocity", "Note Num", "Noise", "DC", "Audio Out",
        // clang-format on
    };

    // The destinations of the modulation slots; the gated tracks 2 and 4 reach
    // one further destination, the sequencer slew, so they read one entry more.
    constexpr const char* destinationNames[] = {
        // clang-format off
        "Off", "Osc 1 Freq", "Osc 2 Freq", "Osc All Freq", "Osc Mix", "Noise Level",
        "Sub Level", "Osc 1 Shape", "Osc 2 Shape", "Osc All Shapes", "Cutoff",
        "Resonance", "Audio Mod", "VCA", "Pan Spread", "LFO 1 Freq", "LFO 2 Freq",
        "LFO 3 Freq", "LFO 4 Freq", "LFO All Freq", "LFO 1 Amt", "LFO 2 Amt",
        "LFO 3 Amt", "LFO 4 Amt", "LFO All Amt", "LP Env Amt", "VCA Env Amt",
        "Env 3 Amt", "Env All Amt", "LPF Attack", "VCA Attack", "Env 3 Attack",
        "All Attack", "LPF Decay", "VCA Decay", "Env 3 Decay", "All Decay",
        "LPF Release", "VCA Release", "Env3 Release", "All Release", "Mod 1 Amt",
        "Mod 2 Amt", "Mod 3 Amt", "Mod 4 Amt", "Mod 5 Amt", "Mod 6 Amt", "Mod 7 Amt",
        "Mod 8 Amt", "Osc Slop", "FX Mix", "FX Param 1", "FX Param 2",
        "Seq Slew",
        // clang-format on
    };
    // Index of the last destination, and so also the length of the list without it.
    constexpr int seqSlewDestination = 53;

    constexpr const char* arpOctaveNames[] = { "1 Octave", "2 Octaves", "3 Octaves" };
    constexpr const char* seqTypeNames[] = { "Gated Seq", "Poly Seq" };
    constexpr const char* layerModeNames[] = { "Normal", "Split A|B", "Stack A+B" };

    constexpr const char* oscWaveLRNames[] = {
        // clang-format off
        "Tines", "Mellow", "Church", "Muted", "Nasal", "Boing", "Gothic", "Ahhh",
        "Shrill", "Ohhhh", "Buzzzz", "Meh",
        // clang-format on
    };
    constexpr const char* keyAssignNames[] = { "Low Note", "High Note", "Last Note", "Paraphonic" };
    constexpr const char* gateSourceNames[] = { "Keyboard", "Ext Audio", "CV 1", "CV 2", "CV 3", "CV 4" };
    constexpr const char* playModeNames[] = { "Normal", "Step", "Play Once" };
    constexpr const char* playSourceNames[] = { "Sequencer", "Key", "Ext In", "CV 1", "CV 2", "CV 3", "CV 4" };
    constexpr const char* fx1Names[] = { "OFF", "BB DELAY", "DISTORT", "RING MOD" };
    constexpr const char* fx2Names[] = { "OFF", "CHORUS", "PHASER H", "PHASER L", "PHASER M" };
    constexpr const char* bbdSyncNames[] = {
        // clang-format off
        "64th", "32nd", "1/32D", "16th", "1/16D", "8th", "8thD", "Qrtr", "QrtrD",
        "Half", "HalfD", "Whole",
        // clang-format on
    };

    // clang-format off
    constexpr NameList oscShapes     = nameList (oscShapeNames, noText);
    constexpr NameList glideModes    = nameList (glideModeNames, noText);
    constexpr NameList lfoShapes     = nameList (lfoShapeNames, "");
    constexpr NameList arpModes      = nameList (arpModeNames, noText);
    constexpr NameList keyModes      = nameList (keyModeNames, noText);
    constexpr NameList gatedSeqModes = nameList (gatedSeqModeNames, "");
    constexpr NameList clockDivisions = nameList (clockDivisionNames, noText);
    constexpr NameList fxTypes       = nameList (fxTypeNames, "");
    constexpr NameList fxDelaySyncs  = nameList (fxDelaySyncNames, "");
    constexpr NameList delayTimeSyncs = nameList (delayTimeSyncNames, noText);
    constexpr NameList sources       = nameList (sourceNames, noText);
    constexpr NameList destinations  { destinationNames, seqSlewDestination, noText };
    constexpr NameList destinationsWithSlew = nameList (destinationNames, noText);
    constexpr NameList arpOctaves    = nameList (arpOctaveNames, noText);
    constexpr NameList seqTypes      = nameList (seqTypeNames, noText);
    constexpr NameList layerModes    = nameList (layerModeNames, noText);
    constexpr NameList oscWavesLR    = nameList (oscWaveLRNames, noText);
    constexpr NameList keyAssigns    = nameList (keyAssignNames, noText);
    constexpr NameList gateSources   = nameList (gateSourceNames, noText);
    constexpr NameList playModes     = nameList (playModeNames, noText);
    constexpr NameList playSources   = nameList (playSourceNames, noText);
    constexpr NameList fx1Types      = nameList (fx1Names, noText);
    constexpr NameList fx2Types      = nameList (fx2Names, noText);
    constexpr NameList bbdSyncs      = nameList (bbdSyncNames, noText);
    // clang-format on

    static_assert (std::size (destinationNames) == seqSlewDestination + 1);

    // Offsets are taken in 64 bits, so that no value from a caller overflows.
    juce::String number (juce::int64 value)
    {
        // The 64-bit parameter lets callers do their arithmetic before the call without wrapping:
        // the lowest int minus 127 still prints correctly.
        return juce::String (value);
    }

    // Indexed by note % 12, so the order must stay chromatic from C.
    constexpr const char* pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Pitch class and octave; the octave of note 0 is `lowestOctave`. Division
    // truncates toward zero, so a negative note off a multiple of 12 has no
    // pitch class and therefore no name.
    juce::String noteName (int note, int lowestOctave)
    {
        // For note 61 this is 1, "C#", and 61 / 12 is 5, which gives "C#5" with a lowest octave of
        // 0 and "C#3" with -2.
        const int pitchClass = note % 12;
        // A negative remainder would index before the start of pitchClassNames. Exact negative
        // multiples of 12 pass, because their remainder is 0.
        if (pitchClass < 0)
            return {};
        return juce::String (pitchClassNames[pitchClass]) + juce::String (note / 12 + lowestOctave);
    }

    // LFO rate synced to the clock: bands of nine values, each naming the
    // values up to its bound; values above the last bound are sixteenths.
    struct RateBand
    {
        // Inclusive: 8 is still "32 Steps" and 9 is the first "16 Steps".
        int upTo;
        const char* text;
    };
    // The bounds must ascend, because the lookup stops at the first one that is not below the
    // value. A band out of order would hide the values of a later, smaller one.
    constexpr RateBand syncedRates[] = {
        // clang-format off
        { 8, "32 Steps" }, { 17, "16 Steps" }, { 26, "8 Steps" }, { 35, "6 Steps" },
        { 44, "4 Steps" }, { 53, "3 Steps" }, { 62, "2 Steps" }, { 71, "1.5 Steps" },
        { 80, "1 Step" }, { 89, "2/3 Step" }, { 98, "1/2 Step" }, { 107, "1/3 Step" },
        { 116, "1/4 Step" }, { 125, "1/6 Step" }, { 134, "1/8 Step" },
        // clang-format on
    };
    // Used from 135 up, one past the last bound.
    constexpr const char* fastestSyncedRate = "1/16 Step";

    using Captioner = juce::String (*) (const ObjProgramClass&, int);

    // One row of the dispatch table. The lambdas capture nothing, so they convert to plain
    // function pointers and the table can be constexpr; the model is passed in so that a row can
    // call its ValDes methods.
    struct KindCaption
    {
        // Must be unique in the table, since the search takes the first match. The numbers have
        // gaps and need no order.
        int kind;
        Captioner caption;
    };

    // Caption kind -> text of a value. A kind that is not listed has no texts.
    constexpr KindCaption kindCaptions[] = {
        // clang-format off
        { 0,   [] (const ObjProgramClass&, int v) { return number (v); } },
        { 10,  [] (const ObjProgramClass&, int v) { return number (v); } },
        { 420, [] (const ObjProgramClass&, int v) { return number (v); } },
        { 2,   [] (const ObjProgramClass& m, int v) { return m.ValDes_arpmode (v); } },
        { 3,   [] (const ObjProgramClass&, int v) { return arpOctaves (v); } },
        { 4,   [] (const ObjProgramClass&, int v) { return v <= 3 ? number (v) : juce::String (noText); } },
        { 5,   [] (const ObjProgramClass& m, int v) { return m.ValDes_arpTimeSig (v); } },
        { 6,   [] (const ObjProgramClass&, int v) { return number (v) + " bpm"; } },
        { 7,   [] (const ObjProgramClass& m, int v) { return m.ValDes_Destination (v); } },
        { 8,   [] (const ObjProgramClass& m, int v) { return m.ValDes_DlyTmSync (v); } },
        { 9,   [] (const ObjProgramClass& m, int v) { return m.ValDes_GlideMode (v); } },
        { 11,  [] (const ObjProgramClass& m, int v) { return m.ValDes_LfoShape (v); } },
        { 12,  [] (const ObjProgramClass&, int v) { return juce::String (v == 0 ? "OFF" : "ON"); } },
        { 121, [] (const ObjProgramClass&, int v) { return juce::String (v == 0 ? "OFF" : "ON"); } },
        { 13,  [] (const ObjProgramClass& m, int v) { return m.KeyListCol (v); } },
        { 14,  [] (const ObjProgramClass& m, int v) { return m.ValDes_OscShape (v); } },
        { 16,  [] (const ObjProgramClass& m, int v) { return m.ValDes_PitchBR (v); } },
        { 17,  [] (const ObjProgramClass& m, int v) { return m.ValDes_Sources (v); } },
        { 20,  [] (const ObjProgramClass& m, int v) { return m.ValDes_UnisonMode (v); } },
        { 21,  [] (const ObjProgramClass&, int v) { return number ((juce::int64) v - 127); } },
        { 22,  [] (const ObjProgramClass&, int v) { return number ((juce::int64) v - 50); } },
        { 23,  [] (const ObjProgramClass&, int v) { return number ((juce::int64) v - 64); } },
        { 32,  [] (const ObjProgramClass& m, int v) { return m.ValDes_KeyMode (v); } },
        { 40,  [] (const ObjProgramClass& m, int v) { return m.ValDes_FX_type (v); } },
        { 77,  [] (const ObjProgramClass&, int v) { return destinationsWithSlew (v); } },
        { 78,  [] (const ObjProgramClass&, int v) { return juce::String (v == 0 ? "Alternate" : "Fixed"); } },
        { 79,  [] (const ObjProgramClass& m, int v) { return m.ValDes_GatesSeqMode (v); } },
        { 81,  [] (const ObjProgramClass&, int v) { return seqTypes (v); } },
        { 83,  [] (const ObjProgramClass& m, int v) { return m.ValDes_SplitPoint (v); } },
        { 84,  [] (const ObjProgramClass&, int v) { return layerModes (v); } },
        { 85,  [] (const ObjProgramClass& m, int v) { return m.ValDes_FXDlyTmSync (v); } },
        { 789, [] (const ObjProgramClass&, int) { return juce::String ("Reserved"); } },
        // clang-format on
    };

    // Shared by KeyListCol's range check and the split-point menu, so each menu row gets a real
    // note name.
    constexpr int noteCount = 128;
}

// The single entry point for a text by kind. It passes just one value, so a text that depends on a
// second parameter, such as ValDes_LfoFrqSync, has no row and must be asked for directly.
juce::String ObjProgramClass::ParamCaption (int kind, int value) const
{
    for (const auto& entry : kindCaptions)
        if (entry.kind == kind)
            return entry.caption (*this, value);

    // An unlisted kind, 1 or 15 for instance, answers the same marker as a value without a text.
    return noText;
}

juce::String ObjProgramClass::KeyListCol (int note) const
{
    // Without this check 128 would be named "G#10" and -1 would give an empty text instead of the
    // marker.
    if (note < 0 || note >= noteCount)
        return noText;
    // Octaves count from 0 here, so note 60 is "C5" and the last note, 127, is "G10".
    return noteName (note, 0);
}

// Note 60 reads "C3" here, while the row that selects it in the split-point menu reads "C5".
juce::String ObjProgramClass::ValDes_SplitPoint (int value) const
{
    // No upper bound: every value from 0 up names a note, two octaves lower
    // than the note menu's names.
    return noteName (value, -2);
}

juce::String ObjProgramClass::ValDes_PitchBR (int value) const
{
    if (value == 0)
        return "OFF";
    // Tested before the semitone range, which ends at 11. From 13 up there is no text.
    if (value == 12)
        return "1 Octave";
    if (value < 12)
        return number (value) + " Semitones";
    return noText;
}

// The stored value is one less than the number of voices: 0 is one voice, 3 is "4 Voices". Zero
// has its own branch for the singular.
juce::String ObjProgramClass::ValDes_UnisonMode (int value) const
{
    if (value == 0)
        return "1 Voice";
    // Widened before adding 1, so the largest int does not overflow.
    return number ((juce::int64) value + 1) + " Voices";
}

// The same value reads differently depending on the sync switch: 80 is "80" when synced is 0 and
// "1 Step" otherwise. A caller must therefore refresh this text when either parameter changes.
juce::String ObjProgramClass::ValDes_LfoFrqSync (int value, int synced) const
{
    if (synced == 0)
        return number (value);

    // The first band whose bound reaches the value wins: 80 stops at "1 Step", 81 goes on to "2/3
    // Step". A negative value falls into the first band.
    for (const auto& band : syncedRates)
        if (value <= band.upTo)
            return band.text;

    return fastestSyncedRate;
}

// clang-format off
juce::String ObjProgramClass::ValDes_OscShape (int value) const      { return oscShapes (value); }
// These one-line methods leave range handling to their NameList, so a value outside the list
// returns that list's fallback and never reads past the array.
juce::String ObjProgramClass::ValDes_GlideMode (int value) const     { return glideModes (value); }
juce::String ObjProgramClass::ValDes_DlyTmSync (int value) const     { return delayTimeSyncs (value); }
juce::String ObjProgramClass::ValDes_LfoShape (int value) const      { return lfoShapes (value); }
juce::String ObjProgramClass::ValDes_Destination (int value) const   { return destinations (value); }
juce::String ObjProgramClass::ValDes_Sources (int value) const       { return sources (value); }
juce::String ObjProgramClass::ValDes_arpmode (int value) const       { return arpModes (value); }
juce::String ObjProgramClass::ValDes_arpTimeSig (int value) const    { return clockDivisions (value); }
juce::String ObjProgramClass::ValDes_FX_type (int value) const       { return fxTypes (value); }
juce::String ObjProgramClass::ValDes_KeyMode (int value) const       { return keyModes (value); }
juce::String ObjProgramClass::ValDes_GatesSeqMode (int value) const  { return gatedSeqModes (value); }
juce::String ObjProgramClass::ValDes_FXDlyTmSync (int value) const   { return fxDelaySyncs (value); }
// From here to Val_Des_BBDSync no row of kindCaptions leads to these methods, so ParamCaption does
// not reach them. Giving one a caption kind takes a new row in the table.
juce::String ObjProgramClass::ValDes_OscWaveLR (int value) const     { return oscWavesLR (value); }
juce::String ObjProgramClass::ValDes_uKeyAss (int value) const       { return keyAssigns (value); }
juce::String ObjProgramClass::ValDes_GateSource (int value) const    { return gateSources (value); }
juce::String ObjProgramClass::ValDes_PlayMode (int value) const      { return playModes (value); }
juce::String ObjProgramClass::ValDes_PlaySource (int value) const    { return playSources (value); }
juce::String ObjProgramClass::ValDes_FX1 (int value) const           { return fx1Types (value); }
juce::String ObjProgramClass::ValDes_FX2 (int value) const           { return fx2Types (value); }
// The four Par methods print the number as it is, with no range check and no marker.
juce::String ObjProgramClass::ValDes_FX1_Par1 (int value) const      { return number (value); }
juce::String ObjProgramClass::ValDes_FX2_Par1 (int value) const      { return number (value); }
juce::String ObjProgramClass::ValDes_FX1_Par2 (int value) const      { return number (value); }
juce::String ObjProgramClass::ValDes_FX2_Par2 (int value) const      { return number (value); }
juce::String ObjProgramClass::Val_Des_BBDSync (int value) const      { return bbdSyncs (value); }
// clang-format on

juce::String ObjProgramClass::Category (int category) const
{
    // The names, and the answer for an unknown category, are decided by ProgramCategory and not by
    // the lists above.
    return ProgramCategory::nameOf (category);
}

// The model keeps ownership; the returned pointer is borrowed and valid only while the model keeps
// popupLook. The check and the creation are not locked, so calls belong on the message thread.
juce::LookAndFeel* ObjProgramClass::setLAF()
{
    // Created on the message thread at the first menu; one per model, so two
    // plug-in instances never share (or outlive) each other's look.
    if (popupLook == nullptr)
    {
        // Runs on the first call only, so the colours are applied once and later menus reuse the
        // same object.
        popupLook = std::make_unique<juce::LookAndFeel_V2>();
        PopupColours::applyTo (*popupLook);
    }
    return popupLook.get();
}

// Builds the rows apart from the menu, so they can be read without opening one. Ids run from 1 to
// 128 because PopupMenu reserves 0 for "nothing chosen".
juce::Array<ObjProgramClass::MenuItem> ObjProgramClass::splitPointMenuItems() const
{
    juce::Array<MenuItem> items;
    // Reserves room for all the rows at once, so the array does not reallocate while it fills.
    items.ensureStorageAllocated (noteCount);
    for (int note = 0; note < noteCount; ++note)
        items.add ({ note + 1, KeyListCol (note) });
    return items;
}

// Shows the menu modally and returns the chosen note, 0 to 127, or -1 when it is dismissed.
// Picking "C5" answers item id 61, hence note 60. Callers must test for -1 before storing the
// result.
int ObjProgramClass::Menu_SplitPoint()
{
    juce::PopupMenu menu;
    // The menu does not take ownership of the look, so the model has to stay alive while the menu
    // is open.
    menu.setLookAndFeel (setLAF());
    // The two flags mean enabled and not ticked: the menu does not mark the current split point.
    for (const auto& item : splitPointMenuItems())
        menu.addItem (item.id, item.text, true, false);

    // The item id is the note plus 1, and a dismissed menu answers 0.
    return menu.show() - 1;
}
