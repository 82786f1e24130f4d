#pragma once

// The input of the bank fuzz targets: a six-byte head that chooses the bank the
// bytes go into and how the payload is repeated, then the payload. Repeating a
// small payload reaches bank files of more than 128 programs without seeds of
// several hundred kilobytes.
//
//   byte 0     role: % 3 == 0 an empty scratch bank; 1 a bank of the
//              synthesizer, filled whole from bank (byte 0 / 3) % 8 of a bank
//              data file; 2 a scratch bank holding some bytes already
//   byte 1     how often the payload is given: 1 + byte % 4 below 128, else
//              byte - 126 (2 to 129), so that most runs stay small
//   bytes 2-3  then this many bytes of the payload's start again (a cut piece)
//   bytes 4-5  for role 2, how many bytes the scratch bank holds, times 8; for
//              role 1 with the top bit of byte 4 set, how many bytes short of
//              the bank's end the bank data file stops, the other 15 bits times 8

#include "fuzz/FuzzCheck.h"
#include "model/DSIProgBank.h"
#include "model/BankFolder.h"

#include <limits>
#include <memory>

namespace fuzz
{
    constexpr juce::int64 wholeBankBytes = BankFolder::bankBytes;

    struct BankInput
    {
        std::unique_ptr<Bank_Program> bank;
        bool synthesizerBank = false;
        juce::Array<juce::uint8> bytes;
    };

    // A byte that differs from slot to slot and from byte to byte, so a slot that
    // lands in the wrong place shows.
    inline juce::uint8 patternByte (juce::int64 position)
    {
        return (juce::uint8) ((position * 131 + (position >> 11) * 7 + 1) & 0xFF);
    }

    inline const juce::MemoryBlock& bankDataFile()
    {
        static const juce::MemoryBlock file = [] {
            const auto size = (size_t) (BankFolder::markerLength + 8 * wholeBankBytes + BankFolder::markerLength);
            juce::MemoryBlock block (size);
            auto* bytes = static_cast<juce::uint8*> (block.getData());
            for (size_t i = 0; i < size; ++i)
                bytes[i] = patternByte ((juce::int64) i);
            return block;
        }();
        return file;
    }

    inline BankInput readBankInput (const uint8_t* data, size_t size, size_t maxBytes)
    {
        BankInput input;
        input.bank = std::make_unique<Bank_Program> ("fuzz");
        if (size < 6)
            return input;

        const int role = data[0] % 3;
        const size_t copies = data[1] < 128 ? (size_t) 1 + data[1] % 4 : (size_t) data[1] - 126;
        const size_t tail = ((size_t) data[2] << 8) | data[3];
        const size_t amount = (((size_t) data[4] << 8) | data[5]) * 8;
        const uint8_t* payload = data + 6;
        const size_t payloadSize = size - 6;
        const auto& file = bankDataFile();

        if (role == 1)
        {
            const int bank = (data[0] / 3) % 8;
            if ((data[4] & 0x80) == 0)
            {
                input.bank->LoadBankFromAllData (bank, file);
            }
            else
            {
                // Cut inside the bank that is read; what follows it is never read.
                const auto bankEnd = (size_t) (BankFolder::markerLength + (bank + 1) * wholeBankBytes);
                const size_t shorter = amount & 0x3FFFF;
                input.bank->LoadBankFromAllData (bank, juce::MemoryBlock (file.getData(), bankEnd - shorter));
            }
            input.synthesizerBank = true;
            FUZZ_CHECK (input.bank->bankData.size() == wholeBankBytes);
        }
        else if (role == 2)
        {
            const juce::Array<juce::uint8> held (static_cast<const juce::uint8*> (file.getData()),
                                                 (int) juce::jmin (amount, file.getSize()));
            input.bank->set_BankData (held);
            FUZZ_CHECK (fuzz::sameBytes (input.bank->bankData, held));
        }

        for (size_t c = 0; c < copies && input.bytes.size() + payloadSize <= maxBytes; ++c)
            input.bytes.addArray (payload, (int) payloadSize);
        input.bytes.addArray (payload, (int) juce::jmin (tail, payloadSize, maxBytes - (size_t) input.bytes.size()));
        return input;
    }

    // Writes bytes at a bank position by the growable array's rule: replaced
    // inside the bank, appended at or past its end; a bank of the synthesizer
    // takes nothing past its 128th slot.
    inline void writeByArrayRule (juce::Array<juce::uint8>& bank, juce::int64 start, const juce::uint8* bytes,
                                  int count, bool synthesizerBank)
    {
        if (count <= 0 || start < 0)
            return;

        const juce::int64 limit = synthesizerBank ? wholeBankBytes : std::numeric_limits<int>::max();
        const auto end = juce::jmin (start + count, limit);
        const auto inside = juce::jmin (end, (juce::int64) bank.size());
        if (inside > start)
            std::memcpy (bank.getRawDataPointer() + start, bytes, (size_t) (inside - start));

        // What lies at or past the end lands at the end, in order, up to the limit.
        const auto from = juce::jmax (start, inside);
        const auto room = limit - bank.size();
        bank.addArray (bytes + (from - start), (int) juce::jmax ((juce::int64) 0, juce::jmin (end - from, room)));
    }

    // One bank target's run: the bank and its bytes from the input, the fill
    // under test, then the bank compared with what the array rule makes of the
    // writes that the fill should have done (expectWrites adds them to a copy
    // of the bank as it was).
    template <typename Fill, typename ExpectWrites>
    int checkBankFill (const uint8_t* data, size_t size, size_t maxBytes, Fill fill, ExpectWrites expectWrites)
    {
        auto input = readBankInput (data, size, maxBytes);
        auto& bank = *input.bank;

        auto expected = bank.bankData;
        fill (bank, input.bytes);
        expectWrites (input.bytes, expected, input.synthesizerBank);

        if (input.synthesizerBank)
            FUZZ_CHECK (bank.bankData.size() == wholeBankBytes);
        FUZZ_CHECK (sameBytes (bank.bankData, expected));
        return 0;
    }
}
