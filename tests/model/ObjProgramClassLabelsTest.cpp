/*
 * Holds ObjProgramClass to the texts it gives for parameter values, to its split-point menu and to
 * the look of its popup menus. A row's labelKind chooses the text in ParamCaption, and its
 * minValue and maxValue say which values need one. captionCases probes single values around the
 * edges, listedKinds holds whole lists with the text used outside them, and
 * EveryRowCaptionsItsWholeRange applies those lists to the model's own rows. The caption tests
 * share one constant model, while the popup test builds two of its own.
 */
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace
{
    // The model is built on the first call and then shared. It is const, so one test cannot change
    // a row that another one reads.
    const ObjProgramClass& model()
    {
        static const ObjProgramClass instance;
        return instance;
    }

    // The kind is a number as found in labelKind. The value may lie outside a row's range, since
    // ParamCaption must give a defined text there too.
    struct CaptionCase
    {
        int kind;
        int value;
        const char* expected;
    };

    // Every caption kind at its lowest and highest value and one beyond, plus
    // the computed kinds around their edges.
    const CaptionCase captionCases[] = {
        // clang-format off
        // plain numbers
        { 0, 0, "0" }, { 0, 255, "255" }, { 0, -1, "-1" },
        { 10, 0, "0" }, { 10, 255, "255" },
        { 420, 0, "0" }, { 420, 255, "255" },
        // arpeggiator mode
        { 2, 0, "Up" }, { 2, 4, "Assign" }, { 2, 5, "*/*" }, { 2, -1, "*/*" },
        // octaves and repeats
        { 3, 0, "1 Octave" }, { 3, 2, "3 Octaves" }, { 3, 3, "*/*" }, { 3, -1, "*/*" },
        { 4, 0, "0" }, { 4, 3, "3" }, { 4, 4, "*/*" },
        // clock division, blanks included
        { 5, 0, "Half " }, { 5, 10, "32nd " }, { 5, 12, "64 Triplet" }, { 5, 13, "*/*" },
        // tempo
        { 6, 30, "30 bpm" }, { 6, 250, "250 bpm" }, { 6, 0, "0 bpm" },
        // destinations, with and without the sequencer slew
        { 7, 0, "Off" }, { 7, 52, "FX Param 2" }, { 7, 53, "*/*" }, { 7, -1, "*/*" },
        { 77, 0, "Off" }, { 77, 52, "FX Param 2" }, { 77, 53, "Seq Slew" }, { 77, 54, "*/*" },
        // delay time sync
        { 8, 0, "64th" }, { 8, 8, "Dotted 1/4." }, { 8, 11, "Whole" }, { 8, 12, "*/*" },
        // glide mode
        { 9, 0, "FixRate" }, { 9, 3, "FixTime A" }, { 9, 4, "*/*" },
        // LFO shape: empty beyond the list
        { 11, 0, "Triangle" }, { 11, 4, "Random" }, { 11, 5, "" }, { 11, -1, "" },
        // switches
        { 12, 0, "OFF" }, { 12, 1, "ON" }, { 12, 5, "ON" }, { 12, -1, "ON" },
        { 121, 0, "OFF" }, { 121, 1, "ON" }, { 121, 5, "ON" },
        // note names
        { 13, 0, "C0" }, { 13, 60, "C5" }, { 13, 61, "C#5" }, { 13, 120, "C10" },
        { 13, 127, "G10" }, { 13, 128, "*/*" }, { 13, -1, "*/*" },
        // oscillator shape: its range reaches 4, the list does not
        { 14, 0, "Sawtooth" }, { 14, 3, "Square" }, { 14, 4, "*/*" },
        // pitch-bend range
        { 16, 0, "OFF" }, { 16, 1, "1 Semitones" }, { 16, 11, "11 Semitones" },
        { 16, 12, "1 Octave" }, { 16, 13, "*/*" }, { 16, -3, "-3 Semitones" },
        // sources
        { 17, 0, "Off" }, { 17, 22, "Audio Out" }, { 17, 23, "*/*" },
        // unison voices
        { 20, 0, "1 Voice" }, { 20, 1, "2 Voices" }, { 20, 16, "17 Voices" },
        // offsets
        { 21, 0, "-127" }, { 21, 127, "0" }, { 21, 254, "127" }, { 21, 255, "128" },
        { 22, 0, "-50" }, { 22, 50, "0" }, { 22, 100, "50" },
        { 23, 0, "-64" }, { 23, 127, "63" },
        // the offset kinds at the ends of int: no value overflows
        { 21, std::numeric_limits<int>::min(), "-2147483775" }, { 22, std::numeric_limits<int>::min(), "-2147483698" },
        { 23, std::numeric_limits<int>::min(), "-2147483712" }, { 20, std::numeric_limits<int>::max(), "2147483648 Voices" },
        // key mode
        { 32, 0, "Low" }, { 32, 5, "Last Retrig" }, { 32, 6, "*/*" },
        // effect type: empty beyond the list
        { 40, 0, "OFF" }, { 40, 13, "HP FILTER" }, { 40, 14, "" },
        // pan mode
        { 78, 0, "Alternate" }, { 78, 1, "Fixed" }, { 78, 7, "Fixed" },
        // gated-sequencer mode: empty beyond the list
        { 79, 0, "Normal" }, { 79, 4, "Key Step" }, { 79, 5, "" },
        // sequencer type
        { 81, 0, "Gated Seq" }, { 81, 1, "Poly Seq" }, { 81, 2, "*/*" },
        // split point: two octaves below the note menu, no upper bound
        { 83, 0, "C-2" }, { 83, 60, "C3" }, { 83, 120, "C8" }, { 83, 127, "G8" },
        { 83, 255, "D#19" }, { 83, -1, "" }, { 83, -12, "C-3" },
        // layer mode
        { 84, 0, "Normal" }, { 84, 1, "Split A|B" }, { 84, 2, "Stack A+B" }, { 84, 3, "*/*" },
        // effect delay sync: empty beyond the list
        { 85, 0, "16th" }, { 85, 8, "Half" }, { 85, 10, "Whole" }, { 85, 11, "" },
        // kinds without texts
        { 789, 0, "Reserved" }, { 789, 255, "Reserved" }, { 789, -1, "Reserved" },
        { 1, 0, "*/*" }, { 1, 255, "*/*" }, { 15, 7, "*/*" }, { 999, 0, "*/*" },
        { -1, 0, "*/*" }, { 65535, 0, "*/*" },
        // clang-format on
    };

    // The listed texts of the kinds that layer rows carry, as the synthesizer
    // names them; a value beyond a list reads the list's fallback.
    struct ListedKind
    {
        // The position is the value: texts[0] belongs to value 0, so an entry added in the middle
        // shifts the ones after it.
        std::vector<const char*> texts;
        // Used below 0 as well as past the end. It can be a listed text itself: kind 12 reads ON
        // for each value but 0, even for -1.
        const char* fallback;
    };

    // Holds 53 texts for the values 0 to 52. It must stay above listedKinds, which copies it
    // during initialization; such objects in one source file are initialized in the order of their
    // definitions.
    const std::vector<const char*> destinationTexts {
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
        // clang-format on
    };

    // Works on its own copy, so kind 7 keeps 53 texts while kind 77 gets Seq Slew as value 53.
    std::vector<const char*> withSeqSlew (std::vector<const char*> texts)
    {
        texts.push_back ("Seq Slew");
        return texts;
    }

    // Kinds that work out their text from the value, such as 6 or 13, have no entry here. The row
    // test then asks only that some text exists.
    const std::map<int, ListedKind> listedKinds {
        // clang-format off
        { 2,  { { "Up", "Down", "Up + Down", "Random", "Assign" }, "*/*" } },
        { 3,  { { "1 Octave", "2 Octaves", "3 Octaves" }, "*/*" } },
        { 5,  { { "Half ", "Quarter", "8th", "8 Half", "8 Swing", "8 Triplet", "16th",
                  "16 Half", "16 Swing", "16 Triplet", "32nd ", "32 Triplet", "64 Triplet" }, "*/*" } },
        { 7,  { destinationTexts, "*/*" } },
        { 9,  { { "FixRate", "FixTime", "FixRate A", "FixTime A" }, "*/*" } },
        { 11, { { "Triangle", "Rev. Saw", "Sawtooth", "Square", "Random" }, "" } },
        { 12, { { "OFF", "ON" }, "ON" } },
        { 14, { { "Sawtooth", "Saw+Tri", "Triangle", "Square" }, "*/*" } },
        { 17, { { "Off", "Seq 1", "Seq 2", "Seq 3", "Seq 4", "LFO 1", "LFO 2", "LFO 3", "LFO 4",
                  "LPF Env", "VCA Env", "Env 3", "Pitchbend", "Mod Wheel", "Pressure", "Breath",
                  "Foot Pedal", "Expression", "Velocity", "Note Num", "Noise", "DC", "Audio Out" }, "*/*" } },
        { 32, { { "Low", "High", "Last", "Low Retrig", "High Retrig", "Last Retrig" }, "*/*" } },
        { 40, { { "OFF", "DELAY MONO", "DDL STEREO", "BBD DELAY", "CHORUS", "PHASER HIGH",
                  "PHASER LOW", "PHASER MST", "FLANGER 1", "FLANGER 2", "REVERB", "RING MOD",
                  "DISTORTION", "HP FILTER" }, "" } },
        { 77, { withSeqSlew (destinationTexts), "*/*" } },
        { 78, { { "Alternate", "Fixed" }, "Fixed" } },
        { 79, { { "Normal", "No Reset", "No Gate", "No Gate/Rst", "Key Step" }, "" } },
        { 81, { { "Gated Seq", "Poly Seq" }, "*/*" } },
        { 84, { { "Normal", "Split A|B", "Stack A+B" }, "*/*" } },
        { 85, { { "16th", "16th Dot", "8th Trip", "8th", "8th Dot", "Quarter T", "Quarter",
                  "Quarter Dot", "Half", "Half Dot", "Whole" }, "" } },
        // clang-format on
    };
}

