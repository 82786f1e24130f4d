/*
 * Checks the model's per-parameter columns (name, group, range, label kind, control style and
 * rectangle) and the panel geometry they refer to. A sample of rows is compared in both layers and
 * against the plain LayerRows table; formulas for envelopes, LFOs, modulation slots and sequencer
 * steps then cover ranges the sample only touches. The last tests join the two sides: a control
 * must fit into the panel its group number names, and the panels must fill the strip exactly. A -1
 * reads as 65535 in the model's group and style columns, so expected values go through stored()
 * first.
 */
#include "model/ObjProgramClass.h"
#include "model/ObjProgramClass_Rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    constexpr int layerSize = 1024;
    // What a style of -1 reads as in the model's column: -1 & 0xFFFF = 65535.
    constexpr juce::uint16 none = 65535;

    // The tables never change after construction, so one model serves every test.
    const ObjProgramClass& model()
    {
        static const ObjProgramClass instance;
        return instance;
    }

    // One line of the expected table. The fields are signed so that a group or style of -1 can be
    // written as LayerRows returns it. The rectangle is relative to the control's own panel, not
    // to the whole strip.
    struct ExpectedRow
    {
        int id;
        const char* name;
        int group, minimum, maximum, kind, style;
        int x, y, w, h;
    };

    // A sample across the whole layer: oscillator pairs, the envelope and LFO
    // blocks, the odd ranges, shared rectangles, hidden bytes, the name bytes and
    // the polyphonic sequencer's first, slot-boundary and last rows.
    const ExpectedRow sampleRows[] = {
        // clang-format off
        {    0, "FREQUENCY",          1,  0, 120,  13,   3,   16,   14,  65,  60 },
        {    5, "SHAPE",              1,  0,   4,  14, 505,  228,   88,  76,  70 },
        {    9, "OSC 2 RATE",         8,  0, 127,   0,   3,   94,   88,  65,  60 },
        {   17, "SYNC",               1,  0,   1,  12, 101,   81,   71,  40,  36 },
        {   18, "MODE",               8,  0,   3,   9, 503,  186,   26,  84,  74 },
        {   20, "P. B. RANGE",       10,  0,  12,  16,   0,  100,   66,  86,  20 },
        {   22, "CUTOFF",             4,  0, 164,   0,   3,   16,   14,  65,  60 },
        {   27, "VCA LEVEL ",        10,  0, 127,   0,   3,   20,   88,  73,  60 },
        {   31, "ENV REPEAT",         3,  0,   1,  12, 101,  328,  122,  65,  30 },
        {   32, "ENV AMT",            4,  0, 254,   0,   3,  160,   14,  65,  60 },
        {   33, "ENV AMT",            2,  0, 127,   0,   3,   88,   14,  65,  60 },
        {   34, "ENV AMT",            3,  0, 254,  21,   3,  102,   14,  65,  60 },
        {   51, "RELEASE",            2,  0, 127,   0,   3,  232,   88,  65,  60 },
        {   56, "FREQUENCY",          6,  0, 150,   0,   3,  368,  180,  73,  60 },
        {   59, "SHAPE",              6,  0,   4,  11, 504,   16,  180,  86,  78 },
        {   76, "KEY SYNC",           6,  0,   1,  12, 101,  444,  271,  65,  36 },
        {   84, "SOURCE 8",           7,  0,  22,  17,   0,  376,  181,  90,  20 },
        {   88, "AMOUNT 4",           7,  0, 254,  21,   3,  386,   88,  65,  60 },
        {   89, "AMOUNT 5",           7,  0, 255,  21,   3,   26,  255,  65,  60 },
        {   90, "AMOUNT 6",           7,  0, 254,  21,   3,  146,  255,  65,  60 },
        {   97, "DESTINATION 5",      7,  0,  52,   7,   0,   16,  217,  90,  20 },
        {  108, "VL DESTINATION",    14,  0,  52,   7,   0,   16,  217,  90,  20 },
        {  111, "DESTINATION",       12,  0,  52,   7,   0,  206,   14,  90,  20 },
        {  114, "DESTINATION",       12,  0,  53,  77,   0,  206,  125,  90,  20 },
        {  118, "PARAM 1",            5,  0, 255, 420,   3,   88,   88,  65,  72 },
        {  119, "PARAM 2",            5,  0, 127, 420,   3,  160,   88,  65,  72 },
        {  121, "SYNC RATE",          5,  0,  10,  85,   3,   88,   88,  65,  72 },
        {  124, "MODE",              10,  0,  16,  20,   0,  200,   50,  65,  20 },
        {  125, "ASSIGN",            -1,  0,   1,   0,   0,    0,    0,   0,   0 },
        {  130, "BPM",               11, 30, 250,   6,   3,   12,   24,  60,  60 },
        {  131, "DIVIDE",            11,  0,  12,   5, 507,   74,   20, 140, 114 },
        {  132, "MODE",              13,  0,   4,   2, 501,   10,   20,  88,  82 },
        {  136, "ON/OFF",            13,  0,   1,  12, 101,   30,  108,  50,  36 },
        {  137, "",                  -1,  0,   1,   0,   0,    0,    0,   0,   0 },
        {  139, "TYPE",              12,  0,   1,  81, 506,   26,   32,  80,  40 },
        {  140, "GS 1 Step 1",       60,  0, 127,   0,   0,    0,    0,   0,   0 },
        {  155, "GS 1 Step 16",      60,  0, 127,   0,   0,    0,    0,   0,   0 },
        {  156, "GS 2 Step 1",       60,  0, 126,   0,   0,    0,    0,   0,   0 },
        {  203, "GS 4 Step 16",      60,  0, 126,   0,   0,    0,    0,   0,   0 },
        {  207, "FREQ SYNC",         -1,  0,   1,   0,   0,    0,    0,   0,   0 },
        {  208, "DETUNE",            10,  0,  16,   0,   3,  200,   88,  65,  60 },
        {  209, "PAN MOD",           10,  0,   1,  78,   0,  100,  106,  86,  20 },
        {  220, "",                  -1,  0,   1,   0,   0,    0,    0,   0,   0 },
        {  231, "A-B MODE",          15,  0,   2,  84,  65,   34,   58,  30,  50 },
        {  232, "SPLIT POINT",       15,  0, 120,  83,   0,  228,  136,  40,  20 },
        {  233, "",                  -1,  0,   1,   0,   0,    0,    0,   0,   0 },
        {  234, "Category",         101,  0, 127,   0,   0,    0,    0,   0,   0 },
        {  235, "Name Char 1",      100, 20, 127,   0,   0,    0,    0,   0,   0 },
        {  254, "Name Char 20",     100, 20, 127,   0,   0,    0,    0,   0,   0 },
        {  255, "",                  -1,  0,   1,   0,   0,    0,    0,   0,   0 },
        {  256, "Seq Step 1 Note 1", 22,  0, 255,   0,  -1, 1000,   40, 100,  30 },
        {  319, "Seq Step 64 Note 1",22,  0, 255,   0,  -1, 1000, 1930, 100,  30 },
        {  320, "Seq Step 1 Vel 1",  22,  0, 255,   0,  -1, 1000,   40, 100,  30 },
        {  383, "Seq Step 64 Vel 1", 22,  0, 255,   0,  -1, 1000, 1930, 100,  30 },
        {  384, "Seq Step 1 Note 2", 22,  0, 255,   0,  -1, 1000,   40, 100,  30 },
        {  600, "Seq Step 25 Vel 3", 22,  0, 255,   0,  -1, 1000,  760, 100,  30 },
        {  959, "Seq Step 64 Note 6",22,  0, 255,   0,  -1, 1000, 1930, 100,  30 },
        { 1023, "Seq Step 64 Vel 6", 22,  0, 255,   0,  -1, 1000, 1930, 100,  30 },
        // clang-format on
    };

    // Keeps the low 16 bits: -1 becomes 65535, while values such as 505 or 1930 stay as they are.
    juce::uint16 stored (int value) { return static_cast<juce::uint16> (value & 0xFFFF); }
}

