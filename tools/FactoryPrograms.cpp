/*
 * Builds the factory program data from a table of 25 recipes, one for each category, and a seeded
 * number generator. buildBanks walks the banks and programs, picks a recipe by position, names the
 * program and seeds a generator for it. buildLayerA draws the values from the recipe's ranges, and
 * buildLayerB derives the second layer from the first without any draws. Both layers are copied
 * one after the other into the program's image. The output depends on the order of the draws as
 * well as on the table: adding, removing or moving a draw changes what the later draws of that
 * program give.
 */
#include "FactoryPrograms.h"

#include "model/ObjProgramClass_Rows.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>

namespace FactoryPrograms
{
    namespace
    {
    //==========================================================================
    // Layer bytes the recipes set, by what they hold.
        enum Byte : int
        {
        // clang-format off
        osc1Freq = 0, osc2Freq = 1, osc1Fine = 2, osc2Fine = 3, osc1Shape = 4, osc2Shape = 5,
        osc1ShapeMod = 6, osc2ShapeMod = 7, glideRate1 = 8, glideRate2 = 9,
        osc1Keyboard = 10, osc2Keyboard = 11, oscMix = 14, subLevel = 15, noiseLevel = 16, oscSync = 17,
        glideMode = 18, glideOn = 19, bendRange = 20, oscSlop = 21,
        cutoff = 22, resonance = 23, keyAmount = 24, audioMod = 25, fourPole = 26,
        vcaLevel = 27, voiceVolume = 28, panSpread = 29, auxDestination = 30, auxRepeat = 31,
        envelopeBase = 32,        // 32 + 3a + e: attribute a of envelope e
        lfoBase = 53,             // 53 + 4a + l: attribute a of LFO l
        modSourceBase = 77, modAmountBase = 85, modDestinationBase = 93,
        wheelAmount = 101, wheelDestination = 102, pressureAmount = 103, pressureDestination = 104,
        breathAmount = 105, velocityAmount = 107, pedalAmount = 109,
        seqDestinationBase = 111,
        fxType = 115, fxOn = 116, fxMix = 117, fxParam1 = 118, fxParam2 = 119, fxClockSync = 120, fxSyncRate = 121,
        keyMode = 122, unisonOn = 123, unisonVoices = 124,
        tempo = 130, clockDivide = 131, arpMode = 132, arpOctaves = 133, arpOn = 136,
        seqMode = 138, seqType = 139, seqStepBase = 140,
        unisonDetune = 208, abMode = 231, splitPoint = 232, category = 234, nameStart = 235,
        // clang-format on
        };

        constexpr int nameBytes = 20;
        // Names are cut to this length in programName; setName fills the rest of the 20 stored
        // bytes with spaces.
        constexpr int shownNameLength = 16;
        // Size of one layer. buildBanks also uses it as the offset of layer B, so an image must
        // hold at least 2 * 1024 = 2048 bytes.
        constexpr int layerBytes = 1024;

        enum Envelope
        {
            // These values are the e in the envelope byte formula, so their order is part of the
            // stored format. The envelopes are interleaved: the attack bytes of the filter, amp
            // and aux envelopes are 41, 42 and 43.
            filterEnv = 0,
            ampEnv = 1,
            auxEnv = 2
        };
        enum EnvAttribute
        {
            // The position in this list is the a in the byte formula, so entries can't be moved or
            // inserted. The last address is 32 + 3 * 6 + 2 = 52, just below lfoBase.
            envAmount = 0,
            envVelocity,
            envDelay,
            envAttack,
            envDecay,
            envSustain,
            envRelease
        };
        enum LfoAttribute
        {
            // Each attribute has a run of four bytes, one per LFO. With l counted from 0, the
            // shape of LFO 2 is at 53 + 4 * 1 + 1 = 58. The last address, 53 + 4 * 5 + 3 = 76, is
            // just below modSourceBase.
            lfoFrequency = 0,
            lfoShape,
            lfoAmount,
            lfoDestination,
            lfoClockSync,
            lfoKeySync
        };

    // Oscillator shapes as stored: 0 silences the oscillator.
        enum Shape
        {
            off = 0,
            saw = 1,
            sawTri = 2,
            tri = 3,
            square = 4
        };

    // Modulation destinations and sources used below (the destination and
    // source lists of the value captions).
        enum Destination
        {
            toNone = 0,
            toOsc2Freq = 2,
            toOscFreq = 3,
            toShapes = 9,
            toCutoff = 10,
            toVca = 13,
            toPan = 14,
            toLfo1Amount = 20
        };
        enum LfoShape
        {
            lfoTri = 0,
            lfoRevSaw = 1,
            lfoSaw = 2,
            lfoSquare = 3,
            lfoRandom = 4
        };
        enum Effect
        {
            // fxOff is more than a type number: when buildLayerA picks it, the effect is switched
            // off and its mix is set to 0.
            fxOff = 0,
            fxDelay = 1,
            fxStereoDelay = 2,
            fxBbd = 3,
            fxChorus = 4,
            fxPhaserHigh = 5,
            fxPhaserLow = 6,
            fxFlanger = 8,
            fxReverb = 10,
            fxRingMod = 11,
            fxDistortion = 12
        };

    // Bipolar amounts are stored with 127 as zero.
        constexpr int zeroAmount = 127;

    //==========================================================================
        struct Range
        {
            // Both ends are included. Equal ends fix the value, and then Seeded::in draws nothing,
            // so turning a fixed value into a real range shifts the later draws of that program.
            int lo, hi;
        };

        struct OscRecipe
        {
            int shape1, shape2;
            int interval;             // oscillator 2 above oscillator 1, in semitones
            Range fine2;              // oscillator 2 fine tune, 50 in tune
            // shapeMod is drawn from twice, once for each oscillator, so the two can get different
            // amounts out of the same range.
            Range mix, sub, noise, shapeMod;
            int sync;
        };

