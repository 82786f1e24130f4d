#include "QB_MidiClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr int minimumBufferBytes = 2048;

// A MidiBuffer event is its sample position (4 bytes), its length (2) and its bytes.
    constexpr int eventHeaderBytes = 6;
    constexpr int largestEventBytes = eventHeaderBytes + 3;

// Transport events in one block: Stop, Song Position Pointer, Continue and the
// Stop before a loop end.
    constexpr int transportEventsPerBlock = 4;

    constexpr double ticksPerQuarter = 24.0;

// Positions are compared with this much slack, so that a tick or a sixteenth
// the host lands on exactly is not pushed one sample late by rounding. It is
// far below one sample at any rate and tempo.
    constexpr double gridSlack = 1.0e-9;

// Beyond this the tick count and the per-sample positions lose their precision;
// no host gets there (a million years at 120 per minute).
    constexpr double farthestPosition = 1.0e12;

    bool isUsable (double value, double limit)
    {
        return std::isfinite (value) && std::abs (value) <= limit;
    }

// The smallest tick k whose position k / 24 is at or after ppq.
    std::int64_t firstTickAtOrAfter (double ppq)
    {
        const double target = ppq - gridSlack;
        auto k = static_cast<std::int64_t> (std::ceil (target * ticksPerQuarter));

        if (static_cast<double> (k - 1) / ticksPerQuarter >= target)
            --k;
        else if (static_cast<double> (k) / ticksPerQuarter < target)
            ++k;

        return k;
    }

    double tickPosition (std::int64_t k)
    {
        return static_cast<double> (k) / ticksPerQuarter;
    }

// The sixteenth-note boundary at or after ppq, never before the song's start:
// in a pre-roll the synthesizer waits for position 0, where its song position is.
    double nextSixteenth (double ppq)
    {
        return std::max (0.0, std::ceil (4.0 * ppq) / 4.0);
    }
} // namespace

//==============================================================================
QB_ClockTransport QB_ClockTransport::fromPlayHead (juce::AudioPlayHead* playHead)
{
    if (playHead != nullptr)
        if (const auto info = playHead->getPosition())
            return fromPositionInfo (*info);

    return {};
}

//==============================================================================
QB_MidiClock::QB_MidiClock()
    : clock (juce::MidiMessage::midiClock()),
      continueMessage (juce::MidiMessage::midiContinue()),
      stop (juce::MidiMessage::midiStop()),
      songPosition (juce::MidiMessage::songPositionPointer (0))
{
}

void QB_MidiClock::prepare (juce::MidiBuffer& buffer, int maximumBlockSize)
{
    // At most one tick per sample, however fast the tempo.
    const auto clockBytes = eventHeaderBytes + clock.getRawDataSize();
    const auto blockBytes = (std::int64_t) std::max (0, maximumBlockSize) * clockBytes
                            + transportEventsPerBlock * largestEventBytes;

    reservedBytes = (int) std::clamp<std::int64_t> (blockBytes, minimumBufferBytes,
                                                    std::numeric_limits<int>::max() / 2);
    buffer.ensureSize ((size_t) reservedBytes);
}

void QB_MidiClock::addEvent (juce::MidiBuffer& out, const juce::MidiMessage& message, int sample)
{
    const auto bytes = message.getRawDataSize();

    if (out.data.size() + eventHeaderBytes + bytes <= reservedBytes)
        out.addEvent (message.getRawData(), bytes, sample);
}

void QB_MidiClock::addSongPosition (juce::MidiBuffer& out, double ppq, int sample)
{
    // In sixteenth notes, within the 14 bits the message carries; a pre-roll
    // reads as the song's start.
    const auto sixteenths = std::clamp (std::ceil (4.0 * ppq), 0.0, 16383.0);
    songPosition = juce::MidiMessage::songPositionPointer ((int) sixteenths);
    addEvent (out, songPosition, sample);
}

