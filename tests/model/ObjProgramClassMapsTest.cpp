/*
 * Pins down the tables that translate parameter ids to MIDI NRPN numbers and to host parameter
 * indices, in both directions. The NRPN tests fix sizes, known entries and exact gaps, then send
 * ids through numberSentFor and the results through idReceivedFor to check the round trip in both
 * layers. The host tests check hostToParam against paramToHost, then block positions and captions.
 * Since 0 is a real entry as well as the answer for an unused one, the tests treat index 0 and
 * value 0 separately.
 */
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace
{
    const ObjProgramClass& model()
    {
        static const ObjProgramClass instance;
        return instance;
    }

    // How the MIDI link uses the maps: layer B's numbers are layer A's plus
    // 2048, and a 0 entry means "no parameter" except at byte or number 0.
    std::optional<int> numberSentFor (int id)
    {
        const auto& m = model();

        // Layer A ids index the table directly. Id 22 gives 15; id 137 reads 0 and gives no
        // number; id 0 also reads 0 but keeps it.
        if (id >= 0 && id < 1024)
        {
            const int n = m.nrpnOfParam[id];
            return (n == 0 && id != 0) ? std::nullopt : std::optional<int> (n);
        }

        // Layer B ids are moved down by 1024 first, because the forward table reads 0 from index
        // 1024 on. Id 1046 looks up byte 22, finds 15 and gives 2063.
        if (id >= 1024 && id < 2048)
        {
            const int n = m.nrpnOfParam[id - 1024];
            return (n == 0 && id != 1024) ? std::nullopt : std::optional<int> (n + 2048);
        }

        return std::nullopt;
    }

    // Inverse of numberSentFor, except for the name characters, whose numbers resolve to sequencer
    // bytes. The 2048 half picks the layer, the table gives the byte, and layer B adds 1024 back.
    std::optional<int> idReceivedFor (int number)
    {
        const auto& m = model();

        // The half is 2048 wide although the last used number is 1043; 1044 to 2047 enter here,
        // read 0 and come out empty.
        if (number >= 0 && number < 2048)
        {
            const int byte = m.paramOfNrpn[number];
            return (byte == 0 && number != 0) ? std::nullopt : std::optional<int> (byte);
        }

        // 2519 becomes 471, which maps to byte 451, so the id is 1475. 2075 becomes 27, reads 0
        // and yields nothing.
        if (number >= 2048 && number < 4096)
        {
            const int byte = m.paramOfNrpn[number - 2048];
            return (byte == 0 && number != 2048) ? std::nullopt : std::optional<int> (byte + 1024);
        }

        return std::nullopt;
    }

    // Both ends of a range are included, so { 125, 129 } adds five values and { 137, 137 } adds
    // one.
    std::set<int> rangesToSet (std::initializer_list<std::pair<int, int>> ranges)
    {
        std::set<int> result;

        for (auto [first, last] : ranges)
            for (int i = first; i <= last; ++i)
                result.insert (i);

        return result;
    }
}

//==============================================================================
TEST (ObjProgramClassNrpn, TablesHave2200EntriesAndReadZeroOutside)
{
    const auto& m = model();
    EXPECT_EQ (m.nrpnOfParam.size(), 2200);
    EXPECT_EQ (m.paramOfNrpn.size(), 2200);

    // -1 and 2200 are the nearest indices on either side of the table. A read there must give 0,
    // the value an unused entry holds.
    for (int index : { -1, 2200, 2201, 4095, 100000 })
    {
        EXPECT_EQ (m.nrpnOfParam[index], 0) << index;
        EXPECT_EQ (m.paramOfNrpn[index], 0) << index;
    }

    // The forward table covers one layer only; layer B gets its numbers by adding 2048, so these
    // entries stay 0.
    for (int i = 1024; i < 2200; ++i)
        EXPECT_EQ (m.nrpnOfParam[i], 0) << i;

    for (int n = 1044; n < 2200; ++n)
        EXPECT_EQ (m.paramOfNrpn[n], 0) << n;
}