        struct FilterRecipe
        {
            // envAmount is on the scale where 127 is zero: { 160, 200 } means +33 to +73. No
            // recipe goes below 127, so none asks for a negative filter envelope.
            Range cutoff, resonance, envAmount, keyAmount;
            int fourPole;
        };
        struct EnvRecipe
        {
            Range attack, decay, sustain, release;
        };
        struct FxRecipe
        {
            // buildLayerA picks one of the two with equal chance. The mix and parameter ranges
            // serve whichever is picked, so they have to suit both. Naming the same type twice
            // fixes the choice, as the category 11 recipe does with fxOff.
            int type1, type2;
            Range mix, param1, param2;
            int clockSync;
        };

        struct MotionRecipe
        {
            int lfoShape, lfoDest;    // LFO 2; LFO 1 is the mod wheel's vibrato
            Range lfoFreq, lfoAmount;
            int lfoClockSync;
            int auxDest;              // envelope 3
            Range auxAmount;          // 127 is no modulation
            int auxRepeat;
        };

        struct PlayRecipe
        {
            int baseNote;             // oscillator 1 frequency
            int mono;                 // last-note priority, retriggered, with glide
            int unison;
            int arp;
            int sequence;
            int stack;                // layer B a complement stacked on layer A
        };

        struct Recipe
        {
            // This number is only stored in the program; buildBanks picks a recipe by its array
            // index. Because the table runs in order, index 7 holds category 8.
            int category;
            // All eight must be given. programName takes the count from the array size, so a name
            // left out at the end would be a null pointer used to make a std::string.
            std::array<const char*, 8> names;
            OscRecipe osc;
            FilterRecipe filter;
            EnvRecipe filterEnv, ampEnv;
            FxRecipe fx;
            MotionRecipe motion;
            PlayRecipe play;
        };

        // For recipes without motion. All its ranges have equal ends, so it uses up no draws, and
        // 127 as the envelope 3 amount is the stored zero.
        constexpr MotionRecipe still { lfoTri, toNone, { 0, 0 }, { 0, 0 }, 0, toNone, { 127, 127 }, 0 };