TEST (ObjProgramClassRows, SampleRowsInBothLayers)
{
    const auto& m = model();

    for (const auto& e : sampleRows)
    {
        // One expected line serves both layers: the row for byte 22 must appear at id 22 and again
        // at id 1046.
        for (int id : { e.id, e.id + layerSize })
        {
            SCOPED_TRACE ("id " + std::to_string (id));
            EXPECT_EQ (m.paramNames[id], juce::String (e.name));
            EXPECT_EQ (m.paramGroup[id], stored (e.group));
            EXPECT_EQ (m.minValue[id], (float) e.minimum);
            EXPECT_EQ (m.maxValue[id], (float) e.maximum);
            EXPECT_EQ (m.labelKind[id], stored (e.kind));
            EXPECT_EQ (m.ctrlStyle[id], stored (e.style));
            EXPECT_EQ (m.ctrlX[id], stored (e.x));
            EXPECT_EQ (m.ctrlY[id], stored (e.y));
            EXPECT_EQ (m.ctrlW[id], stored (e.w));
            EXPECT_EQ (m.ctrlH[id], stored (e.h));
        }

        // The JUCE-free table that the build-time tools read keeps -1 as -1.
        const auto r = LayerRows::row (e.id);
        // Compared without stored(): for byte 125 this table must give group -1 where the model's
        // column gives 65535.
        EXPECT_EQ (r.name, std::string (e.name)) << e.id;
        EXPECT_EQ (r.group, e.group) << e.id;
        EXPECT_EQ (r.style, e.style) << e.id;
        EXPECT_EQ (r.maximum, e.maximum) << e.id;
    }
}

