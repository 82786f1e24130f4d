#pragma once

// Shared by the controller's fuzz targets: a private home for the process, the
// plug-in made as a host makes it (virtual MIDI devices, a held clock, a play
// head), the message thread's turn, and the checks of what must hold after
// any outside input.

#include "fuzz/FuzzCheck.h"

#include "controller/PluginProcessor.h"
#include "controller/SettingsFiles.h"
#include "platform/Clock.h"
#include "platform/VirtualMidiDevices.h"
#include "support/FakePlayHead.h"
#include "support/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace juce
{
    // The framework's own step of its Linux message loop (the plug-in
    // wrappers call it the same way): one pending message, or false when none.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace fuzz
{
    namespace fs = std::filesystem;

    //==============================================================================
    // A folder of the process's own under TMPDIR: HOME points at its home/, so
    // the settings folder lies inside it, and files/ holds what a target writes
    // itself (preset files to load). Removed when the process ends.
    class Sandbox
    {
    public:
        Sandbox()
        {
            const char* tmp = std::getenv ("TMPDIR");
            tmpFolder = (tmp != nullptr && *tmp != 0) ? fs::path (tmp) : fs::path ("/tmp");

            FUZZ_CHECK (temporaryHome.isReady());
            root = temporaryHome.folder();
            home = temporaryHome.homeFolder();
            files = root / "files";
            fs::create_directories (files);

            settings = fs::path (SettingsFiles::folder().getFullPathName().toStdString());
            FUZZ_CHECK (settings.parent_path() == home);
            checkTmp = tmp != nullptr && *tmp != 0;
        }

        static void clearFolder (const fs::path& folder)
        {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator (folder, ignored))
                fs::remove_all (entry.path(), ignored);
        }

        // Nothing the plug-in wrote lies outside its settings folder, the
        // folder holds only the plug-in's own files (no temporary file is left
        // behind by a replace), and nothing appeared in the temporary folder
        // beside this process's own.
        void checkWrites() const
        {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator (root, error); it != fs::recursive_directory_iterator();
                 it.increment (error))
            {
                const auto& path = it->path();
                const auto parent = path.parent_path();

                const bool known = path == home || path == files || path == settings
                                   || parent == files
                                   || (parent == settings && isSettingsFile (path.filename().string()));
                if (! known)
                    fail ("written outside the plug-in's files", path);
            }

            if (! checkTmp)
                return;

            for (const auto& entry : fs::directory_iterator (tmpFolder, error))
            {
                const auto name = entry.path().filename().string();
                if (name.rfind ("tessaline-fuzz-", 0) != 0 && name.rfind ("libFuzzerTemp", 0) != 0)
                    fail ("written into the temporary folder", entry.path());
            }
        }

        fs::path root, home, files, settings;

    private:
        // HOME is its home/; removed with the process's folder when the process ends.
        TemporaryHome temporaryHome { "tessaline-fuzz-", "home" };

        static bool isSettingsFile (const std::string& name)
        {
            return name == SettingsFiles::settingsName || name == SettingsFiles::dataName
                   || name == SettingsFiles::presetBankName || name == SettingsFiles::libraryName
                   || isRefusedCopy (name) || isLockFile (name);
        }

        // The lock file beside a file of the plug-in's, which every instance
        // takes its turn on.
        static bool isLockFile (const std::string& name)
        {
            for (const char* shared : { SettingsFiles::settingsName, SettingsFiles::dataName,
                                        SettingsFiles::presetBankName, SettingsFiles::libraryName })
                if (SettingsFiles::lockFileOf (juce::File ("/").getChildFile (shared)).getFileName().toStdString() == name)
                    return true;

            return false;
        }

        // A refused file of the plug-in's, moved aside.
        static bool isRefusedCopy (const std::string& name)
        {
            const std::string ending = SettingsFiles::refusedEnding;
            return name.size() > ending.size() && name.compare (name.size() - ending.size(), ending.size(), ending) == 0
                   && isSettingsFile (name.substr (0, name.size() - ending.size()));
        }

        [[noreturn]] static void fail (const char* what, const fs::path& path)
        {
            std::fprintf (stderr, "FUZZ_CHECK failed: %s: %s\n", what, path.c_str());
            std::abort();
        }

        fs::path tmpFolder;
        bool checkTmp = false;
    };

    // What a target keeps for the whole process is made on the heap and never
    // deleted: at exit the framework tears down statics of its own (the timer
    // thread's, the list of objects deleted at shutdown) that a static of
    // ours, made earlier, would still use when it went.
    template <typename T>
    T* keepForTheProcess (T* object)
    {
        return object;
    }

    // Made before anything reads HOME; lives until the process ends.
    inline Sandbox& sandbox()
    {
        static Sandbox box;
        return box;
    }

    inline void writeFile (const fs::path& path, const void* data, size_t size)
    {
        const juce::File file (path.string());
        file.getParentDirectory().createDirectory();
        FUZZ_CHECK (file.replaceWithData (data, size) || size == 0);
        if (size == 0)
            FUZZ_CHECK (file.create().wasOk());
    }

    inline juce::MemoryBlock readFile (const fs::path& path)
    {
        juce::MemoryBlock contents;
        juce::File (path.string()).loadFileAsData (contents);
        return contents;
    }

    inline bool sameBytes (const juce::MemoryBlock& a, const void* b, size_t count)
    {
        return a.getSize() == count && (count == 0 || std::memcmp (a.getData(), b, count) == 0);
    }

    //==============================================================================
    // The settings block with the defaults, the synthesizer's ports on the
    // virtual devices ("ZEZ2 In" and "ZEZ2 Out") and the keyboard on "Keys".
    inline juce::MemoryBlock settingsWithPorts (bool openPorts)
    {
        juce::MemoryBlock block ((size_t) SettingsFiles::settingsBytes, true);
        block[SettingsFiles::synthInputByte] = openPorts ? 1 : (char) 0xFF;
        block[SettingsFiles::outputByte] = openPorts ? 1 : (char) 0xFF;
        block[SettingsFiles::controllerInputByte] = openPorts ? 2 : (char) 0xFF;
        block[SettingsFiles::constantByte] = 100;
        block[SettingsFiles::keyboardScaleSlot + 3] = 1;
        return block;
    }

    // Empties the message queue as the host's message thread would: the hop's
    // change message reaches the processor, and so do the timers' callbacks.
    inline void runMessageThread()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    //==============================================================================
    // What must hold for any controller state after any input.
    inline void checkState (MidiCntrState& state)
    {
        const juce::ScopedLock sl (state.stateLock);

        FUZZ_CHECK (state.bankStore.size() >= SettingsFiles::fileBanks);
        for (int b = 0; b < SettingsFiles::fileBanks; ++b)
            FUZZ_CHECK (state.bankStore[b]->bankData.size() == SettingsFiles::bankBytes);

        FUZZ_CHECK (MidiCntrState::isBankNumber (state.currentBank.load()));
        FUZZ_CHECK (juce::isPositiveAndBelow (state.currentProgram.load(), 128));
        FUZZ_CHECK (juce::isPositiveAndBelow (state.hostSlot.load(), VelridAudioProcessor::numPrograms));
        FUZZ_CHECK (state.synthChannel.load() >= 1 && state.synthChannel.load() <= 16);

        // The 128 plug-in programs and the edit buffer.
        FUZZ_CHECK (state.workingBank.bankData.size()
                    == VelridAudioProcessor::numPrograms * VelridAudioProcessor::imageBytes);
        FUZZ_CHECK (state.workingBank.editBuffer.size() == VelridAudioProcessor::imageBytes);
        FUZZ_CHECK (state.settingsBlock.getSize() >= (size_t) SettingsFiles::settingsBytes);
        FUZZ_CHECK (state.globalBlock.getSize() == (size_t) SettingsFiles::globalBytes);
    }

    // The storage that views read without a lock keeps its place.
    struct StorageAddresses
    {
        std::vector<const juce::uint8*> banks;
        const juce::uint8* programs = nullptr;
        const juce::uint8* editBuffer = nullptr;

        static StorageAddresses of (MidiCntrState& state)
        {
            const juce::ScopedLock sl (state.stateLock);
            StorageAddresses a;
            for (int b = 0; b < SettingsFiles::fileBanks; ++b)
                a.banks.push_back (state.bankStore[b]->bankData.begin());
            a.programs = state.workingBank.bankData.begin();
            a.editBuffer = state.workingBank.editBuffer.begin();
            return a;
        }

        bool operator== (const StorageAddresses& o) const
        {
            return banks == o.banks && programs == o.programs && editBuffer == o.editBuffer;
        }
    };

    //==============================================================================
    // What a host keeps for the whole process: the framework, a held clock and
    // the virtual devices "ZEZ2 In", "ZEZ2 Out" and "Keys".
    struct HostSetting
    {
        HostSetting()
        {
            synthIn = &devices->addInput ("ZEZ2 In");
            synthOut = &devices->addOutput ("ZEZ2 Out");
            keys = &devices->addInput ("Keys");
        }

        juce::ScopedJuceInitialiser_GUI juceInit;
        ScopedTestClock clock { 1000.0 };
        ScopedVirtualMidiDevices devices;
        VirtualMidiInputDevice* synthIn = nullptr;
        VirtualMidiOutputDevice* synthOut = nullptr;
        VirtualMidiInputDevice* keys = nullptr;
    };

    // The plug-in made as a host makes it: the creation function, the channel
    // layout, the play head, prepareToPlay.
    inline std::unique_ptr<VelridAudioProcessor> makeProcessor (juce::AudioPlayHead* playHead,
                                                                double sampleRate = 48000.0, int blockSize = 512)
    {
        std::unique_ptr<VelridAudioProcessor> processor (dynamic_cast<VelridAudioProcessor*> (createPluginFilter()));
        FUZZ_CHECK (processor != nullptr);
        processor->enableAllBuses();
        processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor->setPlayHead (playHead);
        processor->prepareToPlay (sampleRate, blockSize);
        return processor;
    }

    // ... and deleted as a host deletes it.
    inline void deleteProcessor (std::unique_ptr<VelridAudioProcessor>& processor)
    {
        processor->releaseResources();
        processor.reset();
    }

    //==============================================================================
    // One plug-in instance, made as a host makes it: the creation function, the
    // channel layout, a play head, prepareToPlay. Its settings open the
    // synthesizer's ports on the virtual devices, so its MIDI input and output
    // are live. The clock is held and moved by hand.
    struct PluginOptions
    {
        bool openPorts = true;
        double sampleRate = 48000.0;
        int blockSize = 512;
    };

    class LivePlugin
    {
    public:
        using Options = PluginOptions;

        explicit LivePlugin (const Options& o = {})
            : options (o), synthIn (host.synthIn), synthOut (host.synthOut), keys (host.keys), clock (host.clock)
        {
            const auto block = settingsWithPorts (options.openPorts);
            writeFile (sandbox().settings / SettingsFiles::settingsName, block.getData(), block.getSize());

            playHead.setSampleRate (options.sampleRate);
            processor = makeProcessor (&playHead, options.sampleRate, options.blockSize);
            runMessageThread();

            auto& s = state();
            const juce::ScopedLock sl (s.stateLock);
            for (int b = 0; b < SettingsFiles::fileBanks; ++b)
                pristineBanks.push_back (s.bankStore[b]->bankData);
            pristineEdit = s.workingBank.editBuffer;
            pristinePrograms = s.workingBank.bankData;
            pristineGlobal = s.globalBlock;
            pristineSettings = s.settingsBlock;
            addresses = StorageAddresses::of (s);
            hopIds.reserve (HandlerComp::capacity * 4);
            s.cableList.addListener (&hopRecorder);
        }

        ~LivePlugin()
        {
            deleteProcessor (processor);
        }

        MidiCntrState& state() { return processor->midiCntrState; }

        // Back to the state just after start-up, as far as one input can have
        // moved it: edit buffer, selection, switches, NRPN memory, the
        // synthesizer's settings; restoreBanks also puts the bank store back.
        void reset (bool restoreBanks)
        {
            auto& s = state();
            {
                const juce::ScopedLock sl (s.stateLock);
                std::memcpy (s.workingBank.editBuffer.getRawDataPointer(), pristineEdit.begin(), (size_t) pristineEdit.size());
                if (restoreBanks)
                    for (int b = 0; b < SettingsFiles::fileBanks; ++b)
                        std::memcpy (s.bankStore[b]->bankData.getRawDataPointer(), pristineBanks[(size_t) b].begin(),
                                     (size_t) SettingsFiles::bankBytes);
                s.currentBank = 0;
                s.currentProgram = 0;
                s.hostSlot = 0;
                s.seqPlayA = 0;
                s.seqPlayB = 0;
                s.editLayerB = 0;
                s.synthChannel = 1;
                s.onLine = false;
                s.rxNrpnMsb = 255;
                s.rxNrpnLsb = 255;
                s.rxValueMsb = 0;
                s.globalBlock.copyFrom (pristineGlobal.getData(), 0, pristineGlobal.getSize());
                s.settingsBlock.copyFrom (pristineSettings.getData(), 0, pristineSettings.getSize());
                s.hostQueue.clear();
            }

            s.thruInToHost = false;
            s.thruHostToHost = false;
            s.thruHostToOut = true;
            s.pcAutomation = false;
            s.clockOut = false;
        }

        // The message thread's turn: the hop's pairs reach the processor and
        // the edit buffer, gestures end, the output delivers what is due.
        // Every value that the hop carried lies within its row's range after.
        void turn (double advanceMs = 250.0)
        {
            auto& s = state();
            hopIds.clear();

            runMessageThread();
            if (auto* handler = s.handler.get())
                handler->deliverPending();

            checkHopValues();

            clock.advance (advanceMs);
            processor->timerCallback();
            synthOut->deliverDue();
        }

        // Every edit-buffer byte and switch the hop wrote is within its row's
        // range (rows 2048 up are the special parameters).
        void checkHopValues()
        {
            auto& s = state();
            const auto& model = s.programModel;
            const juce::ScopedLock sl (s.stateLock);

            for (int id : hopIds)
            {
                int row = -1, value = 0;
                if (id >= 0 && id < 2048)
                {
                    row = id;
                    value = s.workingBank.editBuffer[id];
                }
                else
                {
                    // Bank and program numbers come from program selection,
                    // not from NRPN; checkState holds them to 0..7 and 0..127.
                    const std::atomic<juce::int32>* switches[] = { &s.seqPlayA, &s.seqPlayB, &s.editLayerB };
                    for (int k = 2; k < 5; ++k)
                        if (model.specialIds[k] == id)
                        {
                            row = 2048 + k;
                            value = switches[k - 2]->load();
                        }
                }

                if (row < 0)
                    continue;

                const int lowest = (int) model.minValue[row];
                const int highest = juce::jmax (lowest, (int) model.maxValue[row]);
                if (value < lowest || value > highest)
                {
                    std::fprintf (stderr, "FUZZ_CHECK failed: id %d holds %d outside %d..%d\n", id, value, lowest, highest);
                    std::abort();
                }
            }
        }

        // What must hold after every input; the storage has not moved.
        void check()
        {
            checkState (state());
            FUZZ_CHECK (StorageAddresses::of (state()) == addresses);
        }

        // The end of an input: the message thread's turn, the checks, and
        // nothing written to disk.
        void finish()
        {
            turn();
            check();
            sandbox().checkWrites();
        }

        HostSetting host;
        Options options;
        VirtualMidiInputDevice* synthIn;
        VirtualMidiOutputDevice* synthOut;
        VirtualMidiInputDevice* keys;
        ScopedTestClock& clock;
        FakePlayHead playHead;
        std::unique_ptr<VelridAudioProcessor> processor;

        std::vector<juce::Array<juce::uint8>> pristineBanks;
        juce::Array<juce::uint8> pristineEdit, pristinePrograms;
        juce::MemoryBlock pristineGlobal, pristineSettings;
        StorageAddresses addresses;

        // The ids the hop (and the exclusion) reported to the host this turn.
        struct HopRecorder : CableListener
        {
            explicit HopRecorder (std::vector<int>& i) : ids (i) {}
            void ParValueChanged (int id, int) override { ids.push_back (id); }
            void PARAMETER_CHANGE (int, int, bool, bool, bool, bool) override {}
            std::vector<int>& ids;
        };

        std::vector<int> hopIds;
        HopRecorder hopRecorder { hopIds };
    };

    //==============================================================================
    // The process's one live plug-in, made by the first call (with that call's
    // options), and the process's host setting for targets that make a plug-in
    // per input. Both stay until the process ends.
    inline LivePlugin& livePlugin (const PluginOptions& options = {})
    {
        sandbox();
        static auto* plugin = keepForTheProcess (new LivePlugin (options));
        return *plugin;
    }

    inline HostSetting& hostSetting()
    {
        sandbox();
        static auto* setting = keepForTheProcess (new HostSetting);
        return *setting;
    }

    // A plug-in made as a host makes it, with nothing in its settings folder
    // but the given file.
    inline std::unique_ptr<VelridAudioProcessor> startWithFile (const std::string& name, const void* data, size_t size,
                                                                juce::AudioPlayHead* playHead)
    {
        hostSetting();
        Sandbox::clearFolder (sandbox().settings);
        writeFile (sandbox().settings / name, data, size);
        auto processor = makeProcessor (playHead);
        checkState (processor->midiCntrState);
        return processor;
    }
}