    // One recipe per program category, 1 to 25 in order. Each program picks its
    // values inside the recipe's ranges from its own seed.
        const Recipe recipes[] = {
        // clang-format off
        // category, names
        //   osc: shape1, shape2, interval, fine2, mix, sub, noise, shapeMod, sync
        //   filter: cutoff, resonance, envAmount, keyAmount, fourPole
        //   filter env, amp env: attack, decay, sustain, release
        //   fx: type1, type2, mix, param1, param2, clockSync
        //   motion: lfoShape, lfoDest, lfoFreq, lfoAmount, lfoClockSync, auxDest, auxAmount, auxRepeat
        //   play: baseNote, mono, unison, arp, sequence, stack
        { 1, { "Velvet Keys", "Electric Piano", "Tine Piano", "Pluck Keys", "Reed Piano", "Bright Keys", "Toy Piano", "Mellow Keys" },
          { tri, saw, 12, { 50, 54 }, { 25, 50 }, { 0, 20 }, { 0, 0 }, { 0, 10 }, 0 },
          { { 60, 85 }, { 0, 20 }, { 160, 200 }, { 40, 64 }, 1 },
          { { 0, 2 }, { 45, 65 }, { 20, 50 }, { 30, 45 } }, { { 0, 1 }, { 55, 75 }, { 40, 70 }, { 30, 45 } },
          { fxChorus, fxPhaserLow, { 30, 60 }, { 40, 80 }, { 40, 70 }, 0 },
          { lfoTri, toPan, { 40, 60 }, { 10, 30 }, 0, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 0 } },
        { 2, { "Drawbar Organ", "Perc Organ", "Church Organ", "Reed Organ", "Combo Organ", "Soft Organ", "Rock Organ", "Pipe Dream" },
          { square, tri, 12, { 50, 51 }, { 50, 80 }, { 30, 60 }, { 0, 0 }, { 0, 30 }, 0 },
          { { 90, 130 }, { 0, 10 }, { 127, 145 }, { 64, 90 }, 0 },
          { { 0, 0 }, { 20, 40 }, { 100, 127 }, { 10, 20 } }, { { 0, 2 }, { 0, 10 }, { 127, 127 }, { 5, 15 } },
          { fxPhaserLow, fxChorus, { 30, 60 }, { 60, 120 }, { 30, 60 }, 0 },
          { lfoTri, toPan, { 60, 90 }, { 20, 40 }, 0, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 0 } },
        { 3, { "Synth Strings", "Warm Strings", "Analog Strings", "Slow Strings", "Bright Strings", "Ensemble", "String Machine", "Cello Section" },
          { saw, saw, 0, { 55, 62 }, { 60, 68 }, { 0, 20 }, { 0, 5 }, { 0, 0 }, 0 },
          { { 70, 100 }, { 0, 15 }, { 135, 160 }, { 30, 60 }, 0 },
          { { 40, 70 }, { 60, 80 }, { 80, 110 }, { 60, 80 } }, { { 40, 70 }, { 60, 80 }, { 110, 127 }, { 55, 75 } },
          { fxChorus, fxReverb, { 50, 80 }, { 40, 90 }, { 50, 90 }, 0 },
          { lfoTri, toShapes, { 20, 40 }, { 10, 25 }, 0, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 1 } },
        { 4, { "Flute Lead", "Soft Lead", "Whistle", "Ocarina", "Mellow Lead", "Glass Lead", "Velvet Lead", "Sine Lead" },
          { tri, tri, 12, { 50, 53 }, { 10, 40 }, { 0, 20 }, { 0, 15 }, { 0, 0 }, 0 },
          { { 55, 80 }, { 0, 20 }, { 140, 170 }, { 50, 80 }, 0 },
          { { 5, 15 }, { 50, 60 }, { 60, 90 }, { 30, 40 } }, { { 5, 15 }, { 50, 60 }, { 110, 127 }, { 30, 45 } },
          { fxDelay, fxReverb, { 30, 50 }, { 100, 160 }, { 40, 70 }, 0 },
          still,
          { 48, 1, 0, 0, 0, 0 } },
        { 5, { "Saw Lead", "Bright Lead", "Square Lead", "Lead Stack", "Hot Wire", "Screamer", "Solo Saw", "Laser Lead" },
          { saw, square, 0, { 52, 58 }, { 50, 80 }, { 20, 50 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 100, 140 }, { 10, 40 }, { 160, 200 }, { 60, 90 }, 1 },
          { { 0, 0 }, { 40, 60 }, { 60, 90 }, { 25, 35 } }, { { 0, 3 }, { 55, 65 }, { 120, 127 }, { 25, 40 } },
          { fxStereoDelay, fxDistortion, { 25, 45 }, { 90, 150 }, { 40, 70 }, 0 },
          still,
          { 48, 1, 1, 0, 0, 0 } },
        { 6, { "Acid Lead", "Reso Lead", "Wah Lead", "Squelch Lead", "Talk Lead", "Reso Sweep", "Whine", "Peak Lead" },
          { saw, saw, 7, { 50, 54 }, { 40, 70 }, { 0, 30 }, { 0, 0 }, { 0, 0 }, 0 },
          { { 40, 70 }, { 90, 115 }, { 190, 230 }, { 60, 90 }, 1 },
          { { 0, 5 }, { 40, 70 }, { 20, 50 }, { 30, 40 } }, { { 0, 2 }, { 55, 65 }, { 120, 127 }, { 25, 40 } },
          { fxDelay, fxStereoDelay, { 25, 45 }, { 90, 150 }, { 40, 70 }, 0 },
          { lfoTri, toCutoff, { 30, 60 }, { 10, 30 }, 0, toNone, { 127, 127 }, 0 },
          { 48, 1, 0, 0, 0, 0 } },
        { 7, { "Sync Lead", "Hard Sync", "Sync Sweep", "Sync Brass", "Sync Bass", "Tearing Sync", "Sync Scream", "Sync Pluck" },
          { saw, saw, 12, { 50, 50 }, { 80, 127 }, { 0, 30 }, { 0, 0 }, { 0, 0 }, 1 },
          { { 100, 140 }, { 0, 30 }, { 150, 190 }, { 60, 90 }, 1 },
          { { 0, 5 }, { 40, 70 }, { 60, 90 }, { 30, 40 } }, { { 0, 3 }, { 55, 65 }, { 115, 127 }, { 25, 40 } },
          { fxStereoDelay, fxDistortion, { 20, 40 }, { 90, 150 }, { 40, 70 }, 0 },
          { lfoTri, toNone, { 0, 0 }, { 0, 0 }, 0, toOsc2Freq, { 167, 200 }, 0 },
          { 36, 1, 0, 0, 0, 0 } },
        { 8, { "Round Bass", "Soft Bass", "Deep Bass", "Warm Bass", "Finger Bass", "Muted Bass", "Tri Bass", "Mellow Bass" },
          { tri, square, 0, { 50, 52 }, { 20, 50 }, { 60, 100 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 30, 55 }, { 0, 20 }, { 150, 180 }, { 20, 50 }, 1 },
          { { 0, 0 }, { 35, 55 }, { 10, 30 }, { 15, 25 } }, { { 0, 0 }, { 55, 65 }, { 110, 127 }, { 15, 25 } },
          { fxOff, fxChorus, { 10, 25 }, { 40, 80 }, { 30, 60 }, 0 },
          still,
          { 24, 1, 0, 0, 0, 0 } },
        { 9, { "Rubber Bass", "Saw Bass", "Punch Bass", "Funk Bass", "Pluck Bass", "Bright Bass", "Square Bass", "Growl Bass" },
          { saw, square, 0, { 51, 55 }, { 40, 80 }, { 40, 80 }, { 0, 0 }, { 0, 30 }, 0 },
          { { 50, 80 }, { 10, 40 }, { 180, 220 }, { 30, 60 }, 1 },
          { { 0, 0 }, { 30, 50 }, { 10, 30 }, { 15, 25 } }, { { 0, 0 }, { 45, 55 }, { 90, 120 }, { 12, 20 } },
          { fxDistortion, fxOff, { 10, 30 }, { 60, 120 }, { 30, 60 }, 0 },
          still,
          { 24, 1, 0, 0, 0, 0 } },
        { 10, { "Acid Bass", "Reso Bass", "Squelch Bass", "Zap Bass", "Wow Bass", "Filter Bass", "Rez Bass", "Quack Bass" },
          { saw, saw, 0, { 50, 53 }, { 30, 60 }, { 20, 50 }, { 0, 0 }, { 0, 0 }, 0 },
          { { 20, 45 }, { 95, 120 }, { 200, 240 }, { 30, 60 }, 1 },
          { { 0, 0 }, { 25, 45 }, { 0, 15 }, { 15, 20 } }, { { 0, 0 }, { 40, 50 }, { 100, 120 }, { 12, 20 } },
          { fxDelay, fxDistortion, { 10, 20 }, { 90, 140 }, { 30, 60 }, 0 },
          still,
          { 24, 1, 0, 0, 0, 0 } },
        { 11, { "Sub Bass", "Deep Sub", "Sine Sub", "Sub Drop", "Low Boom", "Sub Rumble", "Floor Sub", "Dark Sub" },
          { tri, off, 0, { 50, 50 }, { 0, 0 }, { 100, 127 }, { 0, 0 }, { 0, 0 }, 0 },
          { { 30, 50 }, { 0, 5 }, { 127, 140 }, { 20, 40 }, 1 },
          { { 0, 0 }, { 40, 60 }, { 60, 90 }, { 15, 25 } }, { { 0, 2 }, { 55, 65 }, { 127, 127 }, { 15, 25 } },
          { fxOff, fxOff, { 0, 0 }, { 0, 0 }, { 0, 0 }, 0 },
          still,
          { 12, 1, 0, 0, 0, 0 } },
        { 12, { "Synth Brass", "Brass Stab", "Soft Brass", "Horn Section", "Fat Brass", "Poly Brass", "Trumpet Lead", "Brass Swell" },
          { saw, saw, 0, { 53, 58 }, { 60, 68 }, { 0, 30 }, { 0, 0 }, { 0, 0 }, 0 },
          { { 45, 70 }, { 0, 20 }, { 190, 220 }, { 40, 70 }, 1 },
          { { 10, 25 }, { 40, 60 }, { 50, 80 }, { 30, 40 } }, { { 5, 15 }, { 55, 65 }, { 110, 127 }, { 30, 45 } },
          { fxChorus, fxBbd, { 20, 40 }, { 40, 90 }, { 30, 60 }, 0 },
          { lfoTri, toNone, { 0, 0 }, { 0, 0 }, 0, toOscFreq, { 127, 140 }, 0 },
          { 36, 0, 0, 0, 0, 0 } },
        { 13, { "Clarinet", "Oboe", "Harmonica", "Accordion", "Marimba", "Kalimba", "Steel Drum", "Sitar" },
          { square, tri, 12, { 50, 52 }, { 20, 50 }, { 0, 10 }, { 0, 10 }, { 20, 60 }, 0 },
          { { 50, 90 }, { 0, 30 }, { 150, 180 }, { 50, 80 }, 0 },
          { { 2, 10 }, { 45, 55 }, { 50, 70 }, { 25, 35 } }, { { 2, 10 }, { 55, 65 }, { 100, 120 }, { 25, 40 } },
          { fxReverb, fxChorus, { 20, 40 }, { 60, 120 }, { 40, 80 }, 0 },
          still,
          { 36, 0, 0, 0, 0, 0 } },
        { 14, { "Slow Motion", "Evolving Pad", "Drifting", "Morph Pad", "Tidal", "Shifting Sand", "Nebula", "Slow Bloom" },
          { saw, tri, 7, { 52, 60 }, { 50, 80 }, { 0, 20 }, { 0, 10 }, { 10, 50 }, 0 },
          { { 50, 80 }, { 20, 60 }, { 150, 190 }, { 30, 60 }, 0 },
          { { 90, 120 }, { 100, 120 }, { 60, 90 }, { 90, 110 } }, { { 70, 100 }, { 90, 110 }, { 110, 127 }, { 90, 110 } },
          { fxReverb, fxStereoDelay, { 40, 70 }, { 100, 180 }, { 50, 90 }, 0 },
          { lfoTri, toCutoff, { 5, 20 }, { 20, 40 }, 0, toShapes, { 157, 187 }, 0 },
          { 36, 0, 0, 0, 0, 1 } },
        { 15, { "Pulse Motion", "Rhythm Pad", "Gated Pad", "Throb", "Wobble", "Chopper", "Stutter Pad", "Pulsar" },
          { saw, square, 0, { 52, 56 }, { 50, 80 }, { 0, 30 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 50, 80 }, { 30, 70 }, { 140, 170 }, { 30, 60 }, 1 },
          { { 0, 0 }, { 55, 65 }, { 70, 90 }, { 35, 45 } }, { { 5, 20 }, { 55, 65 }, { 120, 127 }, { 50, 70 } },
          { fxStereoDelay, fxPhaserHigh, { 30, 50 }, { 90, 150 }, { 40, 70 }, 1 },
          { lfoSquare, toVca, { 60, 100 }, { 50, 90 }, 1, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 0 } },
        { 16, { "Poly Synth", "Classic Poly", "Fat Poly", "Synth Stab", "Square Chord", "Saw Chord", "Poly Pluck", "Bright Poly" },
          { saw, square, 0, { 52, 57 }, { 50, 80 }, { 0, 30 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 70, 110 }, { 10, 40 }, { 170, 210 }, { 40, 70 }, 1 },
          { { 0, 0 }, { 40, 70 }, { 40, 70 }, { 30, 50 } }, { { 0, 5 }, { 55, 65 }, { 100, 127 }, { 30, 50 } },
          { fxChorus, fxStereoDelay, { 30, 50 }, { 50, 100 }, { 40, 70 }, 0 },
          still,
          { 36, 0, 0, 0, 0, 0 } },
        { 17, { "Choir", "Vox Pad", "Ooh Choir", "Aah Voices", "Vocoder Pad", "Formant Vox", "Air Choir", "Human Pad" },
          { tri, saw, 12, { 51, 55 }, { 30, 60 }, { 0, 10 }, { 5, 20 }, { 20, 60 }, 0 },
          { { 45, 70 }, { 40, 70 }, { 140, 160 }, { 40, 70 }, 0 },
          { { 30, 50 }, { 70, 90 }, { 80, 100 }, { 55, 70 } }, { { 35, 60 }, { 70, 90 }, { 115, 127 }, { 60, 80 } },
          { fxReverb, fxChorus, { 40, 60 }, { 100, 180 }, { 50, 90 }, 0 },
          { lfoTri, toShapes, { 20, 40 }, { 10, 30 }, 0, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 1 } },
        { 18, { "Glass Bell", "Tubular Bell", "Chime", "Music Box", "Crystal Bell", "Bell Pad", "Temple Bell", "Ice Bell" },
          { tri, square, 19, { 50, 52 }, { 40, 70 }, { 0, 0 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 90, 130 }, { 0, 20 }, { 160, 190 }, { 60, 100 }, 0 },
          { { 0, 0 }, { 70, 90 }, { 0, 10 }, { 65, 75 } }, { { 0, 0 }, { 85, 105 }, { 0, 0 }, { 80, 100 } },
          { fxRingMod, fxReverb, { 20, 50 }, { 60, 140 }, { 40, 90 }, 0 },
          still,
          { 48, 0, 0, 0, 0, 0 } },
        { 19, { "Harmonics", "Overtones", "Hollow Tones", "Spectral", "Partials", "Glass Harp", "Flageolet", "Airy Tones" },
          { tri, tri, 24, { 50, 53 }, { 40, 80 }, { 0, 10 }, { 0, 10 }, { 30, 80 }, 0 },
          { { 100, 140 }, { 0, 20 }, { 127, 150 }, { 60, 100 }, 0 },
          { { 10, 30 }, { 70, 90 }, { 80, 110 }, { 60, 80 } }, { { 10, 30 }, { 70, 90 }, { 100, 120 }, { 65, 80 } },
          { fxPhaserHigh, fxReverb, { 30, 60 }, { 40, 100 }, { 40, 80 }, 0 },
          { lfoTri, toShapes, { 10, 30 }, { 20, 50 }, 0, toNone, { 127, 127 }, 0 },
          { 48, 0, 0, 0, 0, 0 } },
        { 20, { "Seq Pulse", "Step Line", "Bass Seq", "Runner", "Pattern", "Berlin Seq", "Octave Seq", "Night Drive" },
          { saw, square, 0, { 51, 55 }, { 50, 80 }, { 20, 50 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 40, 70 }, { 50, 90 }, { 190, 220 }, { 30, 60 }, 1 },
          { { 0, 0 }, { 25, 45 }, { 0, 20 }, { 18, 22 } }, { { 0, 0 }, { 40, 50 }, { 60, 90 }, { 18, 25 } },
          { fxStereoDelay, fxDelay, { 30, 50 }, { 90, 150 }, { 40, 70 }, 1 },
          still,
          { 24, 0, 0, 0, 1, 0 } },
        { 21, { "Synth Tom", "Kick Drum", "Snare Hit", "Hi Hat", "Clap", "Woodblock", "Cowbell", "Perc Hit" },
          { tri, square, 0, { 50, 60 }, { 20, 60 }, { 0, 30 }, { 30, 90 }, { 0, 0 }, 0 },
          { { 60, 130 }, { 0, 40 }, { 180, 220 }, { 40, 80 }, 1 },
          { { 0, 0 }, { 20, 40 }, { 0, 0 }, { 15, 20 } }, { { 0, 0 }, { 25, 50 }, { 0, 0 }, { 20, 35 } },
          { fxOff, fxReverb, { 10, 30 }, { 40, 100 }, { 30, 60 }, 0 },
          { lfoTri, toNone, { 0, 0 }, { 0, 0 }, 0, toOscFreq, { 177, 217 }, 0 },
          { 36, 0, 0, 0, 0, 0 } },
        { 22, { "White Noise", "Wind", "Surf", "Rain", "Static", "Breath", "Noise Sweep", "Steam" },
          { off, off, 0, { 50, 50 }, { 0, 0 }, { 0, 0 }, { 127, 127 }, { 0, 0 }, 0 },
          { { 40, 100 }, { 40, 100 }, { 140, 200 }, { 20, 60 }, 0 },
          { { 30, 80 }, { 70, 90 }, { 50, 70 }, { 70, 90 } }, { { 30, 70 }, { 70, 90 }, { 100, 127 }, { 70, 100 } },
          { fxReverb, fxFlanger, { 40, 70 }, { 100, 180 }, { 50, 90 }, 0 },
          { lfoTri, toCutoff, { 5, 20 }, { 30, 60 }, 0, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 0 } },
        { 23, { "Laser", "Zap", "Siren", "Alarm", "Space Drone", "Robot", "UFO", "Bubbles" },
          { saw, square, 7, { 50, 70 }, { 40, 90 }, { 0, 30 }, { 0, 20 }, { 0, 40 }, 0 },
          { { 80, 130 }, { 40, 80 }, { 160, 220 }, { 40, 80 }, 0 },
          { { 0, 20 }, { 60, 100 }, { 40, 80 }, { 50, 80 } }, { { 0, 20 }, { 80, 100 }, { 127, 127 }, { 60, 90 } },
          { fxDelay, fxRingMod, { 30, 60 }, { 90, 200 }, { 50, 100 }, 0 },
          { lfoRandom, toOscFreq, { 80, 130 }, { 40, 100 }, 0, toOscFreq, { 207, 254 }, 1 },
          { 48, 0, 0, 0, 0, 0 } },
        { 24, { "Warm Pad", "Glass Pad", "Dark Pad", "Soft Pad", "Bright Pad", "Dream Pad", "Analog Pad", "Wide Pad" },
          { saw, tri, 12, { 53, 60 }, { 50, 70 }, { 0, 20 }, { 0, 5 }, { 0, 20 }, 0 },
          { { 50, 75 }, { 10, 30 }, { 140, 170 }, { 30, 60 }, 0 },
          { { 50, 80 }, { 80, 100 }, { 80, 110 }, { 70, 90 } }, { { 50, 80 }, { 80, 100 }, { 120, 127 }, { 70, 95 } },
          { fxChorus, fxReverb, { 40, 70 }, { 40, 120 }, { 50, 90 }, 0 },
          { lfoTri, toCutoff, { 10, 30 }, { 10, 25 }, 0, toNone, { 127, 127 }, 0 },
          { 36, 0, 0, 0, 0, 1 } },
        { 25, { "Arp Up", "Arp Down", "Arp Bounce", "Random Arp", "Bell Arp", "Pluck Arp", "Bass Arp", "Octave Arp" },
          { saw, square, 0, { 51, 55 }, { 50, 80 }, { 0, 30 }, { 0, 0 }, { 0, 20 }, 0 },
          { { 60, 90 }, { 20, 50 }, { 180, 210 }, { 40, 70 }, 1 },
          { { 0, 0 }, { 30, 45 }, { 10, 30 }, { 22, 28 } }, { { 0, 0 }, { 40, 55 }, { 40, 70 }, { 25, 40 } },
          { fxStereoDelay, fxDelay, { 30, 50 }, { 90, 150 }, { 40, 70 }, 1 },
          still,
          { 36, 0, 0, 1, 0, 0 } },
        // clang-format on
        };