TEST (ObjProgramClassNrpn, ForwardMapAtTheEdgesOfEveryRun)
{
    struct Case
    {
        int byte;
        int number;
    };

    // Interleaved blocks show in the steps: filter envelope bytes 32 and 50 lie 18 apart but their
    // numbers 20 and 26 only 6, which fits one number per third byte. LFO bytes go by fours, 53 to
    // 69 taking 37 to 41. The last run is offset by 20, from 256 and 276 to 1023 and 1043.
    const Case cases[] = {
        // clang-format off
        { 0, 0 }, { 1, 5 }, { 6, 102 }, { 12, 99 }, { 21, 12 }, { 22, 15 }, { 27, 98 },
        { 29, 28 }, { 31, 97 },
        { 32, 20 }, { 33, 30 }, { 34, 58 }, { 50, 26 }, { 51, 36 }, { 52, 64 },   // envelopes
        { 53, 37 }, { 56, 52 }, { 57, 38 }, { 69, 41 }, { 72, 56 },               // LFOs
        { 73, 105 }, { 76, 108 },                                                 // key sync
        { 77, 65 }, { 84, 86 }, { 85, 66 }, { 92, 87 }, { 93, 67 }, { 100, 88 },  // mod slots
        { 101, 116 }, { 110, 125 }, { 111, 184 }, { 114, 187 },
        { 115, 154 }, { 121, 159 }, { 124, 169 }, { 130, 179 }, { 135, 162 }, { 136, 172 },
        { 138, 182 }, { 139, 183 }, { 140, 192 }, { 203, 255 }, { 208, 167 }, { 209, 114 },
        { 231, 163 }, { 232, 171 }, { 235, 471 }, { 254, 490 }, { 256, 276 }, { 1023, 1043 },
        // clang-format on
    };

    for (const auto& c : cases)
        EXPECT_EQ (model().nrpnOfParam[c.byte], c.number) << "byte " << c.byte;
}

TEST (ObjProgramClassNrpn, ExactlyTheListedBytesHaveNoNumber)
{
    // 5 + 1 + 4 + 21 + 2 + 1 = 34 bytes; the count guards the list itself against a mistyped
    // range.
    const auto expected = rangesToSet ({ { 125, 129 }, { 137, 137 }, { 204, 207 }, { 210, 230 }, { 233, 234 }, { 255, 255 } });
    ASSERT_EQ (expected.size(), 34u);

    std::set<int> actual;

    // Starts at 1 because byte 0 holds 0 as its genuine number and would otherwise count as a gap.
    for (int byte = 1; byte < 1024; ++byte)
        if (model().nrpnOfParam[byte] == 0)
            actual.insert (byte);

    EXPECT_EQ (actual, expected);

    for (int byte : expected)
    {
        EXPECT_FALSE (numberSentFor (byte).has_value()) << byte;
        EXPECT_FALSE (numberSentFor (byte + 1024).has_value()) << byte + 1024;
    }
}

TEST (ObjProgramClassNrpn, ExactlyTheListedNumbersReachNoByte)
{
    // These are 74 numbers. Of bytes 1 to 1023, 34 have no number and 20 share one with another
    // byte, which leaves 969 distinct numbers, and 1043 - 969 = 74.
    const auto unused = rangesToSet ({ { 27, 27 }, { 89, 96 }, { 100, 101 }, { 109, 109 }, { 112, 112 }, { 115, 115 }, { 126, 152 }, { 160, 161 }, { 164, 166 }, { 176, 176 }, { 178, 178 }, { 180, 181 }, { 188, 191 }, { 256, 275 } });

    for (int n = 1; n < 1044; ++n)
        EXPECT_EQ (model().paramOfNrpn[n] == 0, unused.count (n) == 1) << "number " << n;

    // 164 stays free for sequencer play A, which the MIDI link handles itself.
    for (int byte = 0; byte < 1024; ++byte)
        EXPECT_NE (model().nrpnOfParam[byte], 164) << byte;
}

