/*
 * Plays the part of a plug-in host: it sets up virtual MIDI devices and a settings file, creates
 * the processor, feeds it blocks and logs what it reports back. The constructor must add the
 * devices and write the settings before create() runs, since the processor is built against them.
 * A block passes through the shared audio and MIDI buffers into processBlock, and then the play
 * head advances. The listener callbacks append to logs guarded by one mutex, and the take
 * functions hand a log over and empty it.
 */
#include "HostHarness.h"

#include <utility>

#include "support/QueueOnlyOutputPort.h"

namespace
{
    constexpr int reservedMidiBytes = 1 << 16;

    // The virtual inputs, with a queue-only output in place of the virtual ones.
    class QueueOnlyOutputDevices : public MidiDevices
    {
    public:
        // Keeps only a reference, so the virtual devices must outlive this object.
        explicit QueueOnlyOutputDevices (VirtualMidiDevices& v) : inputs (v) {}

        juce::StringArray getInputNames() override { return inputs.getInputNames(); }
        juce::StringArray getOutputNames() override { return { "ZEZ2 Out" }; }

        std::unique_ptr<MidiInputPort> openInput (const juce::String& name, int position, MidiInputReceiver& receiver) override
        {
            return inputs.openInput (name, position, receiver);
        }

        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name, int) override
        {
            // Any other name yields a null port; the position is ignored.
            return name == "ZEZ2 Out" ? std::make_unique<QueueOnlyOutputPort>() : nullptr;
        }

    private:
        VirtualMidiDevices& inputs;
    };
}

HostHarness::HostHarness() : HostHarness (Options {}) {}

HostHarness::HostHarness (const Options& o)
    : options (o)
{
    input = &devices->addInput ("ZEZ2 In");
    output = &devices->addOutput ("ZEZ2 Out");
    devices->addInput ("Keys");

    if (options.queueOnlyOutput)
    {
        // Made current before create(), so the processor is built with these devices in place.
        queueOnlyDevices = std::make_shared<QueueOnlyOutputDevices> (*devices);
        MidiDevices::setCurrent (queueOnlyDevices);
    }

    writeSettings();
    create();
}

HostHarness::~HostHarness()
{
    destroy();
}

void HostHarness::writeSettings()
{
    auto block = defaultSettingsBlock();

    if (options.openPorts)
    {
        block[0] = 1;   // "ZEZ2 In"
        block[1] = 1;   // "ZEZ2 Out"
    }

    block[7] = options.clockOut ? 1 : 0;
    block[10] = options.thruInToHost ? 1 : 0;
    block[11] = options.pcAutomation ? 1 : 0;
    TempSettingsFolder::write (folder.settingsFile(), block);
}

void HostHarness::create()
{
    // As a wrapper does: the creation function, then the channel layout, the
    // play head and prepareToPlay before the first block.
    plugin.reset (dynamic_cast<VelridAudioProcessor*> (createPluginFilter()));
    // The layout and play head are set before prepareToPlay, and the listener is added before it
    // too, so reports made while preparing are logged.
    plugin->enableAllBuses();
    plugin->setPlayConfigDetails (2, 2, options.sampleRate, options.blockSize);
    plugin->setPlayHead (&playHead);
    playHead.setSampleRate (options.sampleRate);
    plugin->addListener (this);

    {
        const std::lock_guard<std::mutex> g (recordLock);
        // One zeroed depth per parameter, so a recreated processor starts with no open gestures;
        // reports and gestures not yet taken stay in their logs.
        gestureDepth.assign ((size_t) plugin->getParameters().size(), 0);
    }

    audio.setSize (2, juce::jmax (1, options.blockSize));
    midi.ensureSize (reservedMidiBytes);

    if (options.prepare)
        plugin->prepareToPlay (options.sampleRate, options.blockSize);
}

void HostHarness::destroy()
{
    // Lets a test call destroy() itself: the destructor's later call then finds nothing to do.
    if (plugin == nullptr)
        return;

    if (options.prepare)
        plugin->releaseResources();

    // The listener stays until the processor is gone: its destructor ends
    // the gestures still open, and the host hears that.
    plugin.reset();
}

