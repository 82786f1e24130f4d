#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// A host's transport for tests. The test moves it the way a host does: set it
// playing or stopped, locate, change tempo or loop, then advance by each block
// after the block has run. The position is counted in samples from the last
// locate, tempo change or loop wrap, as hosts count it, so it does not drift.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! answers)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setIsRecording (recording);
        info.setIsLooping (looping);
        info.setBpm (bpm);
        info.setPpqPosition (ppq());
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }

    // clang-format off
    void setSampleRate (double rate)      { reanchor(); sampleRate = rate; }
    void setTempo (double newBpm)         { reanchor(); bpm = newBpm; }
    void locate (double newPpq)           { anchorPpq = newPpq; samplesSinceAnchor = 0; }
    void play (bool record = false)       { playing = true; recording = record; }
    void stop()                           { playing = false; recording = false; }
    void setLoop (double start, double end) { looping = true; loopStart = start; loopEnd = end; }
    void clearLoop()                      { looping = false; }
    void setAnswers (bool shouldAnswer)   { answers = shouldAnswer; }
    // clang-format on

    // The transport after a block of n samples: it moves only while playing
    // and jumps back by the loop's length when it reaches the loop end.
    void advance (int n)
    {
        timeInSamples += n;

        if (! (playing || recording))
            return;

        const double before = ppq();
        samplesSinceAnchor += n;
        const double after = ppq();

        if (looping && loopEnd > loopStart && before < loopEnd && after >= loopEnd)
            locate (loopStart + (after - loopEnd));
    }

    double ppq() const
    {
        return anchorPpq + (double) samplesSinceAnchor * bpm / (60.0 * sampleRate);
    }

    double getSampleRate() const { return sampleRate; }
    double getTempo() const { return bpm; }

private:
    void reanchor() { locate (ppq()); }

    double sampleRate = 48000.0;
    double bpm = 120.0;
    double anchorPpq = 0.0;
    juce::int64 samplesSinceAnchor = 0;
    juce::int64 timeInSamples = 0;
    bool playing = false, recording = false, looping = false, answers = true;
    double loopStart = 0.0, loopEnd = 0.0;
};