TEST (ObjProgramClassNrpn, EveryNumberLeadsBackToItsByteExceptTheSharedNameNumbers)
{
    const auto& m = model();
    // Groups bytes by number, so a number claimed twice shows as a set of two. Byte 0 is let in
    // explicitly; the other zero entries mean "no number" and would pile up under number 0.
    std::map<int, std::set<int>> bytesOfNumber;

    for (int byte = 0; byte < 1024; ++byte)
        if (byte == 0 || m.nrpnOfParam[byte] != 0)
            bytesOfNumber[m.nrpnOfParam[byte]].insert (byte);

    for (const auto& [number, bytes] : bytesOfNumber)
    {
        // Number 471 belongs to byte 235 (471 - 236) and byte 451 (471 - 20). The reverse table
        // holds one byte per number, so only one of them can be reached.
        if (number >= 471 && number <= 490)
        {
            // A name character and a polyphonic-sequencer velocity share the
            // number; a received one reaches the sequencer's byte.
            EXPECT_EQ (bytes, (std::set<int> { number - 236, number - 20 })) << number;
            EXPECT_EQ (m.paramOfNrpn[number], number - 20) << number;
        }
        else
        {
            EXPECT_EQ (bytes.size(), 1u) << "number " << number;
            EXPECT_EQ (m.paramOfNrpn[number], *bytes.begin()) << "number " << number;
        }
    }
}

TEST (ObjProgramClassNrpn, LayerBTravelsOnLayerANumbersPlus2048)
{
    for (int byte = 0; byte < 1024; ++byte)
    {
        const auto numberA = numberSentFor (byte);
        const auto numberB = numberSentFor (byte + 1024);
        // Fatal on a mismatch, because numberB is dereferenced below after only numberA has been
        // checked.
        ASSERT_EQ (numberA.has_value(), numberB.has_value()) << byte;

        if (! numberA)
            continue;

        EXPECT_EQ (*numberB, *numberA + 2048) << byte;
        // An NRPN number has 14 bits; the largest one sent here is 1043 + 2048 = 3091.
        EXPECT_LT (*numberB, 1 << 14) << byte;

        // Name bytes do not return to themselves: byte 235 sends 471, which comes back as 451, 216
        // higher.
        const bool sharedName = byte >= 235 && byte <= 254;
        EXPECT_EQ (idReceivedFor (*numberA), sharedName ? byte + 216 : byte) << byte;
        EXPECT_EQ (idReceivedFor (*numberB), sharedName ? byte + 216 + 1024 : byte + 1024) << byte;
    }

    struct Case
    {
        int number;
        std::optional<int> id;
    };

    const Case received[] = {
        // clang-format off
        { 0, 0 }, { 2048, 1024 }, { 15, 22 }, { 2063, 1046 }, { 471, 451 }, { 2519, 1475 },
        { 1043, 1023 }, { 3091, 2047 }, { 192, 140 }, { 255, 203 },
        { 27, std::nullopt }, { 256, std::nullopt }, { 164, std::nullopt },
        { 2075, std::nullopt }, { 2304, std::nullopt },
        // clang-format on
    };

    for (const auto& c : received)
        EXPECT_EQ (idReceivedFor (c.number), c.id) << "number " << c.number;

    for (int n = 1044; n < 2048; ++n)
        EXPECT_FALSE (idReceivedFor (n).has_value()) << n;

    // 3092 is 1044 + 2048, the first number past layer B's last one.
    for (int n = 3092; n < 4096; ++n)
        EXPECT_FALSE (idReceivedFor (n).has_value()) << n;
}

//==============================================================================
TEST (ObjProgramClassHost, ColumnLengthsAndReadsOutside)
{
    const auto& m = model();
    EXPECT_EQ (m.hostToParam.size(), 417);
    // Indexed by id, and the highest id is 3004, hence 3005 entries against 417 on the host side.
    EXPECT_EQ (m.paramToHost.size(), 3005);
    EXPECT_EQ (m.hostCaptions.size(), 417);
    EXPECT_EQ (m.hostCount, 417);

    for (int index : { -1, 417, 5000 })
    {
        EXPECT_EQ (m.hostToParam[index], 0) << index;
        EXPECT_TRUE (m.hostCaptions[index].isEmpty()) << index;
    }

    for (int id : { -1, 3005, 5000 })
        EXPECT_EQ (m.paramToHost[id], 0) << id;
}

