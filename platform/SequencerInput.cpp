#include "SequencerInput.h"

#if defined(__linux__)

#include "Clock.h"

#include <alsa/asoundlib.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <vector>

//==============================================================================
SequencerStream::SequencerStream (MidiInputPort& s, MidiInputReceiver& r)
    : source (s), receiver (r)
{
    // The decoder turns one event into its bytes; 16 bytes of its own buffer
    // are for encoding only, which it never does here.
    if (snd_midi_event_new (16, &decoder) == 0)
        snd_midi_event_no_status (decoder, 1);   // every message with its status byte
    else
        decoder = nullptr;
}

SequencerStream::~SequencerStream()
{
    if (decoder != nullptr)
        snd_midi_event_free (decoder);
}

void SequencerStream::take (const snd_seq_event& event, double timestampSeconds)
{
    if (event.type == SND_SEQ_EVENT_SYSEX)
    {
        // A piece of a System Exclusive message, as the device sent it: the
        // first starts with F0, the last ends with F7.
        feed (static_cast<const juce::uint8*> (event.data.ext.ptr), (int) event.data.ext.len, timestampSeconds, true);
        return;
    }

    if (decoder == nullptr)
        return;

    // The longest event that is not System Exclusive (a 14-bit controller or
    // a parameter number) decodes to 12 bytes.
    unsigned char bytes[32];
    snd_midi_event_reset_decode (decoder);
    const long numBytes = snd_midi_event_decode (decoder, bytes, (long) sizeof (bytes), &event);
    if (numBytes > 0)
        feed (bytes, (int) numBytes, timestampSeconds, false);
}

void SequencerStream::feed (const juce::uint8* bytes, int numBytes, double timestampSeconds, bool sysexEvent)
{
    if (bytes == nullptr || numBytes <= 0)
        return;

    parser.feed (bytes, numBytes, [this, timestampSeconds] (MidiByteParser::Message m) {
        receiver.handleIncomingMidiMessage (&source, juce::MidiMessage (m.data, m.size, timestampSeconds));
    });

    if (sysexEvent)
        if (const auto pending = parser.pendingSysex())
            receiver.handlePartialSysexMessage (&source, pending.data, pending.size, timestampSeconds);
}

//==============================================================================
namespace
{
    // "client-port", both numbers, as JUCE's device lists name ALSA ports.
    bool parseIdentifier (const juce::String& identifier, int& client, int& port)
    {
        const auto parts = juce::StringArray::fromTokens (identifier, "-", {});
        if (parts.size() != 2 || ! parts[0].containsOnly ("0123456789") || ! parts[1].containsOnly ("0123456789")
            || parts[0].isEmpty() || parts[1].isEmpty() || parts[0].length() > 6 || parts[1].length() > 6)
            return false;

        client = parts[0].getIntValue();
        port = parts[1].getIntValue();
        return true;
    }

    class SequencerInputPort final : public MidiInputPort,
                                     private juce::Thread
    {
    public:
        SequencerInputPort (const juce::String& n, MidiInputReceiver& r)
            : juce::Thread ("Tessaline MIDI in"), name (n), stream (*this, r) {}

        ~SequencerInputPort() override
        {
            stop();

            signalThreadShouldExit();
            if (wakeWrite >= 0)
            {
                [[maybe_unused]] const auto written = ::write (wakeWrite, "x", 1);
            }
            stopThread (-1);

            if (seq != nullptr)
            {
                if (subscribed)
                    snd_seq_disconnect_from (seq, ownPort, sourceClient, sourcePort);
                snd_seq_close (seq);
            }

            for (int fd : { wakeRead, wakeWrite })
                if (fd >= 0)
                    ::close (fd);
        }

        bool open (int client, int port)
        {
            if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
            {
                seq = nullptr;
                return false;
            }

            snd_seq_set_client_name (seq, "Tessaline");
            // Room for a whole program dump's events between two reads.
            snd_seq_set_input_buffer_size (seq, 65536);

            // Writable by its own subscription only: no other program sees it
            // as a device, and the plug-in's own output list stays as it was.
            ownPort = snd_seq_create_simple_port (seq, name.toRawUTF8(), SND_SEQ_PORT_CAP_WRITE,
                                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
            if (ownPort < 0)
                return false;

            if (snd_seq_connect_from (seq, ownPort, client, port) < 0)
                return false;

            subscribed = true;
            sourceClient = client;
            sourcePort = port;

            int wake[2];
            if (::pipe2 (wake, O_NONBLOCK | O_CLOEXEC) != 0)
                return false;
            wakeRead = wake[0];
            wakeWrite = wake[1];

            return startThread (juce::Thread::Priority::high);
        }

        juce::String getName() const override { return name; }

        void start() override
        {
            const juce::ScopedLock sl (callbackLock);
            started = true;
        }

        // Taking the lock waits for a callback in progress; recursive, so a
        // callback may stop its own port.
        void stop() override
        {
            const juce::ScopedLock sl (callbackLock);
            started = false;
        }

    private:
        void run() override
        {
            const int seqCount = snd_seq_poll_descriptors_count (seq, POLLIN);
            std::vector<pollfd> fds ((size_t) seqCount + 1);
            fds[0] = { wakeRead, POLLIN, 0 };
            snd_seq_poll_descriptors (seq, fds.data() + 1, (unsigned int) seqCount, POLLIN);

            while (! threadShouldExit())
            {
                if (::poll (fds.data(), (nfds_t) fds.size(), 1000) < 0 && errno != EINTR)
                    break;

                if ((fds[0].revents & POLLIN) != 0)
                {
                    char drain[16];
                    while (::read (wakeRead, drain, sizeof (drain)) > 0)
                    {
                    }
                }

                readEvents();
            }
        }

        void readEvents()
        {
            for (;;)
            {
                snd_seq_event_t* event = nullptr;
                const int result = snd_seq_event_input (seq, &event);

                if (result == -ENOSPC)
                {
                    // The kernel dropped events: what was being assembled is
                    // no longer whole.
                    const juce::ScopedLock sl (callbackLock);
                    stream.lost();
                    continue;
                }

                if (result < 0 || event == nullptr)
                    return;

                const juce::ScopedLock sl (callbackLock);
                if (started)
                    stream.take (*event, Clock::nowMs() * 0.001);
                else
                    stream.lost();   // a stream resumes afresh after start()
            }
        }

        const juce::String name;
        juce::CriticalSection callbackLock;   // held while the receiver is called
        bool started = false;
        SequencerStream stream;

        snd_seq_t* seq = nullptr;
        int ownPort = -1, sourceClient = -1, sourcePort = -1;
        bool subscribed = false;
        int wakeRead = -1, wakeWrite = -1;
    };
}

std::unique_ptr<MidiInputPort> openSequencerInput (const juce::MidiDeviceInfo& device, MidiInputReceiver& receiver)
{
    int client = 0, port = 0;
    if (! parseIdentifier (device.identifier, client, port))
        return {};

    auto input = std::make_unique<SequencerInputPort> (device.name, receiver);
    if (! input->open (client, port))
        return {};

    return input;
}

#else

// Elsewhere the system's inputs are juce::MidiInput's (see MidiDevices.cpp).

#endif
