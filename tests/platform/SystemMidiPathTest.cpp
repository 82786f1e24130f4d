// What the system's MIDI layer on Linux does to the bytes, without a sound
// card: libasound's event encoder and decoder are plain functions, and they
// are what every byte to and from a sequencer port goes through. The output
// side replays what the output port hands to the system exactly as JUCE's
// ALSA output encodes it (one 4096-byte encoder per port, reset after each
// call); the input side feeds the input layer the events the kernel delivers
// (256 bytes per System Exclusive event from a USB or serial port).
#include "controller/MIDI_OUT_Control.h"
#include "model/DSIProgram.h"
#include "platform/Clock.h"
#include "platform/MidiByteParser.h"
#include "platform/SequencerInput.h"
#include "platform/VirtualMidiDevices.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <poll.h>
#include <thread>
#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    Bytes bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }

    // A System Exclusive message of the synthesizer's: F0 01 2F, its kind,
    // then data bytes that differ from one message to the next.
    Bytes makeDump (juce::uint8 kind, int size, int seed)
    {
        Bytes data ((size_t) size);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (juce::uint8) ((i * 7 + seed * 13 + 3) & 0x7f);
        data[0] = 0xf0;
        data[1] = 0x01;
        data[2] = 0x2f;
        data[3] = kind;
        data.back() = 0xf7;
        return data;
    }

    // A sequencer event as the kernel hands it on, with its own copy of a
    // System Exclusive event's bytes (the encoder's buffer is reused).
    struct Event
    {
        snd_seq_event_t event {};
        Bytes sysex;

        const snd_seq_event_t& get()
        {
            if (event.type == SND_SEQ_EVENT_SYSEX)
            {
                event.data.ext.ptr = sysex.data();
                event.data.ext.len = (unsigned int) sysex.size();
            }
            return event;
        }
    };

    // Runs bytes through libasound's encoder; events of type NONE (bytes
    // taken without an event to show for them) reach nobody.
    void encodeInto (snd_midi_event_t* encoder, const juce::uint8* data, long size, std::vector<Event>& events)
    {
        while (size > 0)
        {
            Event e;
            snd_seq_ev_clear (&e.event);
            const long used = snd_midi_event_encode (encoder, data, size, &e.event);
            if (used <= 0)
                break;
            data += used;
            size -= used;

            if (e.event.type == SND_SEQ_EVENT_NONE)
                continue;
            if (e.event.type == SND_SEQ_EVENT_SYSEX)
            {
                const auto* ext = static_cast<const juce::uint8*> (e.event.data.ext.ptr);
                e.sysex.assign (ext, ext + e.event.data.ext.len);
            }
            events.push_back (std::move (e));
        }
    }

    // JUCE 7's ALSA output port: each call encoded on its own through one
    // encoder of 4096 bytes (grown for a longer message), reset afterwards.
    struct JuceAlsaOutputReplay
    {
        JuceAlsaOutputReplay() { snd_midi_event_new ((size_t) maxEventSize, &encoder); }
        ~JuceAlsaOutputReplay() { snd_midi_event_free (encoder); }

        void sendMessageNow (const juce::MidiMessage& message)
        {
            if (message.getRawDataSize() > maxEventSize)
            {
                maxEventSize = message.getRawDataSize();
                snd_midi_event_free (encoder);
                snd_midi_event_new ((size_t) maxEventSize, &encoder);
            }
            encodeInto (encoder, message.getRawData(), message.getRawDataSize(), events);
            snd_midi_event_reset_encode (encoder);
        }

        int maxEventSize = 4096;
        snd_midi_event_t* encoder = nullptr;
        std::vector<Event> events;
    };

    // A device's port as the kernel's sequencer hands it on: a 256-byte
    // encoder kept from one chunk of bytes to the next, as a USB or serial
    // MIDI port's driver keeps it.
    struct DevicePort
    {
        DevicePort() { snd_midi_event_new (256, &encoder); }
        ~DevicePort() { snd_midi_event_free (encoder); }

        std::vector<Event> events (const Bytes& bytes)
        {
            std::vector<Event> out;
            encodeInto (encoder, bytes.data(), (long) bytes.size(), out);
            return out;
        }

        snd_midi_event_t* encoder = nullptr;
    };

    struct NamedPort : MidiInputPort
    {
        explicit NamedPort (juce::String n) : name (std::move (n)) {}
        juce::String getName() const override { return name; }
        void start() override {}
        void stop() override {}
        juce::String name;
    };

    struct Recorder : MidiInputReceiver
    {
        void handleIncomingMidiMessage (MidiInputPort* source, const juce::MidiMessage& m) override
        {
            const std::lock_guard<std::mutex> guard (mutex);
            messages.push_back (bytesOf (m));
            sources.push_back (source);
            if (onMessage)
                onMessage (messages.size());
        }

        void handlePartialSysexMessage (MidiInputPort* source, const juce::uint8*, int numBytesSoFar, double) override
        {
            const std::lock_guard<std::mutex> guard (mutex);
            partialSizes.push_back (numBytesSoFar);
            partialSources.push_back (source);
        }

        std::mutex mutex;
        std::vector<Bytes> messages;
        std::vector<MidiInputPort*> sources, partialSources;
        std::vector<int> partialSizes;
        std::function<void (size_t)> onMessage;
    };

    Bytes concat (const std::vector<Bytes>& messages)
    {
        Bytes all;
        for (const auto& m : messages)
            all.insert (all.end(), m.begin(), m.end());
        return all;
    }
}