void HostHarness::recreate()
{
    destroy();
    create();
}

//==============================================================================
void HostHarness::processPrepared (int numSamples)
{
    // A negative count means the configured block size; zero runs an empty block.
    const int n = numSamples < 0 ? options.blockSize : numSamples;

    // The buffer only grows, and growing allocates. With a block size of 512, a request for 1024
    // enlarges it, while one for 64 uses its first 64 samples.
    if (audio.getNumSamples() < n)
        audio.setSize (2, n, true, true);

    // Refers to the samples in audio without copying, so the processor's output can be read from
    // blockAudio() afterwards.
    juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), n);
    plugin->processBlock (view, midi);
    // Moved after the block, so that during it the processor reads the position of the block's
    // first sample.
    playHead.advance (n);
}

juce::MidiBuffer HostHarness::runBlock (const juce::MidiBuffer& in, int numSamples)
{
    midi.clear();
    midi.addEvents (in, 0, -1, 0);
    processPrepared (numSamples);

    // Returns a copy, so midi keeps its reserved storage for the next block.
    juce::MidiBuffer out;
    out.addEvents (midi, 0, -1, 0);
    return out;
}

//==============================================================================
void HostHarness::dispatchHop()
{
    if (auto* handler = state().handler.get())
        handler->deliverPending();
}

void HostHarness::advanceAndTick (double ms)
{
    // The clock moves first, so the timer callback sees the new time.
    clock.advance (ms);
    plugin->timerCallback();
}

//==============================================================================
void HostHarness::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    const std::lock_guard<std::mutex> g (recordLock);
    reports.push_back ({ index, value });
}

void HostHarness::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    const std::lock_guard<std::mutex> g (recordLock);
    gestures.push_back ({ index, true });
    // An index outside the parameter list is logged but not counted. Begin, begin, end on one
    // parameter leaves a depth of 1.
    if (juce::isPositiveAndBelow (index, (int) gestureDepth.size()))
        ++gestureDepth[(size_t) index];
}

void HostHarness::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    const std::lock_guard<std::mutex> g (recordLock);
    gestures.push_back ({ index, false });
    if (juce::isPositiveAndBelow (index, (int) gestureDepth.size()))
        --gestureDepth[(size_t) index];
}

void HostHarness::audioProcessorChanged (juce::AudioProcessor* source, const ChangeDetails& details)
{
    if (! details.programChanged || source == nullptr)
        return;

    // Read before locking, so the processor is never called while recordLock is held.
    const auto name = source->getProgramName (source->getCurrentProgram());
    const std::lock_guard<std::mutex> g (recordLock);
    ++programChanges.heard;
    if (! juce::MessageManager::existsAndIsCurrentThread())
        ++programChanges.offMessageThread;
    programChanges.currentName = name;
}

HostHarness::ProgramChanges HostHarness::takeProgramChanges()
{
    const std::lock_guard<std::mutex> g (recordLock);
    return std::exchange (programChanges, {});
}

std::vector<HostHarness::Report> HostHarness::takeReports()
{
    const std::lock_guard<std::mutex> g (recordLock);
    auto r = std::move (reports);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly.
    reports.clear();
    return r;
}

std::vector<HostHarness::Gesture> HostHarness::takeGestures()
{
    const std::lock_guard<std::mutex> g (recordLock);
    auto r = std::move (gestures);
    gestures.clear();
    return r;
}

int HostHarness::openGestures() const
{
    const std::lock_guard<std::mutex> g (recordLock);
    int open = 0;
    for (auto d : gestureDepth)
        open += d;
    return open;
}

std::vector<VirtualMidiRecord> HostHarness::takeSent()
{
    // Copied before the logs are cleared. With queueOnlyOutput the processor's messages bypass
    // this device, so they do not appear here.
    auto sent = output->sent();
    output->clearLogs();
    return sent;
}

//==============================================================================
juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
{
    juce::MidiBuffer buffer;
    for (const auto& [message, position] : events)
        buffer.addEvent (message, position);
    return buffer;
}
