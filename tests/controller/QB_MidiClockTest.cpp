/*
 * Drives the MIDI clock generator with scripted and random transport movements and compares the
 * messages it emits, their sample positions and the state it keeps between blocks. The generator
 * sees the transport just once per block, so the tests change the play head between blocks,
 * generate, and then advance the head by the block length. Short scripts pin exact positions, a
 * ten-minute run checks for accumulated error, and further tests cover unusable input, the output
 * port and its switch, and allocation on the audio thread. Each test builds its own clock, since
 * what it sends depends on the previous block.
 */
#include "controller/QB_MidiClock.h"
#include "platform/Clock.h"
#include "platform/VirtualMidiDevices.h"
#include "support/AllocationCounter.h"
#include "support/FakePlayHead.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//==============================================================================
// "F8@100" for a tick at sample 100, "F2:5@256" for a song position of 5
// sixteenths, "FB@.." Continue, "FC@.." Stop; anything else by its status byte.
    std::string describe (const juce::MidiMessage& m, juce::int64 sample)
    {
        // The first byte is the status, and the number is switched back to decimal after it so
        // that positions print in decimal. A song position carries its low seven bits first: data
        // bytes 127 and 127 give 127 + 127 * 128 = 16383.
        const auto* d = m.getRawData();
        std::ostringstream s;
        s << std::uppercase << std::hex << (int) d[0] << std::dec;

        if (d[0] == 0xF2 && m.getRawDataSize() == 3)
            s << ':' << ((int) d[1] | ((int) d[2] << 7));

        s << '@' << sample;
        return s.str();
    }

// Expands "F8@100+960x3" into "F8@100 F8@1060 F8@2020".
    std::string expandTrains (const std::string& expected)
    {
        // Reading by whitespace and joining with one space gives the same spacing as runScript's
        // log, so the two strings can be compared directly, even where an expectation is split
        // over several literals.
        std::istringstream in (expected);
        std::string token, result;

        while (in >> token)
        {
            // A token is expanded only when it holds both marks; otherwise it passes through
            // unchanged. In "F8@100+960x5" the head is "F8@", the first position 100, the step 960
            // and the count 5, so the last event lands on 100 + 4 * 960 = 3940.
            const auto plus = token.find ('+');
            const auto times = token.find ('x');

            if (plus != std::string::npos && times != std::string::npos)
            {
                const auto at = token.find ('@');
                const auto head = token.substr (0, at + 1);
                const auto first = std::stoll (token.substr (at + 1, plus - at - 1));
                const auto step = std::stoll (token.substr (plus + 1, times - plus - 1));
                const auto count = std::stoll (token.substr (times + 1));

                for (long long i = 0; i < count; ++i)
                    result += (result.empty() ? "" : " ") + head + std::to_string (first + i * step);
            }
            else
            {
                result += (result.empty() ? "" : " ") + token;
            }
        }

        return result;
    }

// A generator with its block buffer sized for blocks of up to maxBlock samples.
    struct PreparedClock
    {
        // Preparation runs in the constructor body, after both members exist, because the clock's
        // prepare works on the buffer. A test that passes longer blocks than maxBlock may lose
        // events.
        explicit PreparedClock (int maxBlock) { clock.prepare (buffer, maxBlock); }

        // The order of these two members matters: the tests unpack the struct as [clock, buffer],
        // and structured bindings follow declaration order.
        QB_MidiClock clock;
        juce::MidiBuffer buffer;
    };

    QB_ClockTransport playingAt (double ppq, double bpm)
    {
        // Recording, looping and the loop points keep their defaults, so a test using this
        // transport sees no loop handling.
        QB_ClockTransport t;
        t.isPlaying = true;
        t.ppqPosition = ppq;
        t.bpm = bpm;
        return t;
    }