TEST (ObjProgramClassRows, RowTableOutsideTheLayerIsEmpty)
{
    // row() takes a byte within a layer, not a parameter id, so 1024 and 2047, which are ids of
    // layer B, already count as outside.
    for (int b : { -1, 1024, 2047, 100000 })
    {
        const auto r = LayerRows::row (b);
        EXPECT_TRUE (r.name.empty()) << b;
        EXPECT_EQ (r.group, 0) << b;
        EXPECT_EQ (r.maximum, 0) << b;
        EXPECT_EQ (r.style, 0) << b;
        EXPECT_EQ (r.x + r.y + r.w + r.h, 0) << b;
    }
}

TEST (ObjProgramClassRows, ColumnLengthsAndReadsPastTheEnd)
{
    const auto& m = model();

    // 2053 is two layers of 1024 rows plus five special rows at 2048 to 2052. The control columns
    // below stop at 2048.
    EXPECT_EQ (m.paramNames.size(), 2053);
    EXPECT_EQ (m.paramGroup.size(), 2053);
    EXPECT_EQ (m.minValue.size(), 2053);
    EXPECT_EQ (m.maxValue.size(), 2053);
    EXPECT_EQ (m.labelKind.size(), 2053);
    for (auto* column : { &m.ctrlStyle, &m.ctrlX, &m.ctrlY, &m.ctrlW, &m.ctrlH })
        EXPECT_EQ (column->size(), 2048);

    // The special rows have no control: their style and rectangle read as 0,
    // and a special id itself lies past every per-id column.
    EXPECT_EQ (m.ctrlStyle[2050], 0);
    // 2048 is one past the end of the control columns, so this 0 comes from an outside read,
    // although the name column does have a row there.
    EXPECT_EQ (m.ctrlX[2048], 0);
    EXPECT_EQ (m.paramGroup[3002], 0);
    EXPECT_EQ (m.maxValue[3002], 0.0f);
    EXPECT_EQ (m.paramNames[3002], juce::String());

    // The layer rows end at 2047, right before the special rows.
    EXPECT_EQ (m.paramNames[2047], "Seq Step 64 Vel 6");
    // A special row is found by its position, starting at 2048, and not by an id such as 3000.
    EXPECT_EQ (m.paramNames[2048], "Bank No.");
}