TEST (ObjProgramClassHost, SpecialAndArpeggiatorIds)
{
    const auto& m = model();

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (m.specialIds[i], 3000 + i);
        EXPECT_EQ (m.hostToParam[i], 3000 + i);
        EXPECT_EQ (m.paramToHost[3000 + i], i);
    }

    EXPECT_EQ (m.arpOnOffIdA, 136);
    EXPECT_EQ (m.arpOnOffIdB, 1160);
    EXPECT_EQ (m.hostToParam[7], m.arpOnOffIdA);
    EXPECT_EQ (m.hostToParam[8], m.arpOnOffIdB);
    EXPECT_EQ (m.paramToHost[136], 7);
    EXPECT_EQ (m.paramToHost[1160], 8);
}

TEST (ObjProgramClassHost, MapIsABijectionAndUnlistedIdsReadZero)
{
    const auto& m = model();
    std::set<int> listed;

    for (int h = 0; h < m.hostCount; ++h)
    {
        const int id = m.hostToParam[h];
        // The second member is false when the id is already in the set, which exposes a duplicate.
        // With the return lookup below, ids and host indices pair off one to one.
        EXPECT_TRUE (listed.insert (id).second) << "id " << id << " listed twice";
        EXPECT_EQ (m.paramToHost[id], h) << "host index " << h;
    }

    // Ids without a host parameter; 0 is also id 3000's host index.
    const auto unlisted = rangesToSet ({ { 137, 137 }, { 204, 207 }, { 210, 230 }, { 233, 1023 }, { 1161, 1161 }, { 1228, 1231 }, { 1234, 2999 } });

    // The unlisted ranges hold 2588 ids, and 3005 - 2588 = 417, the host count. Comparing two
    // truth values with EXPECT_NE puts each id in exactly one of the two sets.
    for (int id = 0; id < 3005; ++id)
    {
        const bool isListed = listed.count (id) == 1;
        EXPECT_NE (isListed, unlisted.count (id) == 1) << "id " << id;

        if (! isListed)
        {
            EXPECT_EQ (m.paramToHost[id], 0) << "id " << id;
        }
    }

    // An id without a host parameter reads the same 0 as id 3000, so a 0 alone does not tell them
    // apart.
    for (int id : { 137, 234, 256, 1255, 1256, 2048, 2999 })
        EXPECT_EQ (m.paramToHost[id], m.paramToHost[3000]) << id;
}

TEST (ObjProgramClassHost, LayerBlocksFollowTheLayerOrder)
{
    struct Span
    {
        int firstId;
        int lastId;
        int firstHostIndex;
    };

    // Layer A's block; the gated-sequencer steps come last.
    const Span spans[] = {
        // clang-format off
        { 0, 21, 19 }, { 24, 26, 41 }, { 30, 135, 44 }, { 138, 139, 150 },
        { 208, 209, 152 }, { 140, 203, 154 },
        // clang-format on
    };

    const auto& m = model();

    for (const auto& span : spans)
    {
        for (int id = span.firstId; id <= span.lastId; ++id)
        {
            // The spans hold 22 + 3 + 106 + 2 + 2 + 64 = 199 ids and fill host indices 19 to 217,
            // so layer B's copy starts at 218. Id 30 sits at 44 and its counterpart 1054 at 243.
            const int h = span.firstHostIndex + id - span.firstId;
            EXPECT_EQ (m.hostToParam[h], id) << "host index " << h;
            EXPECT_EQ (m.hostToParam[h + 199], id + 1024) << "host index " << h + 199;
        }
    }

    for (int h = 19; h <= 217; ++h)
        EXPECT_EQ (m.hostCaptions[h + 199], m.hostCaptions[h]) << "host index " << h;
}

