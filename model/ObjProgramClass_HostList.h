#pragma once

// The host's parameter list, one row per host parameter: the parameter id
// behind it and the name the host shows. Set_HostPar reads the ids and
// Set_Captions the names from these same rows, so caption h always names the
// parameter at host index h.
namespace HostList
{
    struct Entry
    {
        int id;
        const char* caption;   // exact text, blanks included
    };

    // Host indices 0..18: the five special parameters, then the program-wide
    // parameters. In these captions "1" stands for layer A and "2" for layer B;
    // the layer parameters named here do not appear again in the layer blocks.
    inline constexpr Entry programEntries[] = {
        // clang-format off
        { 3000, "BANK NO." },
        { 3001, "PPROG NO." },
        { 3002, "SEQ PLAY A" },
        { 3003, "SEQ PLAY B" },
        { 3004, "EDIT LAYER B" },
        { 231,  "A-B MODE" },
        { 232,  "SPLIT POINT" },
        { 136,  "ARP 1 ON/OFF" },
        { 1160, "ARP 2 ON/OFF" },
        { 27,   "VCA 1 LEVEL" },
        { 1051, "VCA 2 LEVEL" },
        { 28,   "VOICE 1 VOL" },
        { 1052, "VOICE 2 VOL" },
        { 29,   "PAN 1 SPREAD" },
        { 1053, "PAN 2 SPREAD" },
        { 22,   "CUTOFF 1" },
        { 1046, "CUTOFF 2" },
        { 23,   "RESONANCE 1" },
        { 1047, "RESONANCE 2" },
        // clang-format on
    };

