// Packing and unpacking of one program and of a whole bank, each beside a
// plain copy of the same bytes measured in the same run.
#include "model/DSIProgBank.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
    juce::Array<juce::uint8> randomImage (unsigned seed)
    {
        // The fixed seed gives the same bytes on every run, so timings from separate runs measure
        // the same input.
        std::mt19937 rng (seed);
        juce::Array<juce::uint8> image;
        // Masking to 0xFF keeps the full 0 to 255 range, so the top bit, which a MIDI data byte
        // cannot carry, is set in some bytes.
        for (int i = 0; i < ProgramImage::imageBytes; ++i)
            image.add ((juce::uint8) (rng() & 0xFF));
        return image;
    }

    // The reference: a copy of as many bytes as the measured operation writes.
    void copyBytes (benchmark::State& state, size_t bytes)
    {
        // Both buffers are filled here, so their first-touch memory cost stays out of the timed
        // loop.
        std::vector<juce::uint8> source (bytes, 0x5A), target (bytes);
        for (auto _ : state)
        {
            std::memcpy (target.data(), source.data(), bytes);
            // Exposing the pointer and then clobbering memory makes the copied bytes count as
            // used; without the pair the compiler could drop the memcpy.
            benchmark::DoNotOptimize (target.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
    }
}

static void PackProgram (benchmark::State& state)
{
    const DSI_Program packer;
    const auto image = randomImage (1);
    for (auto _ : state)
    {
        // The result is built and destroyed in every iteration, so handling its storage is part of
        // the figure.
        auto dump = packer.Pack_Data (image, true, 0, 0);
        benchmark::DoNotOptimize (dump.getRawDataPointer());
    }
}

static void UnpackProgram (benchmark::State& state)
{
    DSI_Program program;
    const auto dump = program.Pack_Data (randomImage (2), true, 0, 0);
    // The packed data starts at offset 6 of the dump; it is cut out once, so the loop times
    // unpacking alone.
    const juce::Array<juce::uint8> packed (dump.begin() + 6, ProgramImage::packedBytes);
    for (auto _ : state)
    {
        program.UnPack_Data (packed);
        benchmark::DoNotOptimize (program.programData.getRawDataPointer());
    }
}

static void MemcpyProgramDump (benchmark::State& state) { copyBytes (state, (size_t) ProgramImage::programDumpBytes); }

static void PackBank (benchmark::State& state)
{
    Bank_Program bank ("F1");
    bank.PreloadFactoryData (0);
    for (auto _ : state)
    {
        auto dumps = bank.PackBank (4);
        benchmark::DoNotOptimize (dumps.getRawDataPointer());
    }
}

static void UnpackBank (benchmark::State& state)
{
    Bank_Program source ("F1");
    source.PreloadFactoryData (0);
    // Packed once before timing; every iteration then feeds the same dumps to the same target
    // bank.
    const auto dumps = source.PackBank (4);
    Bank_Program bank ("U1");
    bank.PreloadFactoryData (1);
    for (auto _ : state)
    {
        bank.AddPBankPackedData (dumps);
        benchmark::DoNotOptimize (bank.bankData.getRawDataPointer());
    }
}

static void MemcpyBankDumps (benchmark::State& state)
{
    copyBytes (state, (size_t) (128 * ProgramImage::programDumpBytes));
}

BENCHMARK (PackProgram);
BENCHMARK (UnpackProgram);
BENCHMARK (MemcpyProgramDump);
BENCHMARK (PackBank)->Unit (benchmark::kMicrosecond);
BENCHMARK (UnpackBank)->Unit (benchmark::kMicrosecond);
BENCHMARK (MemcpyBankDumps)->Unit (benchmark::kMicrosecond);

// The stock main is enough, as these benchmarks create no processor and need no message thread or
// temporary home.
BENCHMARK_MAIN();
