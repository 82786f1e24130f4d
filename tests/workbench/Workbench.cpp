// The workbench: the plug-in's processor and editor in a window of their own,
// as the Standalone shows them, wired to the simulated synthesizer on the
// virtual MIDI devices with both ports already chosen. Every workflow of the
// editor that talks to the instrument (on-line state, program changes, edits,
// bank receives and transmits, writes) can be walked without the hardware.
//
//   tessaline_workbench [--memory FILE] [--answer-delay MS]
//
// --memory FILE     writes what the synthesizer and the plug-in's bank store
//                   hold to FILE when the workbench quits and whenever it gets
//                   SIGUSR1 (replaced whole, never seen half written): one line
//                   per program, "synth U2:017 <digest> <name>" and "plugin
//                   U2:017 <digest> <name>", banks U1..U4, F1..F4, then
//                   "synth EDIT <digest> <name>".
// --answer-delay MS the synthesizer answers each request MS milliseconds after
//                   it heard it (default: at once), so a bank transfer runs
//                   slowly enough to be watched.
//
// The synthesizer's user banks hold the factory programs renamed "SYNTH U2
// P017" and so on, so a bank received from it shows names of its own; its
// factory banks hold the factory programs as they are. It runs on a thread of
// its own, as an instrument at the end of a cable would, and the host's audio
// blocks run on another. The workbench is a test tool, built with the tests
// and never installed; it keeps its settings where HOME points.
#include "controller/PluginProcessor.h"
#include "controller/SettingsFiles.h"
#include "model/DSIProgBank.h"
#include "platform/VirtualMidiDevices.h"
#include "support/SimulatedSynth.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <csignal>

namespace
{
    constexpr int userBanks = 4;
    constexpr int sampleRate = 48000;
    constexpr int blockSize = 512;

    std::atomic<bool> memoryRequested { false };

    void requestMemory (int)
    {
        memoryRequested = true;
    }

    juce::String slotName (int bank, int program)
    {
        return juce::String (bank < userBanks ? "U" : "F") + juce::String (bank % userBanks + 1) + ":"
               + juce::String (program + 1).paddedLeft ('0', 3);
    }

    juce::String digestOf (const juce::Array<juce::uint8>& image)
    {
        // FNV-1a: enough to tell two program images apart in a listing.
        juce::uint64 h = 1469598103934665603ull;
        for (auto b : image)
            h = (h ^ b) * 1099511628211ull;
        return juce::String::toHexString ((juce::int64) h).paddedLeft ('0', 16);
    }

    //==============================================================================
    // The instrument at the end of the cable: hears and answers the plug-in
    // between short waits, as a real one does on its own time.
    class SynthThread : public juce::Thread
    {
    public:
        explicit SynthThread (SimulatedSynth& s) : juce::Thread ("simulated synthesizer"), synth (s) {}
        ~SynthThread() override { stopThread (2000); }

        void run() override
        {
            while (! threadShouldExit())
            {
                synth.process();
                // Nothing reads the logs here; they would only grow.
                synth.clearLogs();
                wait (1);
            }
        }

    private:
        SimulatedSynth& synth;
    };

    // The host's audio callback: a block of silence every block's duration.
    class AudioThread : public juce::Thread
    {
    public:
        explicit AudioThread (juce::AudioProcessor& p)
            : juce::Thread ("host audio"), processor (p), audio (2, blockSize)
        {
        }

        ~AudioThread() override { stopThread (2000); }

        void run() override
        {
            const int periodMs = juce::jmax (1, blockSize * 1000 / sampleRate);

            while (! threadShouldExit())
            {
                audio.clear();
                midi.clear();
                processor.processBlock (audio, midi);
                wait (periodMs);
            }
        }

    private:
        juce::AudioProcessor& processor;
        juce::AudioBuffer<float> audio;
        juce::MidiBuffer midi;
    };

    //==============================================================================
    class WorkbenchWindow : public juce::DocumentWindow
    {
    public:
        explicit WorkbenchWindow (juce::AudioProcessorEditor* editor)
            : juce::DocumentWindow ("Tessaline Workbench", juce::Colours::black, juce::DocumentWindow::closeButton)
        {
            setUsingNativeTitleBar (false);
            setContentOwned (editor, true);
            setResizable (false, false);
            centreWithSize (getWidth(), getHeight());
            setVisible (true);
        }

        void closeButtonPressed() override
        {
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }
    };
}