        // Counted from the table, so a new recipe joins the rotation in buildBanks by itself. It
        // also changes which recipe falls on which program position, and so the contents of
        // existing programs.
        constexpr int categories = (int) (sizeof (recipes) / sizeof (recipes[0]));

    // Semitones of a minor-pentatonic line that the sequence programs walk.
        constexpr int sequenceScale[] = { 0, 3, 5, 7, 10, 12, 15, 17 };

    //==========================================================================
    // splitmix64: the same numbers on every machine and compiler.
        class Seeded
        {
        public:
            // The seed is the whole state, so equal seeds give equal runs of numbers. Pass a
            // Seeded by reference: a copy would repeat numbers that the caller draws again.
            explicit Seeded (std::uint64_t seed) : state (seed) {}

            std::uint64_t next()
            {
                // The state moves on by a fixed odd step, so it takes every 64-bit value once
                // before it repeats; the lines below only scramble the copy in z. Overflow is
                // expected here, since unsigned arithmetic wraps in a defined way.
                std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
                return z ^ (z >> 31);
            }

            // The remainder picks an offset from lo: for { 50, 54 } it is next() % 5, so 0 to 4,
            // giving 50 to 54. Equal or swapped ends return lo without a draw.
            // std::uniform_int_distribution would not do here, as its results can differ between
            // standard libraries.
            int in (Range r) { return r.hi <= r.lo ? r.lo : r.lo + (int) (next() % (std::uint64_t) (r.hi - r.lo + 1)); }
            // Gives 0 to n - 1. For n of 1 or less the result is 0 with no draw, which also avoids
            // a remainder by zero.
            int below (int n) { return n <= 1 ? 0 : (int) (next() % (std::uint64_t) n); }

