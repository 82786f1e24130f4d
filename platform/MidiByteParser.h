#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Turns a MIDI byte stream into whole messages, as a device driver does, one
// byte at a time so a stream may arrive in chunks of any size:
// - channel messages, with running status (a data byte after a whole channel
//   message starts another one of the same status);
// - system common messages (F1..F6), which end running status;
// - real-time bytes (F8..FF) at once, even inside another message, which goes
//   on around them;
// - System Exclusive from F0 to F7. Any other status byte abandons an
//   unfinished one unheard; one longer than the parser's capacity (F0 and F7
//   included) is dropped whole.
// Data bytes without a status, and an F7 outside System Exclusive, are passed
// over without ending running status.
//
// The System Exclusive buffer is allocated once, at construction, so feeding
// bytes never allocates.
class MidiByteParser
{
public:
    // A message just completed; it stays valid until the next byte is taken.
    struct Message
    {
        const juce::uint8* data = nullptr;
        int size = 0;

        explicit operator bool() const noexcept { return size > 0; }
    };

    // maxSysexBytes: the longest System Exclusive message taken, at least 2.
    explicit MidiByteParser (int maxSysexBytes);

    // The message this byte completes, if any.
    Message take (juce::uint8 byte) noexcept;

    // Hands every message the bytes complete to onMessage (Message), in order.
    template <typename OnMessage>
    void feed (const juce::uint8* bytes, int numBytes, OnMessage&& onMessage)
    {
        for (int i = 0; i < numBytes; ++i)
            if (const auto message = take (bytes[i]))
                onMessage (message);
    }

    // The unfinished System Exclusive message so far (empty when there is
    // none, or when it has outgrown the capacity and will be dropped).
    Message pendingSysex() const noexcept;

    int getMaxSysexBytes() const noexcept { return capacity; }

    // Forgets running status and any unfinished System Exclusive message, as
    // after bytes were lost: what follows starts a stream afresh.
    void reset() noexcept;

private:
    const int capacity;
    juce::HeapBlock<juce::uint8> sysex;
    int sysexSize = 0;
    bool inSysex = false, sysexTooLong = false;

    juce::uint8 message[3] {};
    int messageLength = 0;   // bytes of message[] filled; message[0] doubles as running status
    juce::uint8 realTime = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiByteParser)
};