//==============================================================================
class WorkbenchApplication : public juce::JUCEApplication,
                             private juce::Timer
{
public:
    // clang-format off
    const juce::String getApplicationName() override    { return "Tessaline Workbench"; }
    const juce::String getApplicationVersion() override { return "1.2.2"; }
    bool moreThanOneInstanceAllowed() override          { return true; }
    // clang-format on

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();

        for (int i = 0; i + 1 < args.size(); ++i)
        {
            if (args[i] == "--memory")
                memoryFile = juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1]);
            else if (args[i] == "--answer-delay")
                answerDelayMs = args[i + 1].getDoubleValue();
        }

        devices = std::make_shared<VirtualMidiDevices>();
        auto& synthOut = devices->addInput ("Workbench Synth Out");
        auto& synthIn = devices->addOutput ("Workbench Synth In");
        MidiDevices::setCurrent (devices);

        synth = std::make_unique<SimulatedSynth> (synthOut, synthIn);
        fillSynthMemory();

        if (answerDelayMs > 0.0)
            synth->setAnswerMode (SimulatedSynth::AnswerMode::delayed, answerDelayMs);

        processor = std::make_unique<VelridAudioProcessor>();
        choosePorts();

        synthThread = std::make_unique<SynthThread> (*synth);
        synthThread->startThread();

        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        audioThread = std::make_unique<AudioThread> (*processor);
        audioThread->startThread();

        window = std::make_unique<WorkbenchWindow> (processor->createEditorIfNeeded());

        std::signal (SIGUSR1, requestMemory);
        startTimer (20);
    }

    void shutdown() override
    {
        stopTimer();
        std::signal (SIGUSR1, SIG_DFL);

        window.reset();
        audioThread.reset();
        synthThread.reset();
        writeMemory();

        processor->releaseResources();
        processor.reset();
        synth.reset();
        MidiDevices::setCurrent (nullptr);
        devices.reset();
    }

private:
    void timerCallback() override
    {
        if (memoryRequested.exchange (false))
            writeMemory();
    }

    void fillSynthMemory()
    {
        Bank_Program factory ("factory");

        for (int bank = 0; bank < SimulatedSynth::numBanks; ++bank)
        {
            factory.PreloadFactoryData (bank % userBanks);

            for (int program = 0; program < SimulatedSynth::programsPerBank; ++program)
            {
                if (bank < userBanks)
                    factory.set_ProgramName (program, "SYNTH U" + juce::String (bank + 1) + " P"
                                                          + juce::String (program + 1).paddedLeft ('0', 3));

                synth->setProgram (bank, program, factory.GetData (program));
            }
        }

        factory.PreloadFactoryData (0);
        synth->setEditBuffer (factory.GetData (0));
    }

    // The synthesizer's MIDI out is the plug-in's synthesizer input, its MIDI
    // in the plug-in's output, as the set-up page stores them (index + 1).
    void choosePorts()
    {
        auto& state = processor->midiCntrState;
        state.setSettingsByte (SettingsFiles::synthInputByte, 1);
        state.setSettingsByte (SettingsFiles::outputByte, 1);
        state.Activate_MIDI_IN (1);
        state.midiOut->Activate_Port (1);
        state.ReadWriteIni (1);
    }

    void writeMemory()
    {
        if (memoryFile == juce::File() || synth == nullptr || processor == nullptr)
            return;

        juce::StringArray lines;
        Bank_Program names ("names");
        names.initializeBank();

        const auto line = [&names, &lines] (const juce::String& who, const juce::String& slot,
                                            const juce::Array<juce::uint8>& image) {
            names.SetData (0, image);
            lines.add (who + " " + slot + " " + digestOf (image) + " " + names.get_ProgramName (0).trimEnd());
        };

        for (int bank = 0; bank < SimulatedSynth::numBanks; ++bank)
            for (int program = 0; program < SimulatedSynth::programsPerBank; ++program)
                line ("synth", slotName (bank, program), synth->getProgram (bank, program));

        line ("synth", "EDIT", synth->getEditBuffer());

        auto& state = processor->midiCntrState;

        for (int bank = 0; bank < SimulatedSynth::numBanks; ++bank)
            for (int program = 0; program < SimulatedSynth::programsPerBank; ++program)
            {
                juce::Array<juce::uint8> image;
                {
                    const juce::ScopedLock sl (state.stateLock);
                    image = state.bankStore[bank]->GetData (program);
                }
                line ("plugin", slotName (bank, program), image);
            }

        juce::TemporaryFile temp (memoryFile);
        if (temp.getFile().replaceWithText (lines.joinIntoString ("\n") + "\n", false, false, "\n"))
            temp.overwriteTargetFileWithTemporary();
    }

    juce::File memoryFile;
    double answerDelayMs = 0.0;

    std::shared_ptr<VirtualMidiDevices> devices;
    std::unique_ptr<SimulatedSynth> synth;
    std::unique_ptr<VelridAudioProcessor> processor;
    std::unique_ptr<SynthThread> synthThread;
    std::unique_ptr<AudioThread> audioThread;
    std::unique_ptr<WorkbenchWindow> window;
};

START_JUCE_APPLICATION (WorkbenchApplication)