//==============================================================================
    struct Step
    {
        enum Kind
        {
            // The one kind that generates events and moves time. The other kinds change just the
            // play head, so their effect shows at the first sample of the next block.
            block,
            play,
            record,
            stop,
            locate,
            tempo,
            loop,
            silent
        };
        Kind kind;
        // Holds a block length, a position or a tempo according to kind; a block length is stored
        // as a double and cast back to int when run. The second value is used by loop alone, for
        // its end.
        double value = 0.0;
        double value2 = 0.0;
    };

    // clang-format off
    Step block (int n)                  { return { Step::block, (double) n }; }
    Step play()                         { return { Step::play }; }
    Step record()                       { return { Step::record }; }
    Step stop()                         { return { Step::stop }; }
    // A position between sixteenths is announced as the next one. For 1.1 quarter notes, 1.1 * 4 =
    // 4.4 gives song position 5, which lies at 1.25; at 23040 samples per quarter note, Continue
    // follows 0.15 * 23040 = 3456 samples after the block start, while ticks already run before
    // it.
    Step locate (double ppq)            { return { Step::locate, ppq }; }
    // A new tempo changes the spacing but not the phase. After 2000 samples at 125 per minute the
    // transport is 2.083 ticks in; at 100 per minute a tick is 1200 samples, so the third tick
    // comes 0.917 * 1200 = 1100 samples later, at 2100 + 1100 = 3200.
    Step tempo (double bpm)             { return { Step::tempo, bpm }; }
    // Start and end are in quarter notes. A loop from 4.0 to 4.25 lasts 5760 samples; started at
    // sample 100 it ends at 5860, so Stop is expected one tick earlier, at 4900, and the song
    // position and Continue at 5860.
    Step loop (double start, double end) { return { Step::loop, start, end }; }
    // From here on the play head gives no position, which the clock reads as a stop at zero. The
    // script using it therefore expects Stop and song position 0 once, although the head was
    // playing.
    Step silent()                       { return { Step::silent }; }
    // clang-format on

    struct Script
    {
        const char* name;
        double rate;
        double bpm;
        double startPpq;
        std::vector<Step> steps;
        // Long scripts leave the ticks out of the log to keep the expected text readable; the
        // generator still produces them.
        bool withTicks;           // false: only the transport messages are compared
        std::string expected;     // events at absolute sample positions
    };

// Runs the script as a host would: each block reads the play head at its start,
// generates, and the transport then moves on by the block.
    std::string runScript (const Script& script)
    {
        FakePlayHead head;
        head.setSampleRate (script.rate);
        head.setTempo (script.bpm);
        head.locate (script.startPpq);

        // Room for blocks of 131072 samples, more than the longest one in the table, 88200. A
        // longer block needs a larger figure here, or its late events may be dropped.
        PreparedClock prepared (1 << 17);
        // Bound by reference, so the clock's state carries over from block to block; a copy would
        // also detach the buffer from the prepared one.
        auto& [clock, buffer] = prepared;

        juce::int64 offset = 0;
        std::string log;

        for (const auto& step : script.steps)
        {
            switch (step.kind)
            {
                case Step::block:
                {
                    const int n = (int) step.value;
                    // Without this, events left from the previous block could be logged again at
                    // the new offset.
                    buffer.clear();
                    // The play head is read before it advances, so the generator gets the position
                    // of the block's first sample. Advancing first would shift each expected event
                    // by one block.
                    clock.generateMidiclock (QB_ClockTransport::fromPlayHead (&head), &buffer, n, script.rate);

                    for (const auto meta : buffer)
                    {
                        const auto m = meta.getMessage();
                        if (! script.withTicks && m.getRawData()[0] == 0xF8)
                            continue;

                        // Event positions count from the start of their block; adding the samples
                        // already run makes them absolute, so a script's expectation does not
                        // depend on how it is cut into blocks.
                        log += (log.empty() ? "" : " ") + describe (m, offset + meta.samplePosition);
                    }

                    head.advance (n);
                    offset += n;
                    break;
                }
                // clang-format off
                case Step::play:    head.play(); break;
                case Step::record:  head.play (true); break;
                case Step::stop:    head.stop(); break;
                case Step::locate:  head.locate (step.value); break;
                case Step::tempo:   head.setTempo (step.value); break;
                case Step::loop:    head.setLoop (step.value, step.value2); break;
                case Step::silent:  head.setAnswers (false); break;
                // clang-format on
            }
        }

        return log;
    }

