#include "MidiCntrState.h"

#include "platform/Clock.h"

#include <cmath>

// The host-bound MIDI queue: what the synthesizer, the keyboard views and the
// host monitoring hand to the host between two blocks, and its spread over the
// next block. Every producer and the draining audio thread take stateLock.

namespace
{
    juce::int64 stampNow() noexcept
    {
        return (juce::int64) std::floor (Clock::nowMs());
    }

    bool isChannel (int channel) noexcept { return channel >= 1 && channel <= 16; }

    // What one message takes of a juce::MidiBuffer's storage: its sample
    // position and its size ahead of its bytes.
    int hostBufferBytesOf (int messageBytes) noexcept
    {
        return messageBytes + (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    }
}

void MidiCntrState::SendH_Raw (const juce::uint8* data, int size)
{
    const juce::ScopedLock sl (stateLock);
    const auto now = stampNow();
    hostQueue.add (data, size, now);
    hostQueue.removeOlderThan (now - hostQueueSpanMs);
}

void MidiCntrState::SendH_Message (const juce::MidiMessage& message)
{
    SendH_Raw (message.getRawData(), message.getRawDataSize());
}

void MidiCntrState::SendH_NoteOn (int channel, int note, juce::uint8 velocity)
{
    if (! isChannel (channel) || ! juce::isPositiveAndBelow (note, 128))
        return;

    SendH_Message (juce::MidiMessage::noteOn (channel, note, velocity));
}

void MidiCntrState::SendH_NoteOff (int channel, int note)
{
    if (! isChannel (channel) || ! juce::isPositiveAndBelow (note, 128))
        return;

    SendH_Message (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0));
}

void MidiCntrState::SendH_PitchBend (int channel, int value)
{
    if (! isChannel (channel) || ! juce::isPositiveAndBelow (value, 16384))
        return;

    SendH_Message (juce::MidiMessage::pitchWheel (channel, value));
}

void MidiCntrState::Prepare_To_Play()
{
    const juce::ScopedLock sl (stateLock);
    hostQueue.clear();
}

void MidiCntrState::Release_Resources()
{
    const juce::ScopedLock sl (stateLock);
    hostQueue.clear();
}

void MidiCntrState::drainHostQueue (juce::MidiBuffer& midi, int startSample, int numSamples)
{
    if (numSamples <= 0 || ! hostQueue.mayHoldMessages())
        return;

    const juce::ScopedLock sl (stateLock);

    // The host's buffer takes only what fits in the storage it already has,
    // so the audio thread never makes it grow: the oldest messages that fit
    // go now, the rest wait in order for the next blocks. A message that
    // would not fit even into the whole of the buffer's storage can never be
    // handed over without growing it, and is dropped so that those behind it
    // still go.
    //
    // The Standalone is the one exception. Its player hands every block one
    // buffer that it keeps for its whole life, and grows that buffer itself,
    // on this same audio thread, whenever MIDI input comes in; until then the
    // buffer has no storage at all and nothing could ever be handed over.
    // There the first message that finds no room gives the buffer room for
    // everything the queue can hold: one allocation in the player's life,
    // of the kind its own MIDI input makes anyway, after which the rule
    // above holds again. No plug-in format's buffer is ever grown.
    int capacity = hostBufferCapacity (midi);
    int room = capacity - midi.data.size();
    int count = 0;

    while (count < hostQueue.size())
    {
        const int bytes = hostBufferBytesOf (hostQueue.eventAt (count).size);

        if (bytes <= room)
        {
            room -= bytes;
            ++count;
        }
        else if (hostBufferMayGrowOnce && ! hostBufferGrown)
        {
            hostBufferGrown = true;
            midi.ensureSize ((size_t) (midi.data.size() + grownHostBufferBytes));
            capacity = hostBufferCapacity (midi);
            room = capacity - midi.data.size();
        }
        else if (count == 0 && bytes > capacity)
        {
            hostQueue.removeFirst (1);
        }
        else
        {
            break;
        }
    }

    if (count == 0)
        return;

    // The span from the first to the last stamp handed over, one millisecond
    // included, is laid over the block, so the events keep their spacing in
    // proportion.
    const auto first = hostQueue.eventAt (0).stampMs;
    const auto last = hostQueue.eventAt (count - 1).stampMs;
    const double scale = (double) numSamples / ((double) (last - first) + 1.0);

    hostQueue.forEachOfFirst (count, [&] (const juce::uint8* data, int size, juce::int64 stamp) {
        const auto p = std::nearbyint ((double) (stamp - first) * scale);
        const int position = (int) juce::jlimit (0.0, (double) (numSamples - 1), p);
        midi.addEvent (data, size, startSample + position);
    });

    hostQueue.removeFirst (count);
}

int MidiCntrState::hostBufferCapacity (const juce::MidiBuffer& midi) noexcept
{
    // The byte array hands out its storage object as its lock (the storage
    // derives from the lock type), and the storage tells its allocated size.
    using Storage = juce::ArrayBase<juce::uint8, juce::DummyCriticalSection>;
    return static_cast<const Storage&> (midi.data.getLock()).capacity();
}

//==============================================================================
juce::String MidiCntrState::get_Bank_name (int bank)
{
    if (bank >= 0 && bank < 4)
        return "USER: " + juce::String (bank + 1);

    return "FACTORY:" + juce::String (bank - 3);
}

juce::String MidiCntrState::get_BankProgram_name (int n)
{
    if (n < 0 || n / 128 >= bankStore.size())
        return {};

    const int p = n % 128;
    auto* bank = bankStore.getUnchecked (n / 128);

    return juce::String (n < 512 ? "U: " : "F: ")
           + juce::String (p + 1).paddedLeft ('0', 3)
           + " "
           + bank->get_ProgramName (p);
}