//==============================================================================
void QB_MidiClock::generateMidiclock (const QB_ClockTransport& position, juce::MidiBuffer* out,
                                      int n, double rate)
{
    if (out == nullptr || n <= 0)
        return;

    const double bpm = position.bpm;
    const double b = position.ppqPosition;

    if (! (std::isfinite (rate) && rate > 0.0 && std::isfinite (bpm) && bpm > 0.0))
        return;

    const double lastSamplePpq = b + (double) (n - 1) * bpm / (60.0 * rate);

    if (! isUsable (b, farthestPosition) || ! isUsable (lastSamplePpq, farthestPosition))
        return;

    // One millisecond of quarter notes: the host's position may wander this much
    // from where the previous block ended without counting as a jump.
    const double tol = rate * tolerance * (bpm / 60.0 / rate);
    const bool moved = b < lastPpq - tol || b > lastPpq + tol;

    if (position.isPlaying || position.isRecording)
        generatePlaying (*out, position, moved, n, rate);
    else
        generateStopped (*out, position, moved);
}

void QB_MidiClock::generateStopped (juce::MidiBuffer& out, const QB_ClockTransport& position, bool moved)
{
    if (wasPlaying || moved)
    {
        addEvent (out, stop, 0);
        addSongPosition (out, position.ppqPosition, 0);
    }

    lastPpq = position.ppqPosition;
    pending = pendingContinue;
    wasPlaying = false;
}

void QB_MidiClock::generatePlaying (juce::MidiBuffer& out, const QB_ClockTransport& position,
                                    bool moved, int n, double rate)
{
    const double bpm = position.bpm;
    const double b = position.ppqPosition;
    const double sixtyRate = 60.0 * rate;

    if (wasPlaying && moved)
    {
        startPpq = nextSixteenth (b);

        if (pending == 0)
            addEvent (out, stop, 0);

        addSongPosition (out, b, 0);
        pending = pendingContinue;
        nextTick = firstTickAtOrAfter (b);
    }
    else if (! wasPlaying)
    {
        startPpq = nextSixteenth (b);

        if (moved)
            addSongPosition (out, startPpq, 0);

        // Whether it stopped in the previous block or never ran, the
        // synthesizer is waiting for a Continue.
        pending = pendingContinue;
        nextTick = firstTickAtOrAfter (b);
    }

    // One tick's length in whole samples, the span before a loop end in which
    // the Stop goes out.
    const double samplesPerTick = std::nearbyint (sixtyRate / (ticksPerQuarter * bpm));
    const bool loopArmed = position.isLooping && position.loopStartPpq != position.loopEndPpq;
    const double loopEnd = position.loopEndPpq;

    double tickPpq = tickPosition (nextTick);
    double p = b;

    for (int j = 0; j < n; ++j)
    {
        p = b + (double) j * bpm / sixtyRate;

        if (p >= startPpq - gridSlack)
        {
            if ((pending & pendingContinue) != 0)
            {
                addEvent (out, continueMessage, j);
                pending &= (juce::uint8) ~pendingContinue;
            }

            if (loopArmed && (pending & pendingLoopStopSent) == 0 && p < loopEnd)
            {
                const double samplesToLoopEnd = std::floor ((loopEnd - p) * sixtyRate / bpm + 0.5);

                if (samplesToLoopEnd <= samplesPerTick)
                {
                    addEvent (out, stop, j);
                    pending |= pendingLoopStopSent;
                }
            }
        }

        if (p >= tickPpq - gridSlack)
        {
            if (ticksEnabled)
                addEvent (out, clock, j);

            // The grid goes on after this tick; ticks that a single sample
            // leapt over (only at tempi no host offers) are left out.
            nextTick = firstTickAtOrAfter (p);
            if (tickPosition (nextTick) - gridSlack <= p)
                ++nextTick;
            tickPpq = tickPosition (nextTick);
        }
    }

    lastPpq = p;
    wasPlaying = true;
}

//==============================================================================
void QB_MidiClock::Send_Clock (QB_ClockPort& port, juce::MidiBuffer& clockBuffer,
                               const QB_ClockTransport& position, int n, double rate)
{
    if (! port.isClockPortOpen())
        return;

    ticksEnabled = port.isClockOutOn();
    generateMidiclock (position, &clockBuffer, n, rate);

    if (! clockBuffer.isEmpty())
    {
        SEND_CLOCK (port, clockBuffer, n, juce::roundToInt (rate));
        clockBuffer.clear();
    }
}

void QB_MidiClock::SEND_CLOCK (QB_ClockPort& port, const juce::MidiBuffer& buffer, int /*n*/, int rate)
{
    if (port.isClockOutOn())
        port.Send_BUFFER_AFTER (buffer, port.clockLatencyMs(), (double) rate);
}