// At 125 per minute and 48 kHz a tick is 960 samples, a sixteenth 5760 and a
// quarter note 23040, so every expected position is a whole sample.
    const std::vector<Script>& scripts()
    {
        // Built once on first use. Tick positions that are not whole are rounded up: at 120 per
        // minute and 44.1 kHz a tick is 918.75 samples, so ticks from sample 100 fall on 1019,
        // 1938, 2857 and 3775. The first block sends Stop and a song position when stopped, but no
        // Stop when already playing. Song positions are held between 0 and 16383: quarter note
        // 5000 would be sixteenth 20000 and is sent as 16383, while a start at -1.0 sends 0 and
        // continues one quarter note later.
        static const std::vector<Script> table {
            // clang-format off
            { "FirstStoppedBlockSendsStopAndSongPositionOnce", 48000, 125, 0.0,
              { block (256), block (256) }, true,
              "FC@0 F2:0@0" },
    
            { "PlayFromWhereItStoppedSendsOnlyContinue", 48000, 125, 0.0,
              { block (100), play(), block (1000), block (1000) }, true,
              "FC@0 F2:0@0 FB@100 F8@100 F8@1060 F8@2020" },
    
            { "LocateWhileStoppedThenPlayContinuesOnNextSixteenth", 48000, 125, 0.0,
              { block (256), locate (1.1), block (256), play(), block (1000), block (3000) }, true,
              "FC@0 F2:0@0 FC@256 F2:5@256 F8@1088 F8@2048 F8@3008 FB@3968 F8@3968" },
    
            { "PlayFromNewPlaceSendsSongPositionOfItsSixteenth", 48000, 125, 0.0,
              { block (256), locate (1.1), play(), block (4000) }, true,
              "FC@0 F2:0@0 F2:5@256 F8@832 F8@1792 F8@2752 FB@3712 F8@3712" },
    
            { "StopSendsStopAndSongPositionOnceUntilMoved", 48000, 125, 0.0,
              { block (100), play(), block (2000), stop(), block (500), block (500),
                locate (2.0), block (100), block (100) }, true,
              "FC@0 F2:0@0 FB@100 F8@100 F8@1060 F8@2020 FC@2100 F2:1@2100 FC@3100 F2:8@3100" },
    
            { "JumpWhilePlayingStopsAndContinuesOnTheNewSixteenth", 48000, 125, 0.0,
              { block (100), play(), block (2000), locate (3.3), block (5000) }, true,
              "FC@0 F2:0@0 FB@100 F8@100 F8@1060 F8@2020 FC@2100 F2:14@2100 "
              "F8@2868 F8@3828 F8@4788 F8@5748 FB@6708 F8@6708" },
    
            { "SecondJumpBeforeContinueSendsOnlyTheSongPosition", 48000, 125, 1.1,
              { block (100), play(), block (1000), locate (2.1), block (1000) }, true,
              "FC@0 F2:5@0 F8@676 F2:9@1100 F8@1676" },
    
            { "LoopStopsOneTickBeforeItsEndAndContinuesAtItsStart", 48000, 125, 4.0,
              { loop (4.0, 4.25), block (100), play(), block (5760), block (5760) }, true,
              "FC@0 F2:16@0 FB@100 F8@100+960x5 FC@4900 F8@4900 "
              "F2:16@5860 FB@5860 F8@5860+960x5 FC@10660 F8@10660" },
    
            { "LoopOfFourBeatsAt120And44100", 44100, 120, 4.0,
              { loop (4.0, 8.0), block (100), play(), block (88200), block (1000) }, false,
              "FC@0 F2:16@0 FB@100 FC@87381 F2:16@88300 FB@88300" },
    
            { "PlayingOnFromTheLoopEndSendsNoStopAfterIt", 48000, 125, 8.0,
              { loop (4.0, 8.0), block (100), play(), block (5000) }, true,
              "FC@0 F2:32@0 FB@100 F8@100+960x6" },
    
            { "TicksStayOnTheBeatGridAt120And44100", 44100, 120, 0.0,
              { block (100), play(), block (4000) }, true,
              "FC@0 F2:0@0 FB@100 F8@100 F8@1019 F8@1938 F8@2857 F8@3775" },
    
            { "TempoChangeKeepsTheBeatGrid", 48000, 125, 0.0,
              { block (100), play(), block (2000), tempo (100), block (3000) }, true,
              "FC@0 F2:0@0 FB@100 F8@100 F8@1060 F8@2020 F8@3200 F8@4400" },
    
            { "RecordingRunsTheClockLikePlaying", 48000, 125, 0.0,
              { block (100), record(), block (1000) }, true,
              "FC@0 F2:0@0 FB@100 F8@100 F8@1060" },
    
            { "PreRollSendsSongStartAndContinuesAtPositionZero", 48000, 125, -1.0,
              { block (100), play(), block (24000) }, false,
              "FC@0 F2:0@0 FB@23140" },
    
            { "SongPositionBeyondFourteenBitsIsClamped", 48000, 125, 5000.0,
              { block (100), locate (4095.5), block (100) }, true,
              "FC@0 F2:16383@0 FC@100 F2:16382@100" },
    
            { "FirstBlockAlreadyPlayingSendsSongPositionAndContinue", 48000, 125, 0.0,
              { play(), block (1000) }, true,
              "F2:0@0 FB@0 F8@0 F8@960" },
    
            { "PlayHeadThatAnswersNothingReadsAsStoppedAtZero", 48000, 125, 3.0,
              { block (100), play(), block (1000), silent(), block (100), block (100) }, false,
              "FC@0 F2:12@0 FB@100 FC@1100 F2:0@1100" },
            // clang-format on
        };
        return table;
    }

    // GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
    // Script. Without it a failure would print the parameter as raw bytes.
    void PrintTo (const Script& script, std::ostream* os) { *os << script.name; }

    class TransportScript : public ::testing::TestWithParam<Script>
    {};

    TEST_P (TransportScript, SendsExactlyTheExpectedEvents)
    {
        // Comparing whole strings checks order, position and count together, so an extra or
        // repeated message fails just as a missing one does.
        EXPECT_EQ (runScript (GetParam()), expandTrains (GetParam().expected));
    }

    // The script name becomes part of the test name, so it must be unique in the table and hold
    // only characters GoogleTest accepts there, with no spaces.
    INSTANTIATE_TEST_SUITE_P (QB_MidiClock, TransportScript, ::testing::ValuesIn (scripts()),
                              [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
    struct Drift
    {
        double bpm;
        double rate;
    };

    void PrintTo (const Drift& d, std::ostream* os) { *os << d.bpm << " per minute at " << d.rate << " Hz"; }

    class TenMinutesOfTransport : public ::testing::TestWithParam<Drift>
    {};

// Ten minutes of playback in random block sizes: the ticks stay on the host's
// beat grid, with no drift, and the synthesizer never hears a false jump.
    TEST_P (TenMinutesOfTransport, TicksFollowTheBeatGridWithoutDrift)
    {
        const auto [bpm, rate] = GetParam();
        // With 24 ticks per quarter note, 120 per minute at 44.1 kHz gives 60 * 44100 / (24 * 120)
        // = 918.75 samples. The fraction matters: a generator that rounded its step would drift
        // visibly over ten minutes.
        const double samplesPerTick = 60.0 * rate / (24.0 * bpm);
        const auto total = (juce::int64) (600.0 * rate);

        FakePlayHead head;
        head.setSampleRate (rate);
        head.setTempo (bpm);
        head.play();

        PreparedClock prepared (4096);
        auto& [clock, buffer] = prepared;

        // The seed is fixed for each tempo and rate, so a failure repeats with the same generated
        // block sizes on the same library.
        std::mt19937 random (12345u + (unsigned) bpm + (unsigned) rate);
        std::uniform_int_distribution<int> blockSize (1, 4096);

        std::vector<juce::int64> ticks;
        ticks.reserve ((size_t) (total / samplesPerTick) + 16);
        int continues = 0, stops = 0, songPositions = 0;

        for (juce::int64 done = 0; done < total;)
        {
            // The last block is cut to end exactly on the total. Blocks of a single sample are
            // possible, so a tick must be neither lost nor doubled at a block edge.
            const int n = (int) std::min<juce::int64> (blockSize (random), total - done);
            buffer.clear();
            clock.generateMidiclock (QB_ClockTransport::fromPlayHead (&head), &buffer, n, rate);

            for (const auto meta : buffer)
            {
                switch (meta.data[0])
                {
                    case 0xF8: ticks.push_back (done + meta.samplePosition); break;
                    case 0xFB: ++continues; break;
                    case 0xFC: ++stops; break;
                    case 0xF2: ++songPositions; break;
                    default: ADD_FAILURE() << "unexpected status " << (int) meta.data[0]; break;
                }
            }

            head.advance (n);
            done += n;
        }

        // One Continue and one song position belong to the first block, which starts already
        // playing. More of either, or a Stop, would mean that rounding in the reported position
        // was taken for a jump.
        EXPECT_EQ (continues, 1);
        EXPECT_EQ (stops, 0);
        EXPECT_EQ (songPositions, 1);

        const double beats = head.ppq();
        // The tick at position zero counts, so ten minutes at 120 per minute are 1200 beats and
        // about 28800 ticks. The tolerance of one allows for a tick right at the end, and this
        // check also fails if no ticks came at all, which the spacing check below would let pass.
        EXPECT_NEAR ((double) ticks.size(), 24.0 * beats, 1.0);

        double closest = std::numeric_limits<double>::max();
        double worstOffGrid = 0.0;

        for (size_t i = 0; i < ticks.size(); ++i)
        {
            // Each tick is measured against its own multiple of the exact spacing from zero, not
            // against its neighbour, so small errors that add up come to light.
            worstOffGrid = std::max (worstOffGrid, std::abs ((double) ticks[i] - (double) i * samplesPerTick));
            if (i > 0)
                closest = std::min (closest, (double) (ticks[i] - ticks[i - 1]));
        }

        // Rounding to whole samples can bring two ticks closer by less than one sample, for
        // instance 918 apart instead of 918.75. A doubled tick would give a distance near zero.
        EXPECT_GE (closest, samplesPerTick - 1.0);
        EXPECT_LT (worstOffGrid, 1.0) << "ticks drift from the beat grid";
    }

    INSTANTIATE_TEST_SUITE_P (QB_MidiClock, TenMinutesOfTransport,
                              ::testing::Values (Drift { 120.0, 44100.0 }, Drift { 120.0, 48000.0 },
                                                 Drift { 128.0, 44100.0 }, Drift { 128.0, 48000.0 },
                                                 Drift { 97.3, 44100.0 }, Drift { 97.3, 48000.0 }),
                              [] (const auto& info) {
                                  // A test name cannot contain a decimal point, so the tempo is
                                  // multiplied by ten and rounded: 97.3 at 44100 becomes
                                  // "Bpm973At44100". Rounding guards against a product just below
                                  // 973.
                                  return "Bpm" + std::to_string ((int) std::lround (info.param.bpm * 10))
                                         + "At" + std::to_string ((int) info.param.rate);
                              });

//==============================================================================
// A position the generator cannot follow sends nothing and leaves the clock as
// it was, so the next sound block carries on as if it had not happened.
    TEST (QB_MidiClock, UnusableTempoRateOrPositionGeneratesNothing)
    {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();

        struct Case
        {
            double bpm, rate, ppq;
        };
        // Each row spoils one value and keeps the other two usable, so a failure points at that
        // value. The 1.0e300 rows are finite and would pass a mere test for infinity.
        const Case cases[] {
            // clang-format off
            { 0.0, 48000, 1.0 }, { -120.0, 48000, 1.0 }, { nan, 48000, 1.0 }, { inf, 48000, 1.0 },
            { 120.0, 0.0, 1.0 }, { 120.0, -48000, 1.0 }, { 120.0, nan, 1.0 }, { 120.0, inf, 1.0 },
            { 120.0, 48000, nan }, { 120.0, 48000, inf }, { 120.0, 48000, -inf }, { 120.0, 48000, 1.0e300 },
            { 1.0e300, 48000, 1.0 },
            // clang-format on
        };

        for (const auto& c : cases)
        {
            // Tried both stopped and playing, because after the first block one would be a stop
            // and the other a jump, and neither may leave a trace.
            for (const bool playing : { false, true })
            {
                PreparedClock prepared (512);
                auto& [clock, buffer] = prepared;

                // A valid block first gives the clock a state unlike its initial one. The position
                // of 1.0 used by many rows is also not where this block leads, so accepting it
                // would produce messages.
                auto t = playingAt (2.0, 120.0);
                clock.generateMidiclock (t, &buffer, 512, 48000);
                // Drops the first block's events, so the emptiness check below concerns the
                // rejected call alone.
                buffer.clear();

                // A full copy taken between the two calls. Comparing with it also catches a stored
                // NaN, which equals nothing, itself included.
                const auto before = clock;
                t.isPlaying = playing;
                t.bpm = c.bpm;
                t.ppqPosition = c.ppq;
                clock.generateMidiclock (t, &buffer, 512, c.rate);

                SCOPED_TRACE (testing::Message() << "bpm " << c.bpm << " rate " << c.rate << " ppq " << c.ppq);
                EXPECT_TRUE (buffer.isEmpty());
                EXPECT_EQ (clock.wasPlaying, before.wasPlaying);
                EXPECT_EQ (clock.lastPpq, before.lastPpq);
                EXPECT_EQ (clock.pending, before.pending);
                EXPECT_EQ (clock.startPpq, before.startPpq);
            }
        }

        PreparedClock prepared (512);
        auto& [clock, buffer] = prepared;
        // A missing buffer and a block of no samples are refused as well. A fresh stopped clock
        // would otherwise send Stop and a song position here, and lastPpq would leave its initial
        // -999.
        clock.generateMidiclock ({}, nullptr, 512, 48000);
        clock.generateMidiclock ({}, &buffer, 0, 48000);
        EXPECT_TRUE (buffer.isEmpty());
        EXPECT_EQ (clock.lastPpq, -999.0);
    }

    TEST (QB_MidiClock, TransportIsReadFromThePlayHeadOrItsDefaults)
    {
        juce::AudioPlayHead::PositionInfo info;
        // An info object with nothing set stands for a host that reports no tempo or position; the
        // defaults of 120 and 0.0 keep the values usable for the generator.
        const auto defaults = QB_ClockTransport::fromPositionInfo (info);
        EXPECT_FALSE (defaults.isPlaying || defaults.isRecording || defaults.isLooping);
        EXPECT_EQ (defaults.bpm, 120.0);
        EXPECT_EQ (defaults.ppqPosition, 0.0);

        info.setIsPlaying (true);
        info.setIsLooping (true);
        info.setBpm (97.3);
        info.setPpqPosition (12.5);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 8.0 });
        const auto t = QB_ClockTransport::fromPositionInfo (info);
        EXPECT_TRUE (t.isPlaying && t.isLooping && ! t.isRecording);
        EXPECT_EQ (t.bpm, 97.3);
        EXPECT_EQ (t.ppqPosition, 12.5);
        EXPECT_EQ (t.loopStartPpq, 4.0);
        EXPECT_EQ (t.loopEndPpq, 8.0);

        // A missing play head yields the same stopped defaults, so callers can pass whatever the
        // host gives them without checking first.
        EXPECT_FALSE (QB_ClockTransport::fromPlayHead (nullptr).isPlaying);
        EXPECT_EQ (QB_ClockTransport::fromPlayHead (nullptr).bpm, 120.0);
    }

