// A whole-bank receive: 128 program dumps, each answering one program request
// and triggering the next. Three figures per program, measured in one run:
// - the whole chain with the simulated synthesizer answering at once (its
//   packing and the virtual devices included);
// - the plug-in's own share: the same 128 dumps handed to the controller
//   state's input as they come off the wire, each stored in the bank store,
//   reported and answered with the next request;
// - the reference: a plain unpack of the same 128 dumps.
// On a DIN cable one program dump takes 750.7 ms on the wire.
#include "BenchHost.h"
#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"
#include "platform/VirtualMidiDevices.h"
#include "support/SimulatedSynth.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr int programs = 128;
    constexpr int receivedBank = 1;

    // The plug-in as a user with one synthesizer has it: its MIDI out on
    // input 1, its MIDI in on output 1.
    struct Rig
    {
        Rig()
        {
            juce::MemoryBlock settings (SettingsFiles::settingsBytes, true);
            settings[SettingsFiles::synthInputByte] = 1;
            settings[SettingsFiles::outputByte] = 1;
            settings[SettingsFiles::controllerInputByte] = (char) 0xFF;
            settings[SettingsFiles::constantByte] = 100;
            SettingsFiles::folder().createDirectory();
            SettingsFiles::settingsFile().replaceWithData (settings.getData(), settings.getSize());

            state = std::make_unique<MidiCntrState>();
        }

        ~Rig() { state.reset(); }

        ScopedVirtualMidiDevices devices;
        VirtualMidiInputDevice& synthOut = devices->addInput ("ZEZ2 Out");
        VirtualMidiOutputDevice& synthIn = devices->addOutput ("ZEZ2 In");
        std::unique_ptr<MidiCntrState> state;
    };

    std::vector<juce::MidiMessage> bankDumps()
    {
        std::vector<juce::MidiMessage> dumps;
        juce::Array<juce::uint8> bytes;
        bytes.insertMultiple (0, 0, ProgramImage::programDumpBytes);

        for (int p = 0; p < programs; ++p)
        {
            const auto image = SimulatedSynth::patternImage ((juce::uint32) (p + 1));
            ProgramImage::writeDump (image.begin(), image.size(), true, receivedBank, p, bytes.getRawDataPointer());
            dumps.emplace_back (bytes.begin(), bytes.size());
        }
        return dumps;
    }

    void perProgram (benchmark::State& state)
    {
        state.SetItemsProcessed ((int64_t) state.iterations() * programs);
        state.counters["time_per_program"] = benchmark::Counter ((double) programs,
                                                                 benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
    }
}

static void BankReceiveFromSimulatedSynth (benchmark::State& state)
{
    Rig rig;
    SimulatedSynth synth { rig.synthOut, rig.synthIn };

    for (auto _ : state)
    {
        rig.state->startBankReceive (0, receivedBank, 0);
        synth.process();

        state.PauseTiming();
        rig.state->endTransfer();
        rig.synthIn.clearLogs();
        synth.clearLogs();
        state.ResumeTiming();
    }

    perProgram (state);
}

static void BankReceivePluginOwnTime (benchmark::State& state)
{
    Rig rig;
    const auto dumps = bankDumps();

    for (auto _ : state)
    {
        rig.state->startBankReceive (0, receivedBank, 0);
        for (const auto& dump : dumps)
            rig.state->handleIncomingMidiMessage (nullptr, dump);

        state.PauseTiming();
        rig.state->endTransfer();
        rig.synthIn.clearLogs();
        state.ResumeTiming();
    }

    perProgram (state);
}

static void ReferenceUnpackOfTheSameDumps (benchmark::State& state)
{
    const auto dumps = bankDumps();
    std::vector<juce::uint8> images ((size_t) programs * ProgramImage::imageBytes);

    for (auto _ : state)
    {
        for (int p = 0; p < programs; ++p)
            ProgramImage::unpack (dumps[(size_t) p].getRawData() + 6, ProgramImage::packedBytes,
                                  images.data() + (size_t) p * ProgramImage::imageBytes);
        benchmark::DoNotOptimize (images.data());
        benchmark::ClobberMemory();
    }

    perProgram (state);
}

BENCHMARK (BankReceiveFromSimulatedSynth)->Unit (benchmark::kMicrosecond);
BENCHMARK (BankReceivePluginOwnTime)->Unit (benchmark::kMicrosecond);
BENCHMARK (ReferenceUnpackOfTheSameDumps)->Unit (benchmark::kMicrosecond);

// The controller state reads and writes the plug-in's settings folder, so the
// program runs with HOME in a fresh temporary folder, never the user's.
int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}
