// How long the message thread holds the controller state's lock during its
// whole-bank work, each figure beside the hold for copying one whole bank of
// 128 programs under the same lock, measured in the same iterations. Host
// calls on the audio thread wait for this lock, so none of these holds should
// be longer than that copy. Every operation runs as the plug-in runs it: the
// bank view's bank-file load and save, the library page's import of a user
// bank (its copies and duplicate checks), the host state, and the preset-bank
// page's bank load and save.
//
// Counters, in microseconds: hold_us, the median over the iterations of the
// longest hold during one operation, and hold_max_us their longest;
// reference_us and reference_max_us the same for the copy; ratio is
// hold_us / reference_us.
#include "BenchHost.h"

#include "editor/MainComp.h"
#include "librarian/FileMan.h"
#include "librarian/KroFile.h"
#include "librarian/LibClass.h"
#include "model/BankFolder.h"
#include "support/LockRecorder.h"
#include "widgets/ValueBox.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
    // Programs that the library's duplicate check cannot tell apart by their
    // name or category: each pair is compared to its last byte.
    juce::Array<juce::uint8> programOf (int n)
    {
        juce::Array<juce::uint8> image;
        image.resize (ProgramImage::imageBytes);
        for (int i = 0; i < ProgramImage::imageBytes; ++i)
            image.set (i, (juce::uint8) ((i * 7) & 0x7F));
        image.set (ProgramImage::imageBytes - 1, (juce::uint8) n);
        image.set (ProgramImage::imageBytes - 2, (juce::uint8) (n >> 7));
        return image;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    // The plug-in with its editor and library page, its user banks full.
    struct Instance
    {
        Instance()
        {
            MainComp::windowsOnDesktop() = false;
            processor.midiCntrState.aboutShown = true;
            editor.reset (dynamic_cast<VelridAudioProcessorEditor*> (processor.createEditor()));

            auto& state = processor.midiCntrState;
            const juce::ScopedLock sl (state.stateLock);
            for (int b = 0; b < 4; ++b)
                for (int p = 0; p < 128; ++p)
                    state.bankStore[b]->SetData (p, programOf (b * 128 + p));
        }

        ~Instance()
        {
            page.reset();
            editor.reset();
            MainComp::windowsOnDesktop() = true;
        }

        MidiCntrState& state() { return processor.midiCntrState; }
        MainComp& root() { return *editor->rootView; }

        VelridAudioProcessor processor;
        std::unique_ptr<VelridAudioProcessorEditor> editor;
        std::unique_ptr<LibClass> page = std::make_unique<LibClass> (&processor);
        const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const juce::File bankFile = folder.getChildFile ("bench.zez2_b");
        const juce::File presetFile = folder.getChildFile ("bench.fxb");
    };

    // Runs the operation and the reference copy in turn, each under a watch
    // of the lock, and reports both.
    void measure (benchmark::State& bench, Instance& instance, const std::function<void()>& operation)
    {
        auto& state = instance.state();
        const auto* lock = LockRecordingScope::mutexOf (state.stateLock);

        // The reference's storage is taken and written before, as the
        // plug-in's copies take theirs.
        std::vector<juce::uint8> copy ((size_t) BankFolder::bankBytes, 1);
        auto& source = *state.bankStore[0];

        std::vector<double> holds, references;
        for (auto _ : bench)
        {
            {
                LockHoldWatch watch (lock);
                operation();
                holds.push_back (watch.longestHoldMicroseconds());
            }
            {
                LockHoldWatch watch (lock);
                {
                    const juce::ScopedLock sl (state.stateLock);
                    std::memcpy (copy.data(), source.bankData.begin(), copy.size());
                }
                references.push_back (watch.longestHoldMicroseconds());
                benchmark::DoNotOptimize (copy.data());
            }
        }

        const double hold = median (holds), reference = median (references);
        bench.counters["hold_us"] = hold;
        bench.counters["hold_max_us"] = *std::max_element (holds.begin(), holds.end());
        bench.counters["reference_us"] = reference;
        bench.counters["reference_max_us"] = *std::max_element (references.begin(), references.end());
        bench.counters["ratio"] = reference > 0.0 ? hold / reference : 0.0;
    }
}

static void BankViewLoadsABankFileIntoABank (benchmark::State& bench)
{
    Instance plugIn;
    const FileDialog::ScopedChooser dialog ([&] (const FileDialog::Request&) { return plugIn.bankFile; });
    if (! plugIn.bankFile.existsAsFile())
        plugIn.root().saveBankFile (1);

    measure (bench, plugIn, [&] { plugIn.root().Load_Program_Bank_As (3); });
}

static void BankViewPacksABankIntoAFile (benchmark::State& bench)
{
    Instance plugIn;
    const FileDialog::ScopedChooser dialog ([&] (const FileDialog::Request&) { return plugIn.bankFile; });
    measure (bench, plugIn, [&] { plugIn.root().saveBankFile (1); });
}

static void LibraryPageImportsAUserBank (benchmark::State& bench)
{
    Instance plugIn;
    auto& page = *plugIn.page;
    const ValueBox::ScopedChooser menu ([] (const juce::PopupMenu&) { return LibClass::fromStoreBank + 1; });
    measure (bench, plugIn, [&] {
        page.LibBut_Clicked (page.buttons[LibClass::loadButton], LibClass::loadId);
        benchmark::DoNotOptimize (page.list->m_Lib.size());
    });
}

static void HostTakesTheState (benchmark::State& bench)
{
    Instance plugIn;
    juce::MemoryBlock chunk;
    measure (bench, plugIn, [&] {
        chunk.reset();
        plugIn.processor.getStateInformation (chunk);
    });
}

static void PresetBankPageLoadsABank (benchmark::State& bench)
{
    Instance plugIn;
    if (! plugIn.presetFile.existsAsFile())
        plugIn.processor.save_BankStateInformation (plugIn.presetFile);

    measure (bench, plugIn, [&] { plugIn.processor.load_BankStateInformation (plugIn.presetFile); });
}

static void PresetBankPageSavesTheBank (benchmark::State& bench)
{
    Instance plugIn;
    measure (bench, plugIn, [&] { plugIn.processor.save_BankStateInformation (plugIn.presetFile); });
}

// Each save has one program of every bank to write, renamed just before
// under the same watch (a hold far shorter than a bank's copy).
static void InstanceSavesTheBankData (benchmark::State& bench)
{
    Instance plugIn;
    auto& state = plugIn.state();
    int n = 0;
    measure (bench, plugIn, [&] {
        {
            const juce::ScopedLock sl (state.stateLock);
            for (int b = 0; b < SettingsFiles::fileBanks; ++b)
                state.bankStore[b]->set_ProgramName (n % 128, "Saved " + juce::String (n));
        }
        ++n;
        benchmark::DoNotOptimize (state.SaveAllData());
    });
}

static void InstanceSavesThePresetBank (benchmark::State& bench)
{
    Instance plugIn;
    int n = 0;
    measure (bench, plugIn, [&] {
        plugIn.processor.changeProgramName (n % 128, "Saved " + juce::String (n));
        ++n;
        benchmark::DoNotOptimize (plugIn.processor.writePresetBankFile());
    });
}

BENCHMARK (BankViewLoadsABankFileIntoABank)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BankViewPacksABankIntoAFile)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (LibraryPageImportsAUserBank)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (HostTakesTheState)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetBankPageLoadsABank)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetBankPageSavesTheBank)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (InstanceSavesTheBankData)->Iterations (50)->Unit (benchmark::kMillisecond);
BENCHMARK (InstanceSavesThePresetBank)->Iterations (50)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}
