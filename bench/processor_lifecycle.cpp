// Creating and destroying the plug-in's processor, beside reading and writing
// the same files raw (the settings file, the bank data file and the automatic
// preset-bank file) in the same run.
#include "BenchHost.h"
#include "controller/SettingsFiles.h"

namespace
{
    juce::File presetBank() { return VelridAudioProcessor::presetBankFile(); }

    // Every file in place, as on a user's machine: an instance writes only
    // what it changed, so this one changes a bank and a plug-in program.
    void ensureFiles()
    {
        if (SettingsFiles::dataFile().existsAsFile() && presetBank().existsAsFile())
            return;

        VelridAudioProcessor processor;
        auto& s = processor.midiCntrState;
        {
            const juce::ScopedLock sl (s.stateLock);
            s.bankStore[0]->set_ProgramName (0, "Benchmark");
        }
        processor.changeProgramName (0, "Benchmark");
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

// Each file read whole and written back by `write`, every iteration.
template <typename Write>
static void readAndWriteEachFile (benchmark::State& state, Write write)
{
    ensureFiles();
    const juce::File files[] = { SettingsFiles::settingsFile(), SettingsFiles::dataFile(), presetBank() };

    for (auto _ : state)
    {
        for (const auto& f : files)
        {
            juce::MemoryBlock contents;
            f.loadFileAsData (contents);
            write (f, contents);
            benchmark::DoNotOptimize (contents.getData());
        }
    }
}

static void ReadAndWriteTheFilesRaw (benchmark::State& state)
{
    readAndWriteEachFile (state, [] (const juce::File& f, const juce::MemoryBlock& contents) {
        f.replaceWithData (contents.getData(), contents.getSize());
    });
}

// Not the reference, only beside it: the same raw work with each file made
// durable before it replaces the old one (written beside it, synced to the
// disk, renamed over it), as the plug-in replaces its files. What this adds
// to the raw figure is the disk's, not the plug-in's.
static void ReadAndWriteTheFilesRawSynced (benchmark::State& state)
{
    readAndWriteEachFile (state, [] (const juce::File& f, const juce::MemoryBlock& contents) {
        const auto temp = f.getSiblingFile (f.getFileName() + ".bench");
        {
            juce::FileOutputStream out (temp);
            out.write (contents.getData(), contents.getSize());
            out.flush();
        }
        temp.moveFileTo (f);
    });
}

BENCHMARK (CreateAndDestroyProcessor)->Unit (benchmark::kMillisecond);
BENCHMARK (ReadAndWriteTheFilesRaw)->Unit (benchmark::kMillisecond);
BENCHMARK (ReadAndWriteTheFilesRawSynced)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}