        private:
            std::uint64_t state;
        };

    // One layer under construction: every value is held inside its row's range.
        class Layer
        {
        public:
            Layer()
            {
                for (int b = 0; b < layerBytes; ++b)
                {
                    rows[(size_t) b] = LayerRows::row (b);
                    // A byte that nothing sets later keeps the lowest value its row allows, which
                    // need not be 0. std::max catches a negative minimum, which would otherwise
                    // wrap to a large number in the cast.
                    bytes[(size_t) b] = (std::uint8_t) std::max (0, rows[(size_t) b].minimum);
                }
            }

            // A value outside the row's range is moved to the nearest limit without any report, so
            // a wrong number in a recipe shows up only as a limit value in the output. The index
            // is not checked and must be 0 to 1023.
            void set (int byte, int value)
            {
                const auto& r = rows[(size_t) byte];
                bytes[(size_t) byte] = (std::uint8_t) std::clamp (value, r.minimum, r.maximum);
            }

            int get (int byte) const { return bytes[(size_t) byte]; }

            void setEnvelope (Envelope e, const EnvRecipe& recipe, Seeded& rng)
            {
                // Separate statements fix the order of the draws: attack, decay, sustain, release.
                // As arguments of one function call they could be evaluated in another order by
                // another compiler.
                set (envelopeBase + 3 * envAttack + e, rng.in (recipe.attack));
                set (envelopeBase + 3 * envDecay + e, rng.in (recipe.decay));
                set (envelopeBase + 3 * envSustain + e, rng.in (recipe.sustain));
                set (envelopeBase + 3 * envRelease + e, rng.in (recipe.release));
            }