TEST (ObjProgramClassRows, LayerBRepeatsLayerAInEveryColumn)
{
    const auto& m = model();

    // The fatal checks end the test at the first differing row; a single shifted row could
    // otherwise produce failures in ten columns for much of the layer.
    for (int k = 0; k < layerSize; ++k)
    {
        const int b = k + layerSize;
        ASSERT_EQ (m.paramNames[k], m.paramNames[b]) << k;
        ASSERT_EQ (m.paramGroup[k], m.paramGroup[b]) << k;
        ASSERT_EQ (m.minValue[k], m.minValue[b]) << k;
        ASSERT_EQ (m.maxValue[k], m.maxValue[b]) << k;
        ASSERT_EQ (m.labelKind[k], m.labelKind[b]) << k;
        ASSERT_EQ (m.ctrlStyle[k], m.ctrlStyle[b]) << k;
        ASSERT_EQ (m.ctrlX[k], m.ctrlX[b]) << k;
        ASSERT_EQ (m.ctrlY[k], m.ctrlY[b]) << k;
        ASSERT_EQ (m.ctrlW[k], m.ctrlW[b]) << k;
        ASSERT_EQ (m.ctrlH[k], m.ctrlH[b]) << k;
    }

    // Equal layers could still both be wrong, so one known row is pinned as well: 136 + 1024 =
    // 1160.
    EXPECT_EQ (m.paramNames[1160], "ON/OFF");
    EXPECT_EQ (m.paramNames[1160], m.paramNames[136]);
    EXPECT_EQ (m.paramGroup[1160], 13);
}

TEST (ObjProgramClassRows, WholeRangesFollowTheirRules)
{
    const auto& m = model();

    for (int id = 0; id < 2048; ++id)
    {
        // Reduces an id to its byte so that one rule covers both layers: id 1154 is byte 130 again
        // and must start at 30.
        const int b = id % layerSize;
        SCOPED_TRACE ("id " + std::to_string (id));

        // Only the tempo and the name characters start above 0.
        const float expectedMin = b == 130 ? 30.0f : (b >= 235 && b <= 254 ? 20.0f : 0.0f);
        EXPECT_EQ (m.minValue[id], expectedMin);
        // Holds for hidden bytes too; byte 137, for instance, has the range 0 to 1.
        EXPECT_GT (m.maxValue[id], 0.0f);

        // Group 22 and style -1 mark exactly the polyphonic sequencer's bytes.
        const bool polySeq = b >= 256;
        // Comparing two truth values fails both when a sequencer byte lacks group 22 and when
        // another byte carries it.
        EXPECT_EQ (m.paramGroup[id] == 22, polySeq);
        EXPECT_EQ (m.ctrlStyle[id] == none, polySeq);

        if (polySeq)
        {
            // Steps repeat every 64 bytes, for notes and velocities in turn. Byte 600 gives (600 -
            // 256) % 64 + 1 = 25, so y is 40 + 30 * 24 = 760, as in its sample row.
            const int step = (b - 256) % 64 + 1;
            EXPECT_EQ (m.ctrlY[id], 40 + 30 * (step - 1));
            EXPECT_EQ (m.maxValue[id], 255.0f);
            EXPECT_EQ (m.labelKind[id], 0);
        }
    }
}

TEST (ObjProgramClassRows, PolySeqNamesCarryStepKindAndSlot)
{
    const auto& m = model();

    for (int slot = 1; slot <= 6; ++slot)
        for (int step = 1; step <= 64; ++step)
        {
            // A slot takes 128 bytes, 64 notes and then 64 velocities. Slot 3, step 25 has its
            // note at 256 + 256 + 24 = 536 and its velocity at 600; slot 6, step 64 ends at 959
            // and 1023, the last byte of the layer.
            const int note = 256 + 128 * (slot - 1) + (step - 1);
            const auto suffix = juce::String (step) + " Note " + juce::String (slot);
            ASSERT_EQ (m.paramNames[note], "Seq Step " + suffix);
            ASSERT_EQ (m.paramNames[note + 64], "Seq Step " + juce::String (step) + " Vel " + juce::String (slot));
        }
}