//==============================================================================
// Stands in for the output port, the clock-output switch and the latency; it
// keeps the status bytes of what it was sent in fixed storage, so that sending
// allocates nothing of its own.
    class FakeClockPort : public QB_ClockPort
    {
    public:
        bool isClockPortOpen() const override { return open; }
        bool isClockOutOn() const override { return clockOut; }
        int clockLatencyMs() const override { return latencyMs; }

        void Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double sampleRate) override
        {
            // Counted even for an empty buffer, so a count of zero proves that the clock did not
            // call the port at all.
            ++blocks;
            lastDelayMs = delayMs;
            lastRate = sampleRate;

            // Keeps just the status byte of each event and silently ignores events once the array
            // is full, since growing it would disturb the allocation count.
            for (const auto meta : buffer)
                if (count < (int) sent.size())
                    sent[(size_t) count++] = meta.data[0];
        }

        // Builds strings and so allocates; it must not be called while allocations are being
        // counted.
        std::string statuses() const
        {
            std::string s;
            for (int i = 0; i < count; ++i)
                s += (s.empty() ? "" : " ") + juce::String::toHexString ((int) sent[(size_t) i]).toUpperCase().toStdString();
            return s;
        }

        void forget()
        {
            // Resetting the count is enough, as reading stops there. The switches and the last
            // delay and rate are kept, so they still describe the most recent send.
            count = 0;
            blocks = 0;
        }

        bool open = true, clockOut = true;
        int latencyMs = 20;
        int blocks = 0, lastDelayMs = -1;
        double lastRate = 0.0;
        std::array<juce::uint8, 1 << 16> sent {};
        int count = 0;
    };

    struct ClockStage : PreparedClock
    {
        FakePlayHead head;
        FakeClockPort port;

        ClockStage() : PreparedClock (4096)
        {
            // Matches the rate passed in run, so a tick is 960 samples. Blocks may be up to the
            // 4096 samples prepared above.
            head.setSampleRate (48000);
            head.setTempo (125);
        }

        void run (int n)
        {
            // The transport is read before the head moves on, as in runScript, but through
            // Send_Clock, which also consults the port's state and switch.
            clock.Send_Clock (port, buffer, QB_ClockTransport::fromPlayHead (&head), n, 48000);
            head.advance (n);
        }
    };

    TEST (QB_MidiClock, ClosedPortSendsNothingAndLeavesTheClockWhereItWas)
    {
        ClockStage stage;
        stage.port.open = false;
        // The head is playing, so an open port would have received events. The values checked
        // below are those of a clock that has not yet handled a block.
        stage.head.play();
        stage.run (1000);

        EXPECT_EQ (stage.port.blocks, 0);
        EXPECT_FALSE (stage.clock.wasPlaying);
        EXPECT_EQ (stage.clock.lastPpq, -999.0);
    }

    TEST (QB_MidiClock, ClockOutputSwitchedOnTicksFromTheNextBlock)
    {
        ClockStage stage;
        stage.port.clockOut = false;
        stage.run (100);
        stage.head.play();
        stage.run (2000);

    // Off: nothing leaves, but the clock still follows the transport.
        EXPECT_EQ (stage.port.blocks, 0);
        // The switch differs from a closed port here: the transport is still tracked, so switching
        // on later does not look like a new start.
        EXPECT_TRUE (stage.clock.wasPlaying);

        stage.port.clockOut = true;
        stage.run (2000);
        // This block covers samples 2000 to 3999 of playback, where the ticks at 2880 and 3840
        // fall. There is no Continue, as playback began while the output was off.
        EXPECT_EQ (stage.port.statuses(), "F8 F8");
        EXPECT_EQ (stage.port.lastDelayMs, 20);
        EXPECT_EQ (stage.port.lastRate, 48000.0);

    // Transport messages follow the switch at once as well.
        stage.port.forget();
        stage.head.stop();
        stage.run (100);
        EXPECT_EQ (stage.port.statuses(), "FC F2");

        stage.port.forget();
        stage.port.clockOut = false;
        stage.head.play();
        stage.run (2000);
        EXPECT_EQ (stage.port.blocks, 0);
    }

