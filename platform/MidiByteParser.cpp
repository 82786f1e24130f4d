/*
 * Sorts each incoming byte by its range, so the order of the tests in take matters: real-time
 * first, then an open System Exclusive, then status and data bytes. Two buffers carry the state
 * between calls, sysex for the long message and message for the short ones, and results point into
 * them rather than being copies.
 */
#include "MidiByteParser.h"

MidiByteParser::MidiByteParser (int maxSysexBytes)
    : capacity (juce::jmax (2, maxSysexBytes)),
      sysex ((size_t) capacity)
{
}

MidiByteParser::Message MidiByteParser::take (juce::uint8 byte) noexcept
{
    if (byte >= 0xf8)
    {
        // Kept in a byte of its own, so neither unfinished buffer is disturbed.
        realTime = byte;
        return { &realTime, 1 };
    }

    if (inSysex)
    {
        if (byte < 0x80)
        {
            if (sysexSize < capacity)
                sysex[sysexSize++] = byte;
            else
                sysexTooLong = true;
            return {};
        }

        inSysex = false;

        if (byte == 0xf7)
        {
            // F7 needs a free place too: with capacity 4, F0 01 02 F7 fits, but F0 01 02 03 F7
            // finds the buffer full and is dropped.
            if (sysexTooLong || sysexSize >= capacity)
                return {};
            sysex[sysexSize++] = byte;
            return { sysex.get(), sysexSize };
        }

        // Any other status byte abandons the unfinished message and is taken
        // as what it is.
    }

    if (byte == 0xf0)
    {
        inSysex = true;
        sysexTooLong = false;
        sysex[0] = byte;
        sysexSize = 1;
        messageLength = 0;
        return {};
    }

    if (byte >= 0x80)
    {
        if (byte == 0xf7)
            return {};
        message[0] = byte;
        messageLength = 1;
    }
    else if (messageLength > 0 && messageLength < 3)
    {
        message[messageLength++] = byte;
    }
    else
    {
        messageLength = 0;   // data without a status
        return {};
    }

    const int length = messageLength;
    if (juce::MidiMessage::getMessageLengthFromFirstByte (message[0]) != length)
        return {};

    // Channel messages keep their status for running status.
    messageLength = message[0] < 0xf0 ? 1 : 0;
    return { message, length };
}

MidiByteParser::Message MidiByteParser::pendingSysex() const noexcept
{
    // The size alone cannot tell, as it keeps its old value after a message ends.
    if (! inSysex || sysexTooLong)
        return {};
    return { sysex.get(), sysexSize };
}

void MidiByteParser::reset() noexcept
{
    inSysex = sysexTooLong = false;
    sysexSize = 0;
    messageLength = 0;
}