TEST (ObjProgramClassRows, RowsFollowTheLayoutRules)
{
    const auto& m = model();

    // Oscillator pairs: everything but the line of the control is shared.
    for (int even : { 0, 2, 4, 6, 10, 12 })
    {
        // The odd byte after each even one is its partner. Both share an x, and the partner's y
        // must be larger, so it stands below.
        EXPECT_EQ (m.paramNames[even], m.paramNames[even + 1]) << even;
        EXPECT_EQ (m.maxValue[even], m.maxValue[even + 1]) << even;
        EXPECT_EQ (m.labelKind[even], m.labelKind[even + 1]) << even;
        EXPECT_EQ (m.ctrlStyle[even], m.ctrlStyle[even + 1]) << even;
        EXPECT_EQ (m.ctrlX[even], m.ctrlX[even + 1]) << even;
        EXPECT_LT (m.ctrlY[even], m.ctrlY[even + 1]) << even;
    }

    // Envelopes: attribute a of envelope e (filter, amplifier, auxiliary) at 32 + 3a + e.
    const char* envelopeNames[] = { "ENV AMT", "VELOCITY", "DELAY", "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    const juce::uint16 envelopeGroups[] = { 4, 2, 3 };
    for (int a = 0; a < 7; ++a)
        for (int e = 0; e < 3; ++e)
        {
            // The three envelopes are interleaved, so neighbouring bytes belong to different
            // panels. Release (a = 6) of the amplifier (e = 1) is 32 + 18 + 1 = 51, in group 2.
            EXPECT_EQ (m.paramNames[32 + 3 * a + e], envelopeNames[a]);
            EXPECT_EQ (m.paramGroup[32 + 3 * a + e], envelopeGroups[e]);
        }

    // LFOs: attribute a of LFO l + 1 at 53 + 4a + l; LFO 2 and 4 sit 260 right of 1 and 3.
    const char* lfoNames[] = { "FREQUENCY", "SHAPE", "AMOUNT", "DESTINATION", "CLK SYNC", "KEY SYNC" };
    for (int a = 0; a < 6; ++a)
        for (int l = 0; l < 4; ++l)
        {
            // Key sync (a = 5) of LFO 4 (l = 3) is 53 + 20 + 3 = 76, the last byte before the
            // modulation slots.
            const int b = 53 + 4 * a + l;
            EXPECT_EQ (m.paramNames[b], lfoNames[a]);
            EXPECT_EQ (m.paramGroup[b], 6);
            // An odd l is LFO 2 or 4, and b - 1 is the same attribute of LFO 1 or 3. Byte 76 has x
            // 444, so byte 75 must have 184.
            if (l % 2 == 1)
            {
                EXPECT_EQ (m.ctrlX[b], m.ctrlX[b - 1] + 260) << b;
            }
        }

    // Modulation slot k: source 76 + k, amount 84 + k, destination 92 + k.
    for (int k = 1; k <= 8; ++k)
    {
        // k counts from 1, so each base is one below its first byte: source 1 is byte 77, amount 1
        // is 85 and destination 1 is 93.
        EXPECT_EQ (m.paramNames[76 + k], "SOURCE " + juce::String (k));
        EXPECT_EQ (m.paramNames[84 + k], "AMOUNT " + juce::String (k));
        EXPECT_EQ (m.paramNames[92 + k], "DESTINATION " + juce::String (k));
        // Slots stand four to a row: slot 4 is at 16 + 120 * 3 = 376, and slot 5 wraps back to 16.
        // The amount control stands 10 further right than the destination.
        EXPECT_EQ (m.ctrlX[92 + k], 16 + 120 * ((k - 1) % 4));
        EXPECT_EQ (m.ctrlX[84 + k], 26 + 120 * ((k - 1) % 4));
    }

    // Gated sequencer: step s of track t at 140 + 16(t - 1) + (s - 1).
    for (int t = 1; t <= 4; ++t)
        for (int s = 1; s <= 16; ++s)
            EXPECT_EQ (m.paramNames[140 + 16 * (t - 1) + (s - 1)],
                       "GS " + juce::String (t) + " Step " + juce::String (s));
}

TEST (ObjProgramClassRows, ControlsSitInsideTheirPanelsAndHiddenRowsHaveNone)
{
    const auto& m = model();

    std::vector<int> perGroup (16, 0);
    // Stops before the polyphonic sequencer, whose rows have rectangles although their group 22 is
    // no panel; they would fail the check for hidden rows.
    for (int b = 0; b < 256; ++b)
    {
        // A group of -1 arrives as 65535 and, like 60, 100 and 101, takes the branch for rows
        // without a panel.
        const int g = m.paramGroup[b];
        SCOPED_TRACE ("byte " + std::to_string (b));

        if (g >= 1 && g <= 15)
        {
            ++perGroup[(size_t) g];
            // The panels make controls for bytes 0..209, the program display for 231 and 232.
            EXPECT_TRUE (g == 15 ? (b == 231 || b == 232) : b < 210);
            EXPECT_GT (m.ctrlW[b], 0);
            EXPECT_GT (m.ctrlH[b], 0);
            // A control may touch the panel's edge but not cross it. Byte 131 ends at 74 + 140 =
            // 214 in the clock panel, which is 224 wide.
            EXPECT_LE (m.ctrlX[b] + m.ctrlW[b], m.Group_W (g));
            EXPECT_LE (m.ctrlY[b] + m.ctrlH[b], m.Group_H (g));
        }
        else
        {
            EXPECT_EQ (m.ctrlX[b] + m.ctrlY[b] + m.ctrlW[b] + m.ctrlH[b], 0);
        }
    }

    // Entry g counts the controls of group g, and entry 0 stays unused. Group 6 has 4 LFOs times 6
    // attributes = 24, group 7 has 8 slots times 3 = 24, and group 9 has none, in keeping with its
    // empty rectangle.
    const std::vector<int> expected { 0, 17, 8, 9, 12, 7, 24, 24, 4, 0, 8, 2, 6, 5, 10, 2 };
    EXPECT_EQ (perGroup, expected);
}

TEST (ObjProgramClassGroups, NamesAndRectangles)
{
    struct Group
    {
        int number;
        const char* name;
        const char* smallName;
        int l, t, w, h;
    };
    // Group 9 keeps its names but has no area and lies at -1000, off the strip. Unknown numbers
    // get the same rectangle with empty names; 22, 60 and 65535 are among them because parameter
    // rows carry these values as groups.
    const Group groups[] = {
        // clang-format off
        {  1, "OSCILLATORS",    "OSC",    280,  166, 726, 166 },
        {  2, "AMPLIFIER",      "AMP",    1006, 166, 726, 166 },
        {  3, "AUXILIARY ENV.", "AUX.",   1732, 166, 624, 166 },
        {  4, "LOWPASS FILTER", "LPF",    1006, 0,   726, 166 },
        {  5, "EFFECT",         "EX",     1732, 0,   310, 166 },
        {  6, "LFO",            "LFO",    2356, 0,   530, 332 },
        {  7, "MODULATION",     "MOD",    2886, 0,   490, 332 },
        {  8, "GLIDE",          "GLIDE",  2042, 0,   314, 166 },
        {  9, "UNISON",         "UNIS",   -1000, 0,  0,   0   },
        { 10, "MISCELLANEOUS",  "MISC",   0,    166, 280, 166 },
        { 11, "CLOCK",          "CLK",    280,  0,   224, 166 },
        { 12, "SEQUENCER",      "SEQ",    690,  0,   316, 166 },
        { 13, "ARPEGGIATOR",    "ARP",    504,  0,   186, 166 },
        { 14, "CONTROLS",       "CNTR",   3376, 0,   380, 332 },
        { 15, "LCD",            "LCD",    0,    0,   280, 166 },
        {  0, "",               "",       -1000, 0,  0,   0   },
        { 16, "",               "",       -1000, 0,  0,   0   },
        { -1, "",               "",       -1000, 0,  0,   0   },
        { 22, "",               "",       -1000, 0,  0,   0   },
        { 60, "",               "",       -1000, 0,  0,   0   },
        { 65535, "",            "",       -1000, 0,  0,   0   },
        // clang-format on
    };

    const auto& m = model();
    for (const auto& g : groups)
    {
        SCOPED_TRACE ("group " + std::to_string (g.number));
        EXPECT_EQ (m.GroupName (g.number), g.name);
        EXPECT_EQ (m.GroupNameSmall (g.number), g.smallName);
        EXPECT_EQ (m.Group_L (g.number), g.l);
        EXPECT_EQ (m.Group_T (g.number), g.t);
        EXPECT_EQ (m.Group_W (g.number), g.w);
        EXPECT_EQ (m.Group_H (g.number), g.h);
    }
}

TEST (ObjProgramClassGroups, PanelsTileTheStripWithoutGapOrOverlap)
{
    const auto& m = model();
    // The width is the right edge of the last panel, 3376 + 380, and the height is two rows of
    // 166.
    constexpr int stripW = 3756, stripH = 332;

    // Every unit of the strip belongs to exactly one of the placed groups.
    std::vector<int> owners ((size_t) (stripW * stripH), 0);
    for (int g = 1; g <= 15; ++g)
    {
        // Group 9 has no place in the strip, and its left edge of -1000 would fail the first check
        // below.
        if (g == 9)
            continue;

        // Fatal, because these edges become indices into owners in the loops below.
        ASSERT_GE (m.Group_L (g), 0) << g;
        ASSERT_LE (m.Group_L (g) + m.Group_W (g), stripW) << g;
        ASSERT_LE (m.Group_T (g) + m.Group_H (g), stripH) << g;

        // Right and bottom edges are exclusive, so neighbours can meet without sharing a unit:
        // group 1 ends at 280 + 726 = 1006, where group 2 begins.
        for (int y = m.Group_T (g); y < m.Group_T (g) + m.Group_H (g); ++y)
            for (int x = m.Group_L (g); x < m.Group_L (g) + m.Group_W (g); ++x)
                ++owners[(size_t) (y * stripW + x)];
    }

    // A 0 is a gap and 2 or more an overlap. The index is split back into x and y for the message,
    // and the first failure ends the test, since over a million units are checked.
    for (size_t i = 0; i < owners.size(); ++i)
        ASSERT_EQ (owners[i], 1) << "x " << i % stripW << ", y " << i / stripW;

    // The page buttons' columns: each begins where the previous one ends, and
    // bringing one to x 280 takes the shifts 0, 726, 1452, 2076, 2606, 3096.
    const int columns[] = { 1, 2, 3, 6, 7, 14 };
    const int shifts[] = { 0, 726, 1452, 2076, 2606, 3096 };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (m.Group_L (columns[i]) - 280, shifts[i]) << columns[i];
        if (i > 0)
        {
            // Group 3 starts at 1732 and is 624 wide, so group 6 must start at 2356. Groups 5 and
            // 8 above group 3 fill the same width with 310 + 314.
            EXPECT_EQ (m.Group_L (columns[i]), m.Group_L (columns[i - 1]) + m.Group_W (columns[i - 1]));
        }
    }

    // Layer B's strip lies one program display and one miscellaneous panel lower.
    EXPECT_EQ (m.Group_H (15) + m.Group_H (10), stripH);
}