//==============================================================================
// Output: what the output port hands to the system reaches the synthesizer.

TEST (SystemMidiOutputPath, EveryDumpReachesTheDeviceWholeOnceAndInOrder)
{
    ScopedTestClock clock { 1000.0 };
    ScopedVirtualMidiDevices devices;
    auto& synth = devices->addOutput ("ZEZ2 In");

    std::mutex handedMutex;
    std::vector<juce::MidiMessage> handed;
    std::atomic<size_t> expectedCount { 0 };
    juce::WaitableEvent allHanded;
    synth.useSystemPort ([&] (const juce::MidiMessage& m) {
        const std::lock_guard<std::mutex> guard (handedMutex);
        handed.push_back (m);
        if (handed.size() == expectedCount.load())
            allHanded.signal();
    });

    MIDI_OUT_Control port;
    port.Activate_Port (1);
    ASSERT_TRUE (port.portOpen);

    std::vector<Bytes> expected;
    const auto host = [&] (const juce::MidiMessage& m) {
        port.Send_MESSAGE_AFTER (m, 0, 0, 48000.0);   // due now, through the port's timed queue
        expected.push_back (bytesOf (m));
    };
    const auto dump = [&] (const Bytes& d) {
        EXPECT_TRUE (port.Send_SYSEX (juce::MemoryBlock (d.data(), d.size())));
        expected.push_back (d);
    };

    host (juce::MidiMessage::controllerEvent (1, 74, 20));
    dump (makeDump (0x02, ProgramImage::programDumpBytes, 1));   // a program into a bank slot
    host (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    dump (makeDump (0x03, ProgramImage::editDumpBytes, 2));      // the edit buffer
    host (juce::MidiMessage::midiClock());
    dump (makeDump (0x0f, 105, 3));                               // a global dump: short, queued
    host (juce::MidiMessage::noteOff (1, 60));

    // A bank of 128, with the host's clock running between the dumps.
    for (int p = 0; p < 128; ++p)
    {
        host (juce::MidiMessage::midiClock());
        dump (makeDump (0x02, ProgramImage::programDumpBytes, 10 + p));
    }
    host (juce::MidiMessage::controllerEvent (1, 1, 0));

    {
        const std::lock_guard<std::mutex> guard (handedMutex);
        expectedCount = expected.size();
        if (handed.size() >= expected.size())
            allHanded.signal();
    }
    // The last messages leave from the port's background thread; bounded only
    // so that a regression fails instead of hanging.
    ASSERT_TRUE (allHanded.wait (20000));
    port.Deactivate_Port();

    JuceAlsaOutputReplay system;
    {
        const std::lock_guard<std::mutex> guard (handedMutex);
        for (const auto& m : handed)
            system.sendMessageNow (m);
    }

    // The synthesizer's side: the events' bytes through a receiving port.
    NamedPort synthSide ("synth");
    Recorder received;
    SequencerStream stream (synthSide, received);
    for (auto& e : system.events)
        stream.take (e.get(), 0.0);

    ASSERT_EQ (received.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (received.messages[i], expected[i]) << "message " << i;
}

// A message that has come due waits for the port's background thread, which
// may be asleep until its next due time: a dump sent meanwhile goes after it.
TEST (SystemMidiOutputPath, WhatWasDueBeforeADumpLeavesBeforeIt)
{
    ScopedTestClock clock { 1000.0 };
    ScopedVirtualMidiDevices devices;
    auto& synth = devices->addOutput ("ZEZ2 In");

    std::mutex handedMutex;
    std::vector<Bytes> handed;
    synth.useSystemPort ([&] (const juce::MidiMessage& m) {
        const std::lock_guard<std::mutex> guard (handedMutex);
        handed.push_back (bytesOf (m));
    });

    MIDI_OUT_Control port;
    port.Activate_Port (1);
    ASSERT_TRUE (port.portOpen);

    // Due in 100 ms: the background thread sleeps that long. The clock then
    // reaches it and a dump goes at once.
    port.Send_MESSAGE_AFTER (juce::MidiMessage::programChange (1, 5), 0, 100, 48000.0);
    clock.advance (100.0);
    const auto dump = makeDump (0x02, ProgramImage::programDumpBytes, 4);
    EXPECT_TRUE (port.Send_SYSEX (juce::MemoryBlock (dump.data(), dump.size())));
    port.Deactivate_Port();

    const std::lock_guard<std::mutex> guard (handedMutex);
    ASSERT_EQ (handed.size(), 2u);
    EXPECT_EQ (handed[0], (Bytes { 0xc0, 5 }));
    EXPECT_EQ (handed[1], dump);
}

//==============================================================================
// Input: each port assembles its own stream.

namespace
{
    // One port's part of a timeline: its events, in order, and the messages
    // they carry.
    struct PortStream
    {
        std::vector<Event> events;
        std::vector<Bytes> messages;
    };

    PortStream streamOf (const std::vector<Bytes>& messages)
    {
        DevicePort device;
        PortStream s;
        s.messages = messages;
        s.events = device.events (concat (messages));
        return s;
    }

    struct Step
    {
        int port;     // which port's next event arrives
        size_t count; // how many of its events in a row
    };

    // Ports take turns: each step takes the next `count` events of its port;
    // what is left of every port arrives after the steps, port by port.
    std::vector<std::pair<int, Event*>> interleave (std::vector<PortStream>& ports, const std::vector<Step>& pattern)
    {
        std::vector<size_t> next (ports.size(), 0);
        std::vector<std::pair<int, Event*>> timeline;

        bool progressed = true;
        while (progressed)
        {
            progressed = false;
            for (const auto& step : pattern)
                for (size_t k = 0; k < step.count && next[(size_t) step.port] < ports[(size_t) step.port].events.size(); ++k)
                {
                    auto& s = ports[(size_t) step.port];
                    timeline.emplace_back (step.port, &s.events[next[(size_t) step.port]++]);
                    progressed = true;
                }
        }
        return timeline;
    }
}

TEST (SequencerInputStreams, EachPortGetsItsOwnMessagesWholeAndInOrder)
{
    const auto dump = makeDump (0x02, ProgramImage::programDumpBytes, 7);
    const auto otherDump = makeDump (0x03, ProgramImage::editDumpBytes, 8);

    // A keyboard's traffic: controllers (among them 32 and 38, which would
    // load a program or end an NRPN if read under the synthesizer's port),
    // notes in running status, clock, and a short SysEx of its own.
    const std::vector<Bytes> keyboard = {
        { 0xb0, 32, 3 },
        { 0xb0, 38, 5 },
        { 0x90, 60, 100 },
        { 0x90, 62, 100 },
        { 0xf8 },
        { 0x80, 60, 0 },
        { 0xe0, 0, 64 },
        { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 },
        { 0xd0, 30 },
        { 0xb0, 1, 64 },
        { 0xc0, 5 },
        { 0xf8 },
        { 0xb0, 64, 127 },
        { 0x80, 62, 0 },
    };

    struct Row
    {
        const char* what;
        std::vector<std::vector<Bytes>> ports;   // the messages of each port
        std::vector<Step> pattern;
        bool mixesInOneStream;                   // one shared parser would break a message
    };

    const Row rows[] = {
        { "a keyboard event after every piece of the dump", { { dump }, keyboard }, { { 0, 1 }, { 1, 1 } }, true },
        { "three keyboard events after every piece", { { dump }, keyboard }, { { 0, 1 }, { 1, 3 } }, true },
        { "the keyboard first, then a piece, then the rest", { { dump }, keyboard }, { { 1, 1 }, { 0, 1 }, { 1, 20 } }, true },
        { "the whole dump, then the keyboard", { { dump }, keyboard }, { { 0, 100 }, { 1, 100 } }, false },
        { "two instances on the same dump, piece by piece", { { dump }, { dump } }, { { 0, 1 }, { 1, 1 } }, true },
        { "two instances, the second a piece behind, and the keyboard",
          { { dump }, { dump }, keyboard },
          { { 0, 2 }, { 1, 1 }, { 2, 1 }, { 1, 1 } },
          true },
        { "two devices each sending a dump", { { dump, { 0xb0, 7, 9 } }, { otherDump } }, { { 1, 1 }, { 0, 1 } }, true },
    };

    for (const auto& row : rows)
    {
        std::vector<PortStream> ports;
        for (const auto& messages : row.ports)
            ports.push_back (streamOf (messages));

        // The kernel's 256-byte events: a dump arrives in pieces.
        ASSERT_EQ (ports[0].events.size(), 10u + (row.ports[0].size() - 1)) << row.what;

        std::vector<std::unique_ptr<NamedPort>> sources;
        std::vector<std::unique_ptr<Recorder>> receivers;
        std::vector<std::unique_ptr<SequencerStream>> streams;
        for (size_t i = 0; i < ports.size(); ++i)
        {
            sources.push_back (std::make_unique<NamedPort> ("port " + juce::String ((int) i)));
            receivers.push_back (std::make_unique<Recorder>());
            streams.push_back (std::make_unique<SequencerStream> (*sources.back(), *receivers.back()));
        }

        // The same events through one parser, as one stream for every port.
        NamedPort sharedSource ("shared");
        Recorder shared;
        SequencerStream sharedStream (sharedSource, shared);

        for (const auto& [index, event] : interleave (ports, row.pattern))
        {
            streams[(size_t) index]->take (event->get(), 0.0);
            sharedStream.take (event->get(), 0.0);
        }

        for (size_t i = 0; i < ports.size(); ++i)
        {
            EXPECT_EQ (receivers[i]->messages, ports[i].messages) << row.what << ", port " << i;
            for (auto* source : receivers[i]->sources)
                EXPECT_EQ (source, sources[i].get()) << row.what;
            for (auto* source : receivers[i]->partialSources)
                EXPECT_EQ (source, sources[i].get()) << row.what;
        }

        // The fixture shows the fault it guards against: one stream for all
        // ports breaks the dump.
        const bool sharedWhole = std::count (shared.messages.begin(), shared.messages.end(), dump)
                                 == (std::ptrdiff_t) std::count_if (row.ports.begin(), row.ports.end(), [&] (const auto& m) {
                                        return std::find (m.begin(), m.end(), dump) != m.end();
                                    });
        EXPECT_EQ (! sharedWhole, row.mixesInOneStream) << row.what;
    }
}

TEST (SequencerInputStreams, AnUnfinishedDumpIsReportedAsItGrowsAndDroppedWhenEventsAreLost)
{
    const auto dump = makeDump (0x02, ProgramImage::programDumpBytes, 3);
    auto stream = streamOf ({ dump });

    NamedPort source ("synth");
    Recorder received;
    SequencerStream input (source, received);

    for (size_t i = 0; i < 4; ++i)
        input.take (stream.events[i].get(), 0.0);
    EXPECT_EQ (received.partialSizes, (std::vector<int> { 256, 512, 768, 1024 }));
    EXPECT_TRUE (received.messages.empty());

    // The kernel's queue overran: the rest of this dump, and then a whole one.
    input.lost();
    for (size_t i = 4; i < stream.events.size(); ++i)
        input.take (stream.events[i].get(), 0.0);
    EXPECT_TRUE (received.messages.empty());

    for (auto& e : stream.events)
        input.take (e.get(), 0.0);
    ASSERT_EQ (received.messages.size(), 1u);
    EXPECT_EQ (received.messages[0], dump);
}

//==============================================================================
// The real path, where the machine has an ALSA sequencer: a port of this
// process that hands on what it is sent stands between the plug-in's output
// and its input.

namespace
{
    class LoopbackPort
    {
    public:
        static constexpr const char* portName = "Tessaline loopback check";

        bool open()
        {
            if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            {
                seq = nullptr;
                return false;
            }
            snd_seq_set_client_name (seq, "Tessaline loopback");
            snd_seq_set_input_buffer_size (seq, 1 << 18);
            port = snd_seq_create_simple_port (seq, portName,
                                               SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                                   | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
            if (port < 0)
                return false;

            forwarder = std::thread ([this] { forward(); });
            return true;
        }

        ~LoopbackPort()
        {
            stop = true;
            if (forwarder.joinable())
                forwarder.join();
            if (seq != nullptr)
                snd_seq_close (seq);
        }

    private:
        void forward()
        {
            const int count = snd_seq_poll_descriptors_count (seq, POLLIN);
            std::vector<pollfd> fds ((size_t) count);
            snd_seq_poll_descriptors (seq, fds.data(), (unsigned int) count, POLLIN);

            while (! stop)
            {
                ::poll (fds.data(), (nfds_t) fds.size(), 20);
                snd_seq_event_t* event = nullptr;
                while (snd_seq_event_input (seq, &event) >= 0 && event != nullptr)
                {
                    snd_seq_ev_set_source (event, (unsigned char) port);
                    snd_seq_ev_set_subs (event);
                    snd_seq_ev_set_direct (event);
                    snd_seq_event_output_direct (seq, event);
                }
            }
        }

        snd_seq_t* seq = nullptr;
        int port = -1;
        std::atomic<bool> stop { false };
        std::thread forwarder;
    };
}

TEST (SystemMidiLoopback, ABankSentThroughTheSystemArrivesWhole)
{
    LoopbackPort loop;
    if (! loop.open())
        GTEST_SKIP() << "This machine has no ALSA sequencer device: the loopback check needs one "
                        "(the replay tests above check the same path without it).";

    const auto system = MidiDevices::createSystemDevices();
    const int inputIndex = system->getInputNames().indexOf (LoopbackPort::portName);
    const int outputIndex = system->getOutputNames().indexOf (LoopbackPort::portName);
    ASSERT_GE (inputIndex, 0);
    ASSERT_GE (outputIndex, 0);

    const auto previous = MidiDevices::current();
    MidiDevices::setCurrent (system);

    std::vector<Bytes> bank;
    for (int p = 0; p < 128; ++p)
        bank.push_back (makeDump (0x02, ProgramImage::programDumpBytes, p));

    Recorder received;
    juce::WaitableEvent oneMore;
    received.onMessage = [&] (size_t) { oneMore.signal(); };
    const auto countReceived = [&] {
        const std::lock_guard<std::mutex> guard (received.mutex);
        return received.messages.size();
    };

    bool arrived = true;
    {
        auto input = system->openInput (LoopbackPort::portName, inputIndex, received);
        ASSERT_NE (input, nullptr);
        input->start();

        MIDI_OUT_Control port;
        port.Activate_Port (outputIndex + 1, LoopbackPort::portName);
        ASSERT_TRUE (port.portOpen);

        // One dump at a time, as a bank transmit sends them, so the check
        // measures the path and not the kernel's queues; each wait is bounded.
        for (size_t i = 0; i < bank.size() && arrived; ++i)
        {
            EXPECT_TRUE (port.Send_SYSEX (juce::MemoryBlock (bank[i].data(), bank[i].size())));
            while (countReceived() < i + 1 && arrived)
                arrived = oneMore.wait (5000);
        }
        input->stop();
    }
    MidiDevices::setCurrent (previous);

    ASSERT_TRUE (arrived) << countReceived() << " of 128 arrived";
    EXPECT_EQ (received.messages, bank);
}

TEST (SequencerInputStreams, AnIdentifierThatNamesNoPortOpensNothing)
{
    Recorder received;
    for (const char* identifier : { "", "abc", "14-", "-0", "14-0-1", "1x-0", "99999999-0", "14 - 0", "999999-0" })
        EXPECT_EQ (openSequencerInput (juce::MidiDeviceInfo ("Synth", identifier), received), nullptr) << identifier;
}