            void setLfo (int lfo, int attribute, int value) { set (lfoBase + 4 * attribute + lfo, value); }

        // Bytes that carry no parameter stay 0, whatever was set.
            void copyTo (std::uint8_t* image) const
            {
                // The group is tested here and not in set, so get still returns what was set for
                // such a byte. The target must have room for 1024 bytes.
                for (int b = 0; b < layerBytes; ++b)
                    image[b] = rows[(size_t) b].group == -1 ? 0 : bytes[(size_t) b];
            }

        private:
            std::array<LayerRows::Row, layerBytes> rows;
            std::array<std::uint8_t, layerBytes> bytes {};
        };

        void setName (Layer& layer, const std::string& name)
        {
            // Runs over all 20 bytes, so none is left at its row's minimum. The cast to unsigned
            // char keeps a character above 127 from arriving as a negative number, which the clamp
            // in set would turn into a limit value.
            for (int i = 0; i < nameBytes; ++i)
                layer.set (nameStart + i, i < (int) name.size() ? (unsigned char) name[(size_t) i] : ' ');
        }

        void setSequence (Layer& layer, Seeded& rng)
        {
        // Track 1 plays a pitch line, track 2 opens and closes the filter.
            layer.set (seqDestinationBase + 0, toOscFreq);
            layer.set (seqDestinationBase + 1, toCutoff);
            // Step values count two per semitone, so 24 is an octave and the line is based on 0,
            // 24 or 48. The highest possible step is 48 + 2 * 17 = 82.
            const int root = rng.below (3) * 24;
            for (int s = 0; s < 16; ++s)
            {
                // Steps 0, 4, 8 and 12 return to the root and use no draw; the others pick one of
                // the eight scale entries. With root 24 and degree 4 the step becomes 24 + 2 * 10
                // = 44.
                const int degree = (s % 4 == 0) ? 0 : rng.below ((int) std::size (sequenceScale));
                layer.set (seqStepBase + s, root + 2 * sequenceScale[degree]);
                // Track 2 starts 16 bytes after track 1, at 156, and its values lie between 20 and
                // 99.
                layer.set (seqStepBase + 16 + s, 20 + rng.below (80));
            }
        }

