#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "controller/MIDI_OUT_Control.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The part of the host's transport that the beat clock follows, read from the
// play head at the start of each block. Plain values, so the generator can be
// driven without a host.
struct QB_ClockTransport
{
    bool isPlaying = false;
    bool isRecording = false;
    bool isLooping = false;
    double bpm = 120.0;          // quarter notes per minute
    double ppqPosition = 0.0;    // position of the block's first sample, in quarter notes
    double loopStartPpq = 0.0;
    double loopEndPpq = 0.0;

    // What the host reports; anything it leaves out keeps the play head's
    // customary defaults above (120 per minute, position 0, no loop).
    // Inline, so a caller that only needs a few of the values (the idle
    // block's test) reads only those.
    static QB_ClockTransport fromPositionInfo (const juce::AudioPlayHead::PositionInfo& info)
    {
        QB_ClockTransport t;
        t.isPlaying = info.getIsPlaying();
        t.isRecording = info.getIsRecording();
        t.isLooping = info.getIsLooping();
        t.bpm = info.getBpm().orFallback (t.bpm);
        t.ppqPosition = info.getPpqPosition().orFallback (t.ppqPosition);

        if (const auto loop = info.getLoopPoints())
        {
            t.loopStartPpq = loop->ppqStart;
            t.loopEndPpq = loop->ppqEnd;
        }

        return t;
    }

    // The host's current position; no play head, or one that answers nothing,
    // gives the defaults (stopped at 0).
    static QB_ClockTransport fromPlayHead (juce::AudioPlayHead* playHead);
};

// Where a block of clock messages leaves for the synthesizer: the output port,
// the clock-output switch and the MIDI-out latency of the current sample rate.
// Called on the audio thread; an implementation neither allocates nor waits.
class QB_ClockPort
{
public:
    virtual ~QB_ClockPort() = default;

    virtual bool isClockPortOpen() const = 0;   // the output port is open
    virtual bool isClockOutOn() const = 0;      // "Clock ON/OFF"
    virtual int clockLatencyMs() const = 0;     // MIDI-out latency of the current rate

    // The block's positions are samples at sampleRate; it is due delayMs after now.
    virtual void Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double sampleRate) = 0;
};

// The clock's way out through the controller state's output port, its
// "Clock ON/OFF" switch and its latency settings at the current sample rate.
class QB_MidiOutClockPort : public QB_ClockPort
{
public:
    QB_MidiOutClockPort (const std::unique_ptr<MIDI_OUT_Control>& output,
                         const std::atomic<bool>& clockOut,
                         const MidiOutLatency& latency) noexcept
        : output (output), clockOut (clockOut), latency (latency) {}

    // clang-format off
    bool isClockPortOpen() const override  { return output != nullptr && output->portOpen.load(); }
    bool isClockOutOn() const override     { return clockOut.load(); }
    int clockLatencyMs() const override    { return latency.GetOffSet (latency.sampleRateIndex.load()); }
    // clang-format on

    void Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double sampleRate) override
    {
        if (output != nullptr)
            output->Send_BUFFER_AFTER (buffer, delayMs, sampleRate);
    }

private:
    const std::unique_ptr<MIDI_OUT_Control>& output;
    const std::atomic<bool>& clockOut;
    const MidiOutLatency& latency;
};

// MIDI beat clock for the synthesizer, generated per audio block from the host's
// transport: timing clock (F8) 24 per quarter note on the host's beat grid, Song
// Position Pointer (F2) on every relocation, Stop (FC) when the transport stops,
// jumps or is about to loop, Continue (FB) on the next sixteenth when playback
// (re)starts. Start (FA) is never sent: the synthesizer always resumes from the
// song position it was given. Runs on the audio thread; nothing here allocates
// once prepare has sized the buffer.
class QB_MidiClock
{
public:
    QB_MidiClock();

    // Sizes the block buffer so that a block of up to maximumBlockSize samples
    // fits whatever the tempo (at least the customary 2048 bytes). Message
    // thread only (prepareToPlay, or the owner's constructor).
    void prepare (juce::MidiBuffer& buffer, int maximumBlockSize);

    // Appends the block's clock events at sample positions 0 to n - 1; nothing
    // when out is null. A tempo, rate or position that is zero or below (tempo,
    // rate), not finite, or beyond the clock's reach generates nothing and
    // leaves the state as it was. Events that do not fit the space prepare gave
    // are dropped rather than grow the buffer.
    void generateMidiclock (const QB_ClockTransport& position, juce::MidiBuffer* out, int n, double rate);

    // The processor's clock step for one block, minus its lock: only while the
    // port is open, the ticks follow the clock-output switch from this block on,
    // the block is generated from the current transport, sent, and the buffer
    // emptied.
    void Send_Clock (QB_ClockPort& port, juce::MidiBuffer& clockBuffer,
                     const QB_ClockTransport& position, int n, double rate);

    // True when a block from this transport would generate nothing and leave
    // the clock exactly as it is: the transport is stopped where the previous
    // block left it, and that block was stopped too. Reads only what the
    // clock's own blocks write, so the thread that runs them may ask it
    // without the processor's lock.
    bool staysIdle (const QB_ClockTransport& position) const noexcept
    {
        return ! position.isPlaying && ! position.isRecording && ! wasPlaying
               && pending == pendingContinue && lastPpq == position.ppqPosition;
    }

    // A generated block leaves with the MIDI-out latency while clock output is on.
    static void SEND_CLOCK (QB_ClockPort& port, const juce::MidiBuffer& buffer, int n, int rate);

    // State, as the transport left it.
    bool ticksEnabled = true;      // F8 is generated; follows "Clock ON/OFF"
    bool wasPlaying = false;       // the transport played in the previous block
    double lastPpq = -999.0;       // position of the previous block's last sample
    double tolerance = 0.001;      // seconds; a larger jump is a relocation
    double startPpq = 0.0;         // sixteenth from which playback counts as running
    juce::uint8 pending = 0;       // the flags below

    static constexpr juce::uint8 pendingContinue = 2;      // a Continue is due
    static constexpr juce::uint8 pendingLoopStopSent = 1;  // the Stop before the loop end went out

    // The four messages, built once; the song position's data bytes are
    // rewritten before each use.
    juce::MidiMessage clock, continueMessage, stop, songPosition;

private:
    void addEvent (juce::MidiBuffer& out, const juce::MidiMessage& message, int sample);
    void addSongPosition (juce::MidiBuffer& out, double ppq, int sample);
    void generateStopped (juce::MidiBuffer& out, const QB_ClockTransport& position, bool moved);
    void generatePlaying (juce::MidiBuffer& out, const QB_ClockTransport& position,
                          bool moved, int n, double rate);

    std::int64_t nextTick = 0;   // tick k falls on the first sample at or after k / 24
    int reservedBytes = 0;       // what prepare gave the buffer
};