TEST (ValueCaptions, EveryKindAtItsEdges)
{
    // A failure does not stop the loop, so one run reports each wrong case by its kind and value.
    for (const auto& c : captionCases)
        EXPECT_EQ (model().ParamCaption (c.kind, c.value), juce::String (c.expected))
            << "kind " << c.kind << ", value " << c.value;
}

TEST (ValueCaptions, ListedKindsGiveTheirListsAndFallbacks)
{
    for (const auto& [kind, list] : listedKinds)
    {
        const int count = (int) list.texts.size();
        // Goes two values below the list and three past it. Kind 81 has two texts, so v runs from
        // -2 to 4; only 0 and 1 read the list, the others the fallback.
        for (int v = -2; v < count + 3; ++v)
        {
            const bool inList = v >= 0 && v < count;
            EXPECT_EQ (model().ParamCaption (kind, v), juce::String (inList ? list.texts[(size_t) v] : list.fallback))
                << "kind " << kind << ", value " << v;
        }
    }
}

// Every row, both layers and the special rows: each value of its range gives
// a text, and a listed kind gives exactly its listed text. The only values in
// range without a text are the oscillator shapes' top value 4 (the list names
// four shapes for a range of five values).
TEST (ValueCaptions, EveryRowCaptionsItsWholeRange)
{
    const auto& m = model();
    // 2048 rows for the image bytes and five special ones. The loop takes its bound from
    // labelKind, so maxValue must be just as long.
    ASSERT_EQ (m.labelKind.size(), 2053);
    ASSERT_EQ (m.maxValue.size(), 2053);

    std::vector<juce::String> valuesWithoutText;
    for (int id = 0; id < m.labelKind.size(); ++id)
    {
        const int kind = m.labelKind[id];
        const int lowest = (int) m.minValue[id];
        const int highest = (int) m.maxValue[id];
        // With the two ends swapped the loop over the values would not run at all, and the row
        // would pass untested.
        ASSERT_LE (lowest, highest) << "id " << id;

        const auto listed = listedKinds.find (kind);
        for (int v = lowest; v <= highest; ++v)
        {
            const auto text = m.ParamCaption (kind, v);
            // Gathered instead of failing on the spot, because a few such values are expected. An
            // entry reads id:value, so 4:4 is value 4 of row 4.
            if (text.isEmpty() || text == "*/*")
                valuesWithoutText.push_back (juce::String (id) + ":" + juce::String (v));

            if (listed != listedKinds.end())
            {
                const auto& texts = listed->second.texts;
                // The list may be shorter than the row's range, so values past its end are
                // expected to read the fallback.
                const auto expected = v < (int) texts.size() ? juce::String (texts[(size_t) v])
                                                             : juce::String (listed->second.fallback);
                EXPECT_EQ (text, expected) << "id " << id << ", kind " << kind << ", value " << v;
            }
        }
    }

    // Rows 1028 and 1029 are rows 4 and 5 in the second layer, 1024 further on. The comparison is
    // exact and in row order, so a new gap fails the test, and so does a gap that has been filled.
    EXPECT_EQ (valuesWithoutText, (std::vector<juce::String> { "4:4", "5:4", "1028:4", "1029:4" }));
}

