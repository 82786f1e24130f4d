// What each further instance of the plug-in holds in memory while it runs,
// beside the eight banks it mirrors (8 x 128 programs of 2048 bytes,
// 2,097,152 bytes), measured in the same run by the same means as the banks
// held alone. One instance stays open throughout, so what every instance
// shares (the framework's singletons, the factory tables) is not counted;
// the settings folder holds every file, as on a musician's machine.
//
// Counters, in bytes per instance unless named otherwise: resident, the
// growth of the process's resident set (/proc/self/statm) with the instances
// open, after the allocator gave back what it held free; heap, the growth of
// the allocator's bytes in use (mallinfo2); banks_resident and banks_heap the
// same for eight filled banks alone, the reference; bank_bytes the banks'
// size; ratio resident / bank_bytes, heap_ratio heap / bank_bytes. Each is
// the median over the iterations.
#include "BenchHost.h"

#include "controller/SettingsFiles.h"
#include "model/BankFolder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace
{
    constexpr int instancesPerRound = 8;
    constexpr double bankBytes = (double) SettingsFiles::fileBanks * SettingsFiles::bankBytes;

    double residentBytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) ::sysconf (_SC_PAGESIZE);
    }

    double heapBytes()
    {
        const auto info = ::mallinfo2();
        return (double) (info.uordblks + info.hblkhd);
    }

    struct Footprint
    {
        double resident = 0.0, heap = 0.0;
    };

    // What each of `count` objects that `make` returns adds while all are
    // held at once.
    template <typename Make>
    Footprint eachOf (int count, Make make)
    {
        using Held = decltype (make());
        std::vector<Held> held;
        held.reserve ((size_t) count);

        ::malloc_trim (0);
        const double resident = residentBytes(), heap = heapBytes();
        for (int i = 0; i < count; ++i)
            held.push_back (make());
        const Footprint each { (residentBytes() - resident) / count, (heapBytes() - heap) / count };

        held.clear();
        ::malloc_trim (0);
        return each;
    }

    // The banks alone, filled as an instance fills its eight.
    std::unique_ptr<juce::OwnedArray<Bank_Program>> eightBanks()
    {
        auto banks = std::make_unique<juce::OwnedArray<Bank_Program>>();
        for (int b = 0; b < SettingsFiles::fileBanks; ++b)
            banks->add (new Bank_Program ("Bank"))->PreloadFactoryData (b % BankFolder::factoryBanks);
        return banks;
    }

    // Every shared file in place: an instance writes only what it changed,
    // so this one changes a program of a bank and a plug-in program.
    void ensureFiles()
    {
        if (SettingsFiles::dataFile().existsAsFile() && VelridAudioProcessor::presetBankFile().existsAsFile())
            return;

        VelridAudioProcessor processor;
        {
            const juce::ScopedLock sl (processor.midiCntrState.stateLock);
            processor.midiCntrState.bankStore[0]->set_ProgramName (0, "Benchmark");
        }
        processor.changeProgramName (0, "Benchmark");
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }
}

static void EachFurtherInstance (benchmark::State& bench)
{
    ensureFiles();
    const auto first = std::make_unique<VelridAudioProcessor>();

    std::vector<double> resident, heap, banksResident, banksHeap;
    for (auto _ : bench)
    {
        const auto instance = eachOf (instancesPerRound, [] { return std::make_unique<VelridAudioProcessor>(); });
        const auto banks = eachOf (instancesPerRound, eightBanks);
        resident.push_back (instance.resident);
        heap.push_back (instance.heap);
        banksResident.push_back (banks.resident);
        banksHeap.push_back (banks.heap);
    }

    bench.counters["resident"] = median (resident);
    bench.counters["heap"] = median (heap);
    bench.counters["banks_resident"] = median (banksResident);
    bench.counters["banks_heap"] = median (banksHeap);
    bench.counters["bank_bytes"] = bankBytes;
    bench.counters["ratio"] = median (resident) / bankBytes;
    bench.counters["heap_ratio"] = median (heap) / bankBytes;
}

BENCHMARK (EachFurtherInstance)->Iterations (5)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}