    // The layer block, in layer order, by layer-A id. Layer A's block follows
    // the program entries and layer B's block (ids plus 1024, same captions)
    // follows layer A's. The gated-sequencer steps close each block; their
    // rows follow gatedStepEntries below.
    inline constexpr Entry layerEntries[] = {
        // clang-format off
        { 0,   "OSC 1 FREQ" },
        { 1,   "OSC 2 FREQ" },
        { 2,   "FINE TUNE 1" },
        { 3,   "FINE TUNE 2" },
        { 4,   "OSC 1 SHAPE" },
        { 5,   "OSC 2 SHAPE" },
        { 6,   "SHAPE MOD" },
        { 7,   "SHAPE MOD" },
        { 8,   "OSC 1 RATE" },
        { 9,   "OSC 2 RATE" },
        { 10,  "OSC1 KEYBOARD" },
        { 11,  "OSC2 KEYBOARD" },
        { 12,  "OSC1 NOTE RESET" },
        { 13,  "OSC2 NOTE RESET" },
        { 14,  "OSC MIX" },
        { 15,  "SUB LEVEL" },
        { 16,  "NOISE" },
        { 17,  "SYNC" },
        { 18,  "MODE" },
        { 19,  "ON/OFF" },
        { 20,  "P. B. RANGE" },
        { 21,  "OSC SLOP" },

        { 24,  "KEY AMOUNT" },
        { 25,  "AUDIO MOD" },
        { 26,  "4 POLE" },

        { 30,  "AUX ENV DEST" },
        { 31,  "AUX ENV REPEAT" },

        // The three envelopes, interleaved stage by stage: filter, amplifier,
        // auxiliary. The auxiliary delay is plainly "DELAY".
        { 32,  "FLT ENV AMT" },
        { 33,  "AMP ENV AMT" },
        { 34,  "AUX ENV AMT" },
        { 35,  "FLT VELOCITY" },
        { 36,  "AMP VELOCITY" },
        { 37,  "AUX VELOCITY" },
        { 38,  "FLT DELAY" },
        { 39,  "AMP DELAY" },
        { 40,  "DELAY" },
        { 41,  "FLT ATTACK" },
        { 42,  "AMP ATTACK" },
        { 43,  "AUX ATTACK" },
        { 44,  "FLT DECAY" },
        { 45,  "AMP DECAY" },
        { 46,  "AUX DECAY" },
        { 47,  "FLT SUSTAIN" },
        { 48,  "AMP SUSTAIN" },
        { 49,  "AUX SUSTAIN" },
        { 50,  "FLT RELEASE" },
        { 51,  "AMP RELEASE" },
        { 52,  "AUX RELEASE" },

        { 53,  "LFO 1 FREQ" },
        { 54,  "LFO 2 FREQ" },
        { 55,  "LFO 3 FREQ" },
        { 56,  "LFO 4 FREQ" },
        { 57,  "LFO 1 SHAPE" },
        { 58,  "LFO 2 SHAPE" },
        { 59,  "LFO 3 SHAPE" },
        { 60,  "LFO 4 SHAPE" },
        { 61,  "LFO 1 AMOUNT" },
        { 62,  "LFO 2 AMOUNT" },
        { 63,  "LFO 3 AMOUNT" },
        { 64,  "LFO 4 AMOUNT" },
        { 65,  "LFO 1 DESTN" },
        { 66,  "LFO 2 DESTN" },
        { 67,  "LFO 3 DESTN" },
        { 68,  "LFO 4 DESTN" },
        { 69,  "LFO 1 CLK SYNC" },
        { 70,  "LFO 2 CLK SYNC" },
        { 71,  "LFO 3 CLK SYNC" },
        { 72,  "LFO 4 CLK SYNC" },
        { 73,  "LFO 1 KEY SYNC" },
        { 74,  "LFO 2 KEY SYNC" },
        { 75,  "LFO 3 KEY SYNC" },
        { 76,  "LFO 4 KEY SYNC" },

        { 77,  "MOD SOURCE 1" },
        { 78,  "MOD SOURCE 2" },
        { 79,  "MOD SOURCE 3" },
        { 80,  "MOD SOURCE 4" },
        { 81,  "MOD SOURCE 5" },
        { 82,  "MOD SOURCE 6" },
        { 83,  "MOD SOURCE 7" },
        { 84,  "MOD SOURCE 8" },
        { 85,  "MOD AMOUNT 1" },
        { 86,  "MOD AMOUNT 2" },
        { 87,  "MOD AMOUNT 3" },
        { 88,  "MOD AMOUNT 4" },
        { 89,  "MOD AMOUNT 5" },
        { 90,  "MOD AMOUNT 6" },
        { 91,  "MOD AMOUNT 7" },
        { 92,  "MOD AMOUNT 8" },
        { 93,  "MOD DESTIN 1" },
        { 94,  "MOD DESTIN 2" },
        { 95,  "MOD DESTIN 3" },
        { 96,  "MOD DESTIN 4" },
        { 97,  "MOD DESTIN 5" },
        { 98,  "MOD DESTIN 6" },
        { 99,  "MOD DESTIN 7" },
        { 100, "MOD DESTIN 8" },

        { 101, "MOD WH AMOUNT" },
        { 102, "MOD WH DESTIN" },
        { 103, "PRESS AMOUNT" },
        { 104, "PRESS DESTN" },
        { 105, "BREATH AMOUNT" },
        { 106, "BREATH DESTIN" },
        { 107, "VELOC AMOUNT" },
        { 108, "VELOC DESTIN" },
        { 109, "FOOT PD AMT" },
        { 110, "FOOT PD  DESTN" },   // two blanks, as the host has always shown it

        { 111, "G-SEQ 1 DESTIN" },
        { 112, "G-SEQ 2 DESTIN" },
        { 113, "G-SEQ 3 DESTIN" },
        { 114, "G-SEQ 4 DESTIN" },

        { 115, "FX TYPE" },
        { 116, "FX ON/OFF" },
        { 117, "FX MIX" },
        { 118, "FX PARAM 1" },
        { 119, "FX PARAM 2" },
        { 120, "FX CLK SYNC" },
        { 121, "FX SYNC RATE" },

        // 125..129 have no control in the editor but are host parameters.
        { 122, "KEY MODE" },
        { 123, "UNISON" },
        { 124, "UNISON MODE" },
        { 125, "ASSIGN" },
        { 126, "NOTE 1" },
        { 127, "NOTE 2" },
        { 128, "NOTE 3" },
        { 129, "NOTE 4" },

        { 130, "BPM" },
        { 131, "CLK DIVIDE" },
        { 132, "ARP MODE" },
        { 133, "ARP OCTAVES" },
        { 134, "ARP REPEATS" },
        { 135, "ARP RELATCH" },

        { 138, "P-SEQ MODE" },
        { 139, "SEQUENCER TYPE" },

        { 208, "DETUNE" },
        { 209, "PAN MOD" },
        // clang-format on
    };

    // The gated-sequencer steps close the layer block: track t (1..4), step s
    // (1..16) at id 140 + 16 (t - 1) + (s - 1), captioned "GS t STEP s".
    struct GatedSteps
    {
        int firstId;
        int tracks;
        int stepsPerTrack;
    };

    inline constexpr GatedSteps gatedStepEntries { 140, 4, 16 };

    inline constexpr int layerIdOffset = 1024;   // layer B's id is layer A's plus 1024
}