        // Starts from a layer of lowest values and overwrites the settings in a fixed order, with
        // the draws mixed in between. A new setting that needs a draw disturbs existing programs
        // least when it is drawn after all the others. The rng is left advanced for the caller.
        Layer buildLayerA (const Recipe& r, const std::string& name, Seeded& rng)
        {
            Layer a;

            const auto& osc = r.osc;
            a.set (osc1Freq, r.play.baseNote);
            a.set (osc2Freq, r.play.baseNote + osc.interval);
            a.set (osc1Fine, 50);
            a.set (osc2Fine, rng.in (osc.fine2));
            a.set (osc1Shape, osc.shape1);
            a.set (osc2Shape, osc.shape2);
            a.set (osc1ShapeMod, rng.in (osc.shapeMod));
            a.set (osc2ShapeMod, rng.in (osc.shapeMod));
            a.set (osc1Keyboard, 1);
            a.set (osc2Keyboard, 1);
            a.set (oscMix, rng.in (osc.mix));
            a.set (subLevel, rng.in (osc.sub));
            a.set (noiseLevel, rng.in (osc.noise));
            a.set (oscSync, osc.sync);
            a.set (oscSlop, rng.in ({ 4, 16 }));
            a.set (bendRange, 2);

            const auto& f = r.filter;
            a.set (cutoff, rng.in (f.cutoff));
            a.set (resonance, rng.in (f.resonance));
            a.set (keyAmount, rng.in (f.keyAmount));
            a.set (audioMod, 0);
            a.set (fourPole, f.fourPole);
            a.set (envelopeBase + 3 * envAmount + filterEnv, rng.in (f.envAmount));
            a.set (envelopeBase + 3 * envVelocity + filterEnv, rng.in ({ 20, 60 }));
            a.setEnvelope (filterEnv, r.filterEnv, rng);

            a.set (vcaLevel, 0);
            a.set (voiceVolume, rng.in ({ 105, 120 }));
            a.set (panSpread, rng.in ({ 0, 40 }));
            a.set (envelopeBase + 3 * envAmount + ampEnv, 127);
            a.set (envelopeBase + 3 * envVelocity + ampEnv, rng.in ({ 30, 70 }));
            a.setEnvelope (ampEnv, r.ampEnv, rng);

        // Envelope 3: a pitch blip, a shape sweep or a repeating sound effect.
            const auto& m = r.motion;
            a.set (auxDestination, m.auxDest);
            a.set (auxRepeat, m.auxRepeat);
            a.set (envelopeBase + 3 * envAmount + auxEnv, rng.in (m.auxAmount));
            // Drawn for every program, even when envelope 3 has no destination: decay and release
            // take one draw each, the fixed attack and sustain none.
            a.setEnvelope (auxEnv, { { 0, 0 }, { 20, 40 }, { 0, 0 }, { 20, 40 } }, rng);

        // LFO 1 is vibrato that the mod wheel brings in; LFO 2 is the recipe's motion.
            a.setLfo (0, lfoFrequency, rng.in ({ 70, 90 }));
            a.setLfo (0, lfoShape, lfoTri);
            // The wheel settings further down point the mod wheel at this amount, so with 0 here
            // there is no vibrato until the wheel is moved.
            a.setLfo (0, lfoAmount, 0);
            a.setLfo (0, lfoDestination, toOscFreq);
            a.setLfo (1, lfoFrequency, rng.in (m.lfoFreq));
            a.setLfo (1, lfoShape, m.lfoShape);
            // Without a destination the amount is 0 and no draw is made, whatever range the recipe
            // gives.
            a.setLfo (1, lfoAmount, m.lfoDest == toNone ? 0 : rng.in (m.lfoAmount));
            a.setLfo (1, lfoDestination, m.lfoDest);
            a.setLfo (1, lfoClockSync, m.lfoClockSync);
            a.setLfo (2, lfoFrequency, 60);
            a.setLfo (3, lfoFrequency, 60);

            // The neutral amount has to be written out. The constructor leaves bytes at their
            // row's minimum, and on a scale with its zero at 127 the minimum is not neutral. The
            // breath, velocity and pedal amounts below are set for the same reason.
            for (int slot = 0; slot < 8; ++slot)
                a.set (modAmountBase + slot, zeroAmount);
            // Gives 157 to 187, which is +30 to +60 around the stored zero; pressure gets +15 to
            // +40 in the same way.
            a.set (wheelAmount, zeroAmount + rng.in ({ 30, 60 }));
            a.set (wheelDestination, toLfo1Amount);
            a.set (pressureAmount, zeroAmount + rng.in ({ 15, 40 }));
            a.set (pressureDestination, toCutoff);
            a.set (breathAmount, zeroAmount);
            a.set (velocityAmount, zeroAmount);
            a.set (pedalAmount, zeroAmount);

            const auto& fx = r.fx;
            // In a recipe that pairs fxOff with a real effect, such as category 8, each program
            // has an even chance of having no effect. The mix draw is skipped for fxOff, so the
            // choice also decides which numbers the later settings get.
            const int type = rng.below (2) == 0 ? fx.type1 : fx.type2;
            a.set (fxType, type);
            a.set (fxOn, type == fxOff ? 0 : 1);
            a.set (fxMix, type == fxOff ? 0 : rng.in (fx.mix));
            a.set (fxParam1, rng.in (fx.param1));
            a.set (fxParam2, rng.in (fx.param2));
            a.set (fxClockSync, fx.clockSync);
            a.set (fxSyncRate, 3 + rng.below (4));

            const auto& play = r.play;
            a.set (keyMode, play.mono ? 5 : 2);
            // && binds tighter than ?:, so glide is on when the program is mono and the draw gives
            // 0. Programs that are not mono never reach the draw.
            a.set (glideOn, play.mono && rng.below (2) == 0 ? 1 : 0);
            a.set (glideRate1, rng.in ({ 15, 40 }));
            // Copied instead of drawn again, so both oscillators glide at the same rate.
            a.set (glideRate2, a.get (glideRate1));
            a.set (unisonOn, play.unison);
            a.set (unisonVoices, play.unison ? rng.in ({ 1, 3 }) : 0);
            a.set (unisonDetune, rng.in ({ 2, 6 }));

            a.set (tempo, rng.in ({ 100, 130 }));
            a.set (clockDivide, play.arp || play.sequence ? 6 : 2);
            // Mode 0 to 3 and octaves 0 to 2 are drawn for arpeggiator recipes only; the others
            // store 0 and use no draw.
            a.set (arpMode, play.arp ? rng.below (4) : 0);
            a.set (arpOctaves, play.arp ? rng.below (3) : 0);
            a.set (arpOn, play.arp);
            a.set (seqMode, 0);
            a.set (seqType, 0);
            if (play.sequence)
                setSequence (a, rng);

            // Layer B gets the same mode, split point, category and name, because it starts as a
            // copy of the finished layer A.
            a.set (abMode, play.stack ? 2 : 0);
            a.set (splitPoint, 60);
            a.set (category, r.category);
            setName (a, name);
            return a;
        }