// The audio thread's clock step over every kind of transport change, with the
// play head read each block, allocates nothing once prepared.
    TEST (QB_MidiClock, ClockStepNeverAllocates)
    {
        ClockStage stage;
        stage.head.setLoop (4.0, 6.0);
        std::mt19937 random (7u);
        std::uniform_int_distribution<int> blockSize (1, 4096);

        {
            // Opened after the stage and the random generator are built, so their own allocations
            // are not counted.
            AllocationCountingScope counting;

            for (int i = 0; i < 3000; ++i)
            {
                switch (i % 500)
                {
                    case 0: stage.head.play(); break;
                    // The division is between integers, so the six rounds jump to 2.1, 7.1, 12.1
                    // and so on up to 27.1, before, and beyond the loop from 4.0 to 6.0.
                    case 100: stage.head.locate (1.1 + i / 100); break;
                    case 200: stage.head.setTempo (97.3); break;
                    case 300: stage.head.stop(); break;
                    case 320:
                        // Recording starts just ahead of the loop start, so the clock also runs
                        // into the loop from outside.
                        stage.head.locate (3.9);
                        stage.head.play (true);
                        break;
                    // This tempo stays in force over the start of the next round, until its step
                    // 200 sets 97.3 again.
                    case 400: stage.head.setTempo (250); break;
                    default: break;
                }

                stage.run (blockSize (random));
            }

            EXPECT_EQ (counting.count(), 0);
        }

        // A clock that did nothing would allocate nothing either, so this shows that the loop
        // above had real work.
        EXPECT_GT (stage.port.count, 1000) << "the clock ran";

    // The counter itself sees allocations, those of JUCE's containers included.
        AllocationCountingScope counting;
        juce::MidiBuffer grown;
        grown.addEvent (juce::MidiMessage::midiClock(), 0);
        std::vector<int> made (10);
        // The JUCE buffer takes its memory through malloc and the vector through operator new.
        // Where malloc is not counted, just the vector's allocation is certain to show, so one is
        // enough.
        EXPECT_GE (counting.count(), AllocationCountingScope::countsMalloc() ? 2 : 1);
    }