TEST (ObjProgramClassHost, CaptionsAcrossTheList)
{
    struct Case
    {
        int hostIndex;
        int id;
        const char* caption;
    };

    // Ahead of the layer blocks a digit can name the layer: "VCA 1 LEVEL" is id 27 and "VCA 2
    // LEVEL" id 1051. Inside the blocks both layers share one text, so indices 19 and 218 both
    // read "OSC 1 FREQ".
    const Case cases[] = {
        // clang-format off
        { 0, 3000, "BANK NO." },        { 1, 3001, "PPROG NO." },      { 2, 3002, "SEQ PLAY A" },
        { 3, 3003, "SEQ PLAY B" },      { 4, 3004, "EDIT LAYER B" },   { 5, 231, "A-B MODE" },
        { 6, 232, "SPLIT POINT" },      { 7, 136, "ARP 1 ON/OFF" },    { 8, 1160, "ARP 2 ON/OFF" },
        { 9, 27, "VCA 1 LEVEL" },       { 10, 1051, "VCA 2 LEVEL" },   { 12, 1052, "VOICE 2 VOL" },
        { 13, 29, "PAN 1 SPREAD" },     { 16, 1046, "CUTOFF 2" },      { 18, 1047, "RESONANCE 2" },
        { 19, 0, "OSC 1 FREQ" },        { 21, 2, "FINE TUNE 1" },      { 25, 6, "SHAPE MOD" },
        { 26, 7, "SHAPE MOD" },         { 29, 10, "OSC1 KEYBOARD" },   { 32, 13, "OSC2 NOTE RESET" },
        { 39, 20, "P. B. RANGE" },      { 40, 21, "OSC SLOP" },        { 41, 24, "KEY AMOUNT" },
        { 43, 26, "4 POLE" },           { 44, 30, "AUX ENV DEST" },    { 45, 31, "AUX ENV REPEAT" },
        { 46, 32, "FLT ENV AMT" },      { 53, 39, "AMP DELAY" },       { 54, 40, "DELAY" },
        { 66, 52, "AUX RELEASE" },      { 67, 53, "LFO 1 FREQ" },      { 81, 67, "LFO 3 DESTN" },
        { 90, 76, "LFO 4 KEY SYNC" },   { 91, 77, "MOD SOURCE 1" },    { 99, 85, "MOD AMOUNT 1" },
        { 114, 100, "MOD DESTIN 8" },   { 118, 104, "PRESS DESTN" },   { 123, 109, "FOOT PD AMT" },
        { 124, 110, "FOOT PD  DESTN" }, { 125, 111, "G-SEQ 1 DESTIN" }, { 129, 115, "FX TYPE" },
        { 135, 121, "FX SYNC RATE" },   { 139, 125, "ASSIGN" },        { 143, 129, "NOTE 4" },
        { 144, 130, "BPM" },            { 149, 135, "ARP RELATCH" },   { 150, 138, "P-SEQ MODE" },
        { 151, 139, "SEQUENCER TYPE" }, { 152, 208, "DETUNE" },        { 153, 209, "PAN MOD" },
        { 154, 140, "GS 1 STEP 1" },    { 169, 155, "GS 1 STEP 16" },  { 170, 156, "GS 2 STEP 1" },
        { 217, 203, "GS 4 STEP 16" },   { 218, 1024, "OSC 1 FREQ" },   { 323, 1134, "FOOT PD  DESTN" },
        { 339, 1150, "NOTE 1" },        { 369, 1180, "GS 2 STEP 1" }, { 416, 1227, "GS 4 STEP 16" },
        // clang-format on
    };

    const auto& m = model();

    for (const auto& c : cases)
    {
        EXPECT_EQ (m.hostToParam[c.hostIndex], c.id) << "host index " << c.hostIndex;
        EXPECT_EQ (m.hostCaptions[c.hostIndex], juce::String (c.caption)) << "host index " << c.hostIndex;
    }
}
