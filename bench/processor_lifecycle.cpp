// Creating and destroying the plug-in's processor, beside reading and writing
// the same files raw (the settings file, the bank data file and the automatic
// preset-bank file) in the same run.
#include "BenchHost.h"

namespace
{
    juce::File presetBank()   { return VelridAudioProcessor::presetBankFile(); }

    // One instance's life leaves every file in place, as on a user's machine.
    void ensureFiles()
    {
        if (! SettingsFiles::dataFile().existsAsFile() || ! presetBank().existsAsFile())
            VelridAudioProcessor();
    }
}

static void CreateAndDestroyProcessor (benchmark::State& state)
{
    ensureFiles();
    for (auto _ : state)
    {
        auto processor = std::make_unique<VelridAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());
        processor.reset();
    }
}

static void ReadAndWriteTheFilesRaw (benchmark::State& state)
{
    ensureFiles();
    const juce::File files[] = { SettingsFiles::settingsFile(), SettingsFiles::dataFile(), presetBank() };

    for (auto _ : state)
    {
        for (const auto& f : files)
        {
            juce::MemoryBlock contents;
            f.loadFileAsData (contents);
            f.replaceWithData (contents.getData(), contents.getSize());
            benchmark::DoNotOptimize (contents.getData());
        }
    }
}

BENCHMARK (CreateAndDestroyProcessor)->Unit (benchmark::kMillisecond);
BENCHMARK (ReadAndWriteTheFilesRaw)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}