TEST (ValueCaptions, NoteNamesOfTheNoteMenu)
{
    const auto& m = model();
    const char* const pitchClasses[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The remainder picks the note and the quotient the octave: 61 is 5 * 12 + 1 and reads C#5,
    // 127 is 10 * 12 + 7 and reads G10.
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (m.KeyListCol (n), juce::String (pitchClasses[n % 12]) + juce::String (n / 12)) << n;

    EXPECT_EQ (m.KeyListCol (-1), "*/*");
    EXPECT_EQ (m.KeyListCol (128), "*/*");
}

TEST (ValueCaptions, SplitPointNamesHaveNoUpperBound)
{
    const auto& m = model();
    EXPECT_EQ (m.ValDes_SplitPoint (11), "B-2");
    EXPECT_EQ (m.ValDes_SplitPoint (12), "C-1");
    // 1000 is 83 * 12 + 4, which gives E, and the octave is 83 - 2 = 81.
    EXPECT_EQ (m.ValDes_SplitPoint (1000), "E81");
    // Integer division rounds toward zero, so -11 leaves the remainder -11, which names no note. A
    // multiple of 12 leaves 0 and still works: -24 gives C and the octave -2 - 2 = -4.
    EXPECT_EQ (m.ValDes_SplitPoint (-11), "");
    EXPECT_EQ (m.ValDes_SplitPoint (-24), "C-4");
}

TEST (ValueCaptions, SyncedLfoRatesByBands)
{
    // With synced at 0 the value is shown as a plain number; a nonzero value, 7 and -1 included,
    // switches to steps. The first band takes everything up to 8, the next runs from 9 to 17, and
    // another starts at 18. The last begins at 135 and has no upper end, so 150 still reads 1/16
    // Step.
    const struct
    {
        int value;
        int synced;
        const char* expected;
    } cases[] = {
        // clang-format off
        { 0, 0, "0" }, { 150, 0, "150" }, { -4, 0, "-4" },
        { -5, 1, "32 Steps" }, { 0, 1, "32 Steps" }, { 8, 1, "32 Steps" },
        { 9, 1, "16 Steps" }, { 17, 1, "16 Steps" }, { 18, 1, "8 Steps" },
        { 71, 1, "1.5 Steps" }, { 80, 1, "1 Step" }, { 89, 1, "2/3 Step" },
        { 125, 1, "1/6 Step" }, { 134, 7, "1/8 Step" }, { 135, 1, "1/16 Step" },
        { 150, -1, "1/16 Step" },
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ (model().ValDes_LfoFrqSync (c.value, c.synced), juce::String (c.expected))
            << c.value << " synced " << c.synced;
}

TEST (ValueCaptions, FurtherValueNames)
{
    using Op = juce::String (ObjProgramClass::*) (int) const;
    // The methods share one signature, so a pointer to a const member lets one table cover them.
    // The cases with -1 matter because the fallbacks differ: ValDes_DlyTmSync gives the starred
    // placeholder outside its list, but ValDes_FXDlyTmSync an empty text.
    const struct
    {
        Op op;
        int value;
        const char* expected;
    } cases[] = {
        { &ObjProgramClass::ValDes_OscWaveLR, 0, "Tines" },
        { &ObjProgramClass::ValDes_OscWaveLR, 11, "Meh" },
        { &ObjProgramClass::ValDes_OscWaveLR, 12, "*/*" },
        { &ObjProgramClass::ValDes_uKeyAss, 3, "Paraphonic" },
        { &ObjProgramClass::ValDes_uKeyAss, 4, "*/*" },
        { &ObjProgramClass::ValDes_GateSource, 0, "Keyboard" },
        { &ObjProgramClass::ValDes_GateSource, 5, "CV 4" },
        { &ObjProgramClass::ValDes_GateSource, 6, "*/*" },
        { &ObjProgramClass::ValDes_PlayMode, 2, "Play Once" },
        { &ObjProgramClass::ValDes_PlayMode, -1, "*/*" },
        { &ObjProgramClass::ValDes_PlaySource, 6, "CV 4" },
        { &ObjProgramClass::ValDes_PlaySource, 7, "*/*" },
        { &ObjProgramClass::ValDes_FX1, 3, "RING MOD" },
        { &ObjProgramClass::ValDes_FX1, 4, "*/*" },
        { &ObjProgramClass::ValDes_FX2, 4, "PHASER M" },
        { &ObjProgramClass::ValDes_FX2, 5, "*/*" },
        { &ObjProgramClass::Val_Des_BBDSync, 0, "64th" },
        { &ObjProgramClass::Val_Des_BBDSync, 11, "Whole" },
        { &ObjProgramClass::Val_Des_BBDSync, 12, "*/*" },
        { &ObjProgramClass::ValDes_FX1_Par1, 300, "300" },
        { &ObjProgramClass::ValDes_FX2_Par1, -2, "-2" },
        { &ObjProgramClass::ValDes_FX1_Par2, 0, "0" },
        { &ObjProgramClass::ValDes_FX2_Par2, 255, "255" },
        { &ObjProgramClass::ValDes_DlyTmSync, -1, "*/*" },
        { &ObjProgramClass::ValDes_FXDlyTmSync, -1, "" },
        { &ObjProgramClass::ValDes_GatesSeqMode, -1, "" },
    };
    // A pointer to a member has no readable name to print, so a failure reports the position in
    // the table, counted from 0.
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ ((model().*cases[i].op) (cases[i].value), juce::String (cases[i].expected)) << "case " << i;
}

TEST (ValueCaptions, CategoryNames)
{
    const auto& m = model();
    // 0 is a category with a text of its own, not an error. 25 is the last one, and the factory
    // programs use 1 to 25.
    EXPECT_EQ (m.Category (0), "- Not Assigned -");
    EXPECT_EQ (m.Category (1), "Keys");
    EXPECT_EQ (m.Category (25), "Arpeggiator");
    EXPECT_EQ (m.Category (26), "*/*");
    EXPECT_EQ (m.Category (-1), "*/*");
}

TEST (ValueCaptions, SplitPointMenuListsEveryNote)
{
    // Item ids are the value plus 1, because JUCE reports 0 for a menu that was closed without a
    // choice. Whoever handles the result must take 1 off again. The texts come from KeyListCol, so
    // value 0 is C0 here although ValDes_SplitPoint calls it C-2.
    const auto items = model().splitPointMenuItems();
    ASSERT_EQ (items.size(), 128);
    for (int n = 0; n < 128; ++n)
    {
        EXPECT_EQ (items[n].id, n + 1);
        EXPECT_EQ (items[n].text, model().KeyListCol (n));
    }
    EXPECT_EQ (items[0].text, "C0");
    EXPECT_EQ (items[127].text, "G10");
}

TEST (PopupLook, OneLookPerModelWithTheMenuColours)
{
    // JUCE needs its GUI singletons, the message manager among them, while looks and menus exist.
    // Declared first, this object is destroyed last, after both models.
    const juce::ScopedJuceInitialiser_GUI gui;

    ObjProgramClass first;
    ObjProgramClass second;
    auto* look = first.setLAF();
    ASSERT_NE (look, nullptr);
    // A second call must return the look that already exists, since menus may still refer to it.
    // The other model has its own, so a colour changed in one does not reach the other.
    EXPECT_EQ (first.setLAF(), look);
    EXPECT_NE (second.setLAF(), look);
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V2*> (look), nullptr);

    // The colours are written as alpha, red, green and blue; an alpha of ff makes each of them
    // opaque. The highlighted row is told apart by its grey background alone, as its text stays
    // white.
    const struct
    {
        int id;
        juce::uint32 argb;
    } colours[] = {
        // clang-format off
        { juce::PopupMenu::backgroundColourId,            0xff000000 },
        { juce::PopupMenu::textColourId,                  0xffffffff },
        { juce::PopupMenu::headerTextColourId,            0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff808080 },
        { juce::PopupMenu::highlightedTextColourId,       0xffffffff },
        // clang-format on
    };
    for (const auto& c : colours)
        EXPECT_EQ (look->findColour (c.id).getARGB(), c.argb) << "colour id " << c.id;

    // A menu that took the look and went away leaves it intact for the next.
    {
        // setLookAndFeel does not hand over ownership, so the end of this block destroys the menu
        // but must leave the look alive. The pointer is used again right after it.
        juce::PopupMenu menu;
        menu.setLookAndFeel (look);
        menu.addItem (1, "C0");
    }
    EXPECT_EQ (first.setLAF(), look);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff808080u);
}
