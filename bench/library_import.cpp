// The library page's import of a large library file beside a plain read of
// the same records, measured in the same iterations. The import keeps each
// record once, so it compares every record with those before it; the plain
// read (the working library's reader, into an empty library as when the
// page opens) only copies them. Both fill storage of their own taken
// afresh, as every import and every first read does. The import runs on
// the message thread with the editor waiting, so it should cost no more than
// a few plain reads.
//
// Counters, in milliseconds: import_ms and read_ms, the medians over the
// iterations; ratio is import_ms / read_ms.
#include "librarian/KroFile.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
    constexpr int recordCount = 32000;

    // A library file of distinct records that share their category and the
    // first letter of their name, as a library of one kind of sound does;
    // they differ in the rest of the name and in their parameter bytes.
    juce::MemoryBlock libraryFile()
    {
        juce::MemoryBlock bytes;
        bytes.append (KroFile::libraryHeader, (size_t) KroFile::markerBytes);

        std::vector<juce::uint8> record ((size_t) Lib_Prog_Obj::recordBytes);
        juce::Random random (27);
        for (int r = 0; r < recordCount; ++r)
        {
            for (auto& b : record)
                b = (juce::uint8) random.nextInt (128);
            record[(size_t) ProgramImage::categoryByte] = 3;
            record[(size_t) ProgramImage::nameByte] = 'P';
            bytes.append (record.data(), record.size());
        }

        bytes.append (KroFile::libraryTrailer, (size_t) KroFile::markerBytes);
        return bytes;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    double millisecondsOf (const std::function<void()>& work)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        work();
        return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
    }
}

static void LibraryPageImportsALargeLibraryFile (benchmark::State& bench)
{
    TemporaryHome home ("tessaline-bench-");
    juce::ScopedJuceInitialiser_GUI gui;

    const auto file = libraryFile();
    KroFile list;
    std::vector<double> imports, reads;

    for (auto _ : bench)
    {
        imports.push_back (millisecondsOf ([&] { list.Load_Library_Bytes (file); }));
        benchmark::DoNotOptimize (list.m_Lib.size());
        list.LIB.clear();
        reads.push_back (millisecondsOf ([&] { list.DistributeData (file, KroFile::markerBytes); }));
        benchmark::DoNotOptimize (list.LIB.size());
    }

    if (list.m_Lib.size() != recordCount)
        bench.SkipWithError ("the import lost records");

    const double import = median (imports), read = median (reads);
    bench.counters["import_ms"] = import;
    bench.counters["read_ms"] = read;
    bench.counters["ratio"] = read > 0.0 ? import / read : 0.0;
}

BENCHMARK (LibraryPageImportsALargeLibraryFile)->Iterations (5)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