// Through the real output port: each event is due the latency of the current
// sample rate after now, plus its position in the block.
    TEST (QB_MidiClock, ClockLeavesThroughTheOutputPortAfterTheLatency)
    {
        ScopedTestClock testClock { 1000.0 };
        ScopedVirtualMidiDevices devices;
        auto& synthIn = devices->addOutput ("Synth In");

        auto output = std::make_unique<MIDI_OUT_Control>();
        std::atomic<bool> clockOut { true };
        MidiOutLatency latency;
        // One latency for each of seven sample rates; after SetSampleRate (48000) the second entry
        // applies, which is why 20 ms appears in the expected times and 5 would mean the wrong
        // entry.
        const int perRate[] { 5, 20, 0, 0, 0, 0, 0 };
        latency.latencyValues.setAll (perRate, 7);
        latency.SetSampleRate (48000);

        QB_MidiOutClockPort port { output, clockOut, latency };
        PreparedClock prepared (4096);
        auto& [clock, buffer] = prepared;
        const auto t = playingAt (0.0, 125.0);

        // The port has not been activated yet. Because this call leaves the clock untouched, the
        // next one still counts as the first block and sends the song position and Continue.
        clock.Send_Clock (port, buffer, t, 1000, 48000);
        EXPECT_FALSE (port.isClockPortOpen());
        EXPECT_EQ (clock.lastPpq, -999.0) << "a closed port leaves the clock alone";

        output->Activate_Port (1);
        clock.Send_Clock (port, buffer, t, 1000, 48000);

        std::string log;
        for (const auto& r : synthIn.sent())
            log += (log.empty() ? "" : " ") + describe (r.message, (juce::int64) std::lround (r.dueMs));

        EXPECT_EQ (log, "F2:0@1020 FB@1020 F8@1020 F8@1040");
        EXPECT_TRUE (buffer.isEmpty());
    }

    TEST (QB_MidiClock, BlockBeyondThePreparedSpaceDropsEventsInsteadOfAllocating)
    {
        // Preparing for no samples leaves just the minimum space, while 8192 samples at 1.2 per
        // tick call for more than 6800 ticks.
        PreparedClock prepared (0);
        auto& [clock, buffer] = prepared;
        const auto t = playingAt (0.0, 100000.0);   // a tick every 1.2 samples

        AllocationCountingScope counting;
        clock.generateMidiclock (t, &buffer, 8192, 48000);
        EXPECT_EQ (counting.count(), 0);
        // JUCE stores a one-byte event in seven bytes, with its position and length, so 2048 bytes
        // hold at most 292 ticks. The lower bound of 200 shows that the space was used before
        // events were dropped.
        EXPECT_LE (buffer.data.size(), 2048);
        EXPECT_GT (buffer.getNumEvents(), 200);
    }
} // namespace
