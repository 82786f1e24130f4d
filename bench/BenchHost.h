#pragma once

// What the processor benchmarks share: a home folder of their own (so no run
// touches the user's settings folder), the framework's message thread, an
// output port that takes and forgets what it is given, and a transport.
#include "controller/PluginProcessor.h"
#include "platform/MidiDevices.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench
{
    class DiscardingPort : public MidiOutputPort
    {
    public:
        juce::String getName() const override { return "discard"; }
        void sendMessageNow (const juce::MidiMessage&) override {}
        void sendMessageAt (const juce::uint8* d, int n, double) override { benchmark::DoNotOptimize (d[n - 1]); }
        void sendBlockOfMessages (const juce::MidiBuffer& b, double, double) override { benchmark::DoNotOptimize (b.data.size()); }
        void clearAllPendingMessages() override {}
        void startBackgroundThread() override {}
        void stopBackgroundThread() override {}
        bool isBackgroundThreadRunning() const override { return true; }
    };

    class DiscardingDevices : public MidiDevices
    {
    public:
        juce::StringArray getInputNames() override { return {}; }
        juce::StringArray getOutputNames() override { return { "discard" }; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, int, MidiInputReceiver&) override { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name, int) override
        {
            return name == "discard" ? std::make_unique<DiscardingPort>() : nullptr;
        }
    };

    // A transport at 120 per minute from quarter note 0, playing or stopped.
    class PlayingHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setBpm (120.0);
            info.setPpqPosition (playing ? (double) samples * 2.0 / 48000.0 : 0.0);
            info.setTimeInSamples (samples);
            return info;
        }

        juce::int64 samples = 0;
        bool playing = true;
    };

    // Runs the benchmarks with HOME in a fresh folder, removed afterwards.
    inline int runAll (int argc, char** argv)
    {
        const TemporaryHome home ("tessaline-bench-home-");

        int result = 0;
        {
            juce::ScopedJuceInitialiser_GUI juce;
            MidiDevices::setCurrent (std::make_shared<DiscardingDevices>());

            benchmark::Initialize (&argc, argv);
            if (benchmark::ReportUnrecognizedArguments (argc, argv))
                result = 1;
            else
                benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();

            MidiDevices::setCurrent (nullptr);
        }

        return result;
    }
}