    // Layer B mirrors layer A, or, for a stacked program, sounds an octave up
    // with the shapes swapped, a slower attack, a darker filter and a wider spread.
        Layer buildLayerB (const Recipe& r, const Layer& a)
        {
            // Starting from a copy keeps every setting not named below, such as the effect and the
            // tempo, equal in both layers. The changes read from a and not from b, so their order
            // does not matter.
            Layer b = a;
            if (! r.play.stack)
                return b;

            b.set (osc1Freq, a.get (osc1Freq) + 12);
            b.set (osc2Freq, a.get (osc2Freq) + 12);
            // When oscillator 2 is off, its shape would silence oscillator 1 of this layer, so
            // shape 1 is used instead.
            b.set (osc1Shape, r.osc.shape2 == off ? r.osc.shape1 : r.osc.shape2);
            b.set (osc2Shape, r.osc.shape1);
            // Mirrors the detune around 50, the in-tune value: 58 on layer A becomes 42 here, so
            // one layer is sharp where the other is flat.
            b.set (osc2Fine, 100 - a.get (osc2Fine));
            // The offsets from here on need no range check of their own: set clamps the result, so
            // a low cutoff stops at the row's minimum instead of wrapping below zero.
            b.set (cutoff, a.get (cutoff) - 10);
            b.set (envelopeBase + 3 * envAttack + ampEnv, a.get (envelopeBase + 3 * envAttack + ampEnv) + 10);
            b.set (panSpread, a.get (panSpread) + 30);
            return b;
        }

        // useOfCategory counts from 0. The first eight uses give the plain names, and later rounds
        // repeat them with a number. In the category 1 recipe, use 9 is 9 % 8 = 1 in round 9 / 8 =
        // 1, so "Electric Piano 2"; use 17 gives "Electric Piano 3".
        std::string programName (const Recipe& r, int useOfCategory)
        {
            const int stems = (int) r.names.size();
            std::string name = r.names[(size_t) (useOfCategory % stems)];
            if (const int round = useOfCategory / stems; round > 0)
            {
                const std::string suffix = " " + std::to_string (round + 1);
                // The stem is shortened to make room, not the suffix, or two rounds could end up
                // with the same name. "Electric Piano" has 14 characters and fills the 16 exactly
                // with " 2".
                name = name.substr (0, (size_t) (shownNameLength - (int) suffix.size())) + suffix;
            }
            return name.substr (0, (size_t) shownNameLength);
        }
    }

    std::vector<std::uint8_t> buildBanks()
    {
        // The cast comes first so that the whole product is computed as size_t and not as int.
        std::vector<std::uint8_t> data ((size_t) banks * programsPerBank * imageBytes, 0);
        // Declared outside the bank loop, so the count for a recipe carries on from bank to bank
        // and its names do not start again. A missing entry starts at 0.
        std::map<int, int> usesOfCategory;

        for (int bank = 0; bank < banks; ++bank)
        {
            for (int program = 0; program < programsPerBank; ++program)
            {
            // Every bank runs through all categories, about five programs each,
            // and each bank starts the round at another category.
                const int index = (program * categories / programsPerBank + 7 * bank) % categories;
                // With 25 recipes, program 0 takes index 0 in bank 0, 7 in bank 1, 14 in bank 2
                // and 21 in bank 3. The remainder above keeps the index inside the table.
                const Recipe& recipe = recipes[index];

                // The seed depends only on the program's position, so changing the ranges of one
                // recipe leaves the programs of the other recipes as they were. The + 1 keeps the
                // first program from getting a seed of 0, and the multiplier spreads neighbouring
                // seeds apart.
                Seeded rng (0x7E55A11Eull * (std::uint64_t) (bank * programsPerBank + program + 1));
                // The ++ comes after the read, so the first program of a recipe passes 0 and gets
                // its first name.
                const auto name = programName (recipe, usesOfCategory[index]++);
                const Layer a = buildLayerA (recipe, name, rng);
                const Layer b = buildLayerB (recipe, a);

                std::uint8_t* image = data.data() + ((size_t) bank * programsPerBank + (size_t) program) * imageBytes;
                a.copyTo (image);
                // Both copies have to stay ahead of the fill below, or a copy could write over the
                // four bytes it clears.
                b.copyTo (image + layerBytes);

            // The last four bytes never travel whole in a dump: keep them empty.
                std::fill (image + imageBytes - 4, image + imageBytes, (std::uint8_t) 0);
            }
        }

        return data;
    }
}
