// Writes the seed corpus of the fuzz targets: valid dumps made by the model's
// own packer, a bank of them, truncated and foreign ones; MIDI streams in the
// pieces the port targets read (tests/fuzz/MidiFeed.h); host blocks; the
// chunks, preset files and settings files of a plug-in made for the purpose.
//   make_corpus <folder>   writes <folder>/<target>/<seed> for each target
// scripts/fuzz.sh --make-corpus runs it over tests/fuzz/corpus.

#include "fuzz/ChunkCheck.h"
#include "fuzz/MidiFeed.h"
#include "controller/SettingsFiles.h"
#include "librarian/KroFile.h"
#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace
{
    using Bytes = juce::Array<juce::uint8>;

    // Set once by main from its argument, before the first seed is written; writeOne builds each
    // path on it.
    std::filesystem::path root;

    // Puts one seed at root/target/name, making the folders as needed. A seed of the same name is
    // replaced whole, but other files already in the folder stay, so a renamed seed leaves its old
    // file behind.
    void writeOne (const std::string& target, const std::string& name, const Bytes& bytes)
    {
        const auto folder = root / target;
        std::filesystem::create_directories (folder);
        // Binary mode keeps a 0x0A byte from being turned into two on platforms that translate
        // line ends, which would change the length of a dump.
        std::ofstream out (folder / name, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (bytes.begin()), bytes.size());
        std::printf ("%s/%s: %d bytes\n", target.c_str(), name.c_str(), bytes.size());
    }

    // The targets that read a file's bytes in memory start from the seeds of
    // their twins that read the same file through the disk.
    void write (const std::string& target, const std::string& name, const Bytes& bytes)
    {
        // Pairs run one way, from disk target to memory target: a seed written under the first
        // name is copied to the second, not the reverse. Both targets of a pair must therefore
        // read the same input layout, leading bytes included.
        static const std::pair<const char*, const char*> twins[] = {
            { "BankDataFile", "BankDataBytes" },
            { "SettingsFile", "SettingsBytes" },
            { "WorkingLibrary", "WorkingLibraryBytes" },
            { "BankFile", "BankFileBytes" },
            { "LibraryFile", "LibraryBytes" },
            { "ProgramFile", "ProgramBytes" },
        };

        writeOne (target, name, bytes);
        for (const auto& [disk, memory] : twins)
            if (target == disk)
                writeOne (memory, name, bytes);
    }

    // Joins the parts in order with nothing between them. A braced list such as { 0x00 } is a part
    // of its own, which is how the one-byte heads are put before a payload.
    Bytes join (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const auto& part : parts)
            all.addArray (part);
        return all;
    }

    // insertMultiple takes the index first, then the value, then how many; index 0 of the empty
    // array is the only place to insert.
    Bytes filled (int count, juce::uint8 value)
    {
        Bytes bytes;
        bytes.insertMultiple (0, value, count);
        return bytes;
    }

    // The characters without the closing zero, so tags and headers can be followed directly by
    // data.
    Bytes text (const char* s)
    {
        return Bytes (reinterpret_cast<const juce::uint8*> (s), (int) std::strlen (s));
    }

    // The third argument is a count, not an end position. Nothing is clamped: start + count must
    // not exceed the size of the bytes given.
    Bytes cut (const Bytes& bytes, int start, int count)
    {
        return Bytes (bytes.begin() + start, count);
    }

    // An image whose bytes use all eight bits, unlike most of a factory program.
    Bytes patternImage (int seed)
    {
        Bytes image;
        // 37 is odd, so 256 steps pass through all byte values, and i >> 3 moves the pattern on by
        // 32 every 256 bytes so that it does not repeat within the image. With seed 1, byte 0 is
        // 101 (0x65) and byte 8 is 296 + 101 + 1 = 398, kept as 0x8E.
        for (int i = 0; i < ProgramImage::imageBytes; ++i)
            image.add ((juce::uint8) ((i * 37 + seed * 101 + (i >> 3)) & 0xFF));
        return image;
    }

    // The six-byte head of the bank targets (tests/fuzz/BankInput.h).
    Bytes bankHead (int role, int copies, int tail, int amount, bool shortFile = false)
    {
        // The copies are coded in one byte: 1 to 4 become 0 to 3, larger counts get 126 added, so
        // 65 is stored as 191 and 100 as 226. Counts above 129 would no longer fit.
        const int times = copies <= 4 ? copies - 1 : copies + 126;
        // The amount travels in units of eight, so a remainder is lost: 3000 becomes 375, the
        // bytes 0x01 0x77. The short-file flag is the top bit of the high byte, so 8000 with the
        // flag is 0x83 0xE8; the eighths must stay below 0x8000 to leave that bit free.
        const int eighths = amount / 8;
        return { (juce::uint8) role, (juce::uint8) times,
                 (juce::uint8) (tail >> 8), (juce::uint8) (tail & 0xFF),
                 (juce::uint8) ((eighths >> 8) | (shortFile ? 0x80 : 0)), (juce::uint8) (eighths & 0xFF) };
    }

    constexpr int emptyScratch = 0, synthesizerBank = 1, heldScratch = 2;
    // Adding a multiple of 3 keeps the remainder by 3, so 22 still has the role 1 of
    // synthesizerBank while its quotient picks the bank.
    constexpr int synthesizerBank7 = synthesizerBank + 3 * 7;   // (22 / 3) % 8 == 7

    //==============================================================================
    // The controller's targets.

    Bytes controllers (int channel, std::initializer_list<std::pair<int, int>> pairs)
    {
        // Channels count from 1 here and from 0 in the status byte, so channel 1 gives 0xB0. Each
        // pair is written with its own status byte; values are not masked to seven bits, so
        // callers pass 0 to 127.
        Bytes bytes;
        for (const auto& [cc, value] : pairs)
            bytes.addArray ({ (juce::uint8) (0xB0 | (channel - 1)), (juce::uint8) cc, (juce::uint8) value });
        return bytes;
    }

    // One NRPN: number, then value, as the synthesizer sends it.
    Bytes nrpn (int number, int value, bool runningStatus = false)
    {
        // Number and value are 14 bits, each split into a high and a low seven: number 164 with
        // value 1 gives B0 63 01, B0 62 24, B0 06 00, B0 26 01.
        auto bytes = controllers (1, { { 99, number >> 7 }, { 98, number & 127 }, { 6, value >> 7 }, { 38, value & 127 } });
        if (runningStatus)
            for (int i : { 9, 6, 3 })
                bytes.remove (i);
        return bytes;
    }

    // Pieces of MidiFeed.h: raw bytes to the end, the same in chunks, one
    // whole message, a turn of the message thread.
    // clang-format off
    Bytes rawToEnd (const Bytes& bytes)                 { return join ({ { 0x00 }, bytes }); }
    // The length is the piece's first byte and must be 1 to 63: 0 is the head of rawToEnd, and
    // 0x40 that of inChunks.
    Bytes rawPiece (const Bytes& bytes)                 { return join ({ { (juce::uint8) bytes.size() }, bytes }); }
    // The chunk size is stored less one, so 1 to 256 fit in a byte: 256 is stored as 0xFF. There
    // is no total length, so this piece has to be the last of its stream.
    Bytes inChunks (const Bytes& bytes, int chunk)      { return join ({ { 0x40, (juce::uint8) (chunk - 1) }, bytes }); }
    // The low six bits hold the length less one, so a message is 1 to 64 bytes long: three bytes
    // give the head 0x82.
    Bytes wholeMessage (const Bytes& bytes)             { return join ({ { (juce::uint8) (0x80 | (bytes.size() - 1)) }, bytes }); }
    // The count shares its byte with the two top bits and so is 0 to 63: turn (5) is 0xC5 and turn
    // (63) is 0xFF.
    Bytes turn (int tensOfMs)                           { return { (juce::uint8) (0xC0 | tensOfMs) }; }
    // clang-format on

    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        return Bytes (static_cast<const juce::uint8*> (block.getData()), (int) block.getSize());
    }

    // The low count bytes of the value, highest first, and whatever lies above them is dropped.
    // Going through an unsigned type gives negative values their two's complement form: -5 in two
    // bytes is FF FB.
    Bytes bigEndian (int value, int count)
    {
        Bytes bytes;
        for (int i = count - 1; i >= 0; --i)
            bytes.add ((juce::uint8) ((juce::uint32) value >> (8 * i)));
        return bytes;
    }

    // The bit pattern is copied out with memcpy and then shifted, so the seeds come out the same
    // whatever the byte order of the machine: 120.0 starts with 40 5E.
    Bytes doubleBytes (double value)
    {
        juce::uint64 bits;
        std::memcpy (&bits, &value, sizeof bits);
        Bytes bytes;
        for (int i = 7; i >= 0; --i)
            bytes.add ((juce::uint8) (bits >> (8 * i)));
        return bytes;
    }

    // The head of a ProcessBlock input and one block of events.
    Bytes blockHead (int switches, int rateIndex, int prepared, double bpm, double ppq)
    {
        // Twenty bytes in fixed places: two single bytes, two for the prepared size and eight for
        // each double.
        return join ({ { (juce::uint8) switches, (juce::uint8) rateIndex }, bigEndian (prepared, 2), doubleBytes (bpm), doubleBytes (ppq) });
    }

    // Two bytes of block size and one of event count, then for each event two of position, one of
    // length and the message. One pitch bend at 5 in 512 samples is 02 00 01 00 05 03 E0 00 40.
    // Positions are not held to the block size, which odd_positions relies on; event count and
    // message length must fit in a byte.
    Bytes hostBlock (int samples, std::initializer_list<std::pair<int, Bytes>> events)
    {
        Bytes bytes = join ({ bigEndian (samples, 2), { (juce::uint8) events.size() } });
        for (const auto& [position, message] : events)
            bytes.addArray (join ({ bigEndian (position, 2), { (juce::uint8) message.size() }, message }));
        return bytes;
    }

    // Works on its own copy of the chunk and overwrites exactly ten characters, the length of
    // "Version100", so the chunk keeps its size. The tag begins at 18 in a program chunk, after
    // "ZEZ2VelridSettings", and at 14 in a bank chunk, after "ZEZ2VelridBank".
    Bytes withVersion (Bytes chunk, int at, const char* version)
    {
        for (int i = 0; i < 10; ++i)
            chunk.set (at + i, (juce::uint8) version[i]);
        return chunk;
    }

    // Starts from the default block and changes single bytes, given as position and value. The
    // resize comes first so that a position past the usual block, such as 450 in a file of 500,
    // can be set; positions past a shortened end are passed over.
    Bytes settingsBlock (std::initializer_list<std::pair<int, int>> bytes, int length = SettingsFiles::settingsBytes)
    {
        auto block = bytesOf (fuzz::settingsWithPorts (false));
        block.resize (length);
        for (const auto& [position, value] : bytes)
            if (position < length)
                block.set (position, (juce::uint8) value);
        return block;
    }

    // The short form of a chunk of the memory targets (fuzz::chunks::ChunkBuilder):
    // the bytes as they stand, or a length, a fill pattern, the tags at the
    // start and the bytes from the bank chunk's end on.
    Bytes rawChunk (const Bytes& bytes)
    {
        return join ({ { 0x00 }, bytes });
    }

    // Describes a large chunk in few bytes, which keeps the inputs small enough to mutate well.
    // The pattern and the tags each have a one-byte length before them, while the rest has none
    // and runs to the end of the input: 24 characters of tags are led by 0x18.
    Bytes builtChunk (int length, const Bytes& pattern, const char* head, const Bytes& rest = {})
    {
        return join ({ { 0x01 }, bigEndian (length, 3), { (juce::uint8) pattern.size() }, pattern, { (juce::uint8) std::strlen (head) }, text (head), rest });
    }

    // The compact description of BankDataFile.cpp: form, length, where the rest goes.
    Bytes dataFile (int form, int length, int at, const Bytes& patch = {})
    {
        // Seven bytes of head and then the patch up to the end. Length and place have 24 bits
        // each, so 1 << 20 is written as 10 00 00.
        return join ({ { (juce::uint8) form }, bigEndian (length, 3), bigEndian (at, 3), patch });
    }

    // Makes the seeds that need a running plug-in or its formats: MIDI streams, host blocks,
    // chunks, preset files and settings. The chunks are read back from a live plug-in, not built
    // by hand, so they follow its own writer when the format changes.
    void writeControllerSeeds()
    {
        fuzz::sandbox();
        fuzz::LivePlugin plugin ({ false });
        auto& state = plugin.state();
        const auto& model = state.programModel;

        // NRPN streams: program parameters of both layers with values in and
        // beyond their ranges, the switches, a global setting, numbers that
        // stand for nothing.
        Bytes stream;
        // Ids from 1024 on are the second layer: the table is looked up with the id less 1024 and
        // 2048 is added to the number, while maxValue is indexed by the whole id. Each parameter
        // is sent at its highest value and then at 16383, the most 14 bits can hold, in running
        // status.
        for (int id : { 1, 20, 136, 200, 1024 + 1, 1024 + 136, 1024 + 500 })
        {
            const int number = model.nrpnOfParam[id % 1024] + (id >= 1024 ? 2048 : 0);
            stream.addArray (nrpn (number, (int) model.maxValue[id]));
            stream.addArray (nrpn (number, 16383, true));
        }
        // 2212 is 164 + 2048, the same number in the other layer, and 16383 is the highest number
        // an NRPN can carry.
        for (int number : { 164, 2212, 4190, 4097, 4096, 4191, 16383 })
            stream.addArray (nrpn (number, 1));

        DSI_Program packer;
        // A new DSI_Program already holds a whole image, which serves as the factory program here
        // and in main.
        const Bytes factory = packer.programData;
        const Bytes dump = packer.Pack_Data (patternImage (3), true, 2, 17);
        const Bytes editDump = packer.Pack_Data (factory, false, 0, 0);
        // The body is filled with a value below 0x80, so no byte inside it can be read as a status
        // byte that ends the message early.
        Bytes globalDump = join ({ { 0xF0, 0x01, 0x2F, 0x0F }, filled (SettingsFiles::globalBytes, 0x05), { 0xF7 } });

        // Bank 3 with program 5 is a selection that exists; bank 9 lies outside 0 to 7 and is
        // followed by program 127, so the target's check on the selected bank has something to
        // catch.
        const Bytes selection = join ({ controllers (1, { { 32, 3 } }), { 0xC0, 0x05 }, controllers (1, { { 32, 9 } }), { 0xC0, 0x7F } });
        // A data byte with no status, a clock byte inside a controller message, a dump start
        // broken off by a note that lacks its velocity, two stray end bytes, and last a controller
        // in running status without its value.
        const Bytes garbage = { 0x12, 0xB0, 0x63, 0xF8, 0x01, 0xF0, 0x01, 0x2F, 0x02, 0x90, 0x40, 0xF7, 0xF7, 0xB0, 0x06, 0x7F, 0xFE, 0x26 };

        // The first byte of each SynthInput seed holds the switches the stream starts with; the
        // pieces begin at the second.
        write ("SynthInput", "nrpn_stream", join ({ { 0x00 }, rawToEnd (stream) }));
        write ("SynthInput", "nrpn_in_small_pieces", join ({ { 0x00 }, inChunks (stream, 5) }));
        write ("SynthInput", "program_selection", join ({ { fuzz::pcAutomationSwitch }, rawPiece (selection), turn (5), rawPiece (selection) }));
        write ("SynthInput", "program_dump_in_pieces", join ({ { 0x00 }, inChunks (dump, 256) }));
        write ("SynthInput", "edit_dump", join ({ { 0x00 }, rawToEnd (editDump) }));
        write ("SynthInput", "global_dump", join ({ { 0x00 }, rawToEnd (globalDump) }));
        // 40 and 2306 bytes make up the whole 2346 of the dump, but the NRPN between them brings
        // status bytes into the middle of the system exclusive message.
        write ("SynthInput", "dump_cut_by_nrpn", join ({ { 0x00 }, rawPiece (cut (dump, 0, 40)), rawPiece (nrpn (20, 3)), rawToEnd (cut (dump, 40, 2306)) }));
        // The whole messages are deliberately unfinished: a note-on of two bytes and a dump start
        // with no 0xF7.
        write ("SynthInput", "garbage", join ({ { 0x03 }, rawPiece (garbage), wholeMessage ({ 0x90, 0x40 }), wholeMessage ({ 0xF0, 0x01, 0x2F, 0x02, 0x00 }), turn (63), rawPiece (garbage) }));
        write ("SynthInput", "thru_to_host", join ({ { fuzz::thruToHostSwitch }, rawPiece ({ 0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00, 0xE0, 0x00, 0x40 }), rawToEnd (nrpn (164, 1)) }));

        // Ordinary playing mixed with what the synthesizer's own stream holds: bank select, RPN 0
        // on controllers 100 and 101, the NRPNs from above, a program change and a short system
        // exclusive message.
        const Bytes keys = join ({ { 0xE0, 0x00, 0x40, 0x90, 0x3C, 0x64 }, controllers (1, { { 1, 64 }, { 100, 0 }, { 101, 0 }, { 0, 1 }, { 32, 2 }, { 7, 100 } }), stream, { 0xC0, 0x05, 0xF0, 0x01, 0x2F, 0x06, 0xF7 } });
        write ("KeyboardInput", "playing", join ({ { 0x00 }, rawToEnd (keys) }));
        write ("KeyboardInput", "in_pieces", join ({ { 0x03 }, inChunks (keys, 3) }));
        write ("KeyboardInput", "messages", join ({ { 0x00 }, wholeMessage ({ 0xB0, 0x65, 0x00 }), wholeMessage ({ 0xE5, 0x7F, 0x7F }), turn (1), wholeMessage ({ 0xB0, 0x62 }) }));

        // Host blocks: thru and monitoring on, the beat clock, odd positions
        // and block sizes.
        constexpr int clockOut = 1, thru = 2, monitor = 4, automation = 8, playing = 16, looping = 32, noPosition = 64;
        const Bytes dumpRequest = { 0xF0, 0x01, 0x2F, 0x05, 0x01, 0x02, 0xF7 };
        // The last event sits at 511, the final sample of a block of 512, and the second block
        // shows that the event layout starts afresh after the first.
        write ("ProcessBlock", "host_midi", join ({ blockHead (thru | monitor, 1, 512, 120.0, 0.0), hostBlock (512, { { 0, { 0x90, 0x3C, 0x64 } }, { 10, { 0xB0, 0x20, 0x02 } }, { 20, { 0xC0, 0x05 } }, { 30, { 0xB0, 0x63, 0x01 } }, { 40, dumpRequest }, { 511, { 0x80, 0x3C, 0x00 } } }), hostBlock (512, { { 5, { 0xE0, 0x00, 0x40 } } }) }));
        // The blocks hold no events, so what they exercise is the clock over four blocks in a row,
        // starting at 3.75 quarter notes.
        write ("ProcessBlock", "beat_clock", join ({ blockHead (clockOut | playing | looping, 0, 256, 140.0, 3.75), hostBlock (256, {}), hostBlock (256, {}), hostBlock (256, {}), hostBlock (256, {}) }));
        // Blocks of 0, 8192 and 1 samples after preparing for 64, with events before the start and
        // past the end of the block. The last one gives a piece of a dump and its 0xF7 as two
        // separate events.
        write ("ProcessBlock", "odd_positions", join ({ blockHead (thru | monitor | automation, 8, 64, 60.0, -1.0), hostBlock (0, { { 0, { 0x90, 0x40, 0x40 } } }), hostBlock (8192, { { -5, { 0xB0, 0x20, 0x07 } }, { 9000, { 0xC0, 0x01 } } }), hostBlock (1, { { 0, cut (dump, 0, 200) }, { 0, { 0xF7 } } }) }));
        write ("ProcessBlock", "no_transport", join ({ blockHead (clockOut | noPosition, 11, 512, 0.0, 0.0), hostBlock (512, {}) }));

        // Chunks and preset files of the plug-in itself.
        juce::MemoryBlock hostState, programChunk;
        plugin.processor->getStateInformation (hostState);
        plugin.processor->getCurrentProgramStateInformation (programChunk);
        const auto host = bytesOf (hostState);
        const auto program = bytesOf (programChunk);
        // The host state begins with the bank chunk, so its first part is a complete bank chunk by
        // itself.
        const auto bankChunk = cut (host, 0, fuzz::chunks::bankChunkBytes);
        auto badSlot = host;
        // The slot is stored highest byte first at the end of the trailer's header, so this sets
        // its low byte. 128 is the first value past the slots 0 to 127.
        badSlot.set (fuzz::chunks::bankChunkBytes + fuzz::chunks::trailerHeader - 1, 128);

        write ("SetStateInformation", "host_state", host);
        write ("SetStateInformation", "bank_chunk", bankChunk);
        write ("SetStateInformation", "host_state_slot_128", badSlot);
        write ("SetStateInformation", "tags_only", cut (host, 0, fuzz::chunks::bankHeader));
        write ("SetStateInformation", "program_chunk", program);

        // The switch block: every switch on, a value out of range, a block
        // cut by a byte or mistagged.
        for (int h = 2; h <= 4; ++h)
            plugin.processor->setParameter (h, 1.0f);
        // These must be read between the two loops, while the parameters stand at 1; the host and
        // program copies above were taken before that.
        juce::MemoryBlock hostStateOn, programChunkOn;
        plugin.processor->getStateInformation (hostStateOn);
        plugin.processor->getCurrentProgramStateInformation (programChunkOn);
        for (int h = 2; h <= 4; ++h)
            plugin.processor->setParameter (h, 0.0f);
        const auto hostOn = bytesOf (hostStateOn);
        const auto programOn = bytesOf (programChunkOn);
        // Takes its array by value, so the source stays as it was for the next seed. The position
        // must lie inside the array: JUCE's set appends when the index is past the end, which
        // would lengthen the chunk instead of changing it.
        const auto withByte = [] (Bytes b, int at, juce::uint8 value) { b.set (at, value); return b; };
        using fuzz::chunks::hostStateBytes;
        using fuzz::chunks::programChunkBytes;

        write ("SetStateInformation", "switches_on", hostOn);
        write ("SetStateInformation", "switch_out_of_range", withByte (hostOn, hostStateBytes + 29, 2));
        // The state in front of the switch block is still whole, so only the block is too short.
        write ("SetStateInformation", "switch_block_cut", cut (hostOn, 0, hostOn.size() - 1));
        write ("SetCurrentProgramStateInformation", "switches_on", programOn);
        write ("SetCurrentProgramStateInformation", "switch_block_mistagged", withByte (programOn, programChunkBytes + 4, 'x'));
        write ("SetCurrentProgramStateInformation", "switch_out_of_range", withByte (programOn, programChunkBytes + 30, 0x80));
        write ("PresetFiles", "program_file_with_switches", join ({ { 0x00 }, programOn }));
        write ("PresetFiles", "bank_file_of_a_host_state", join ({ { 0x01 }, hostOn }));
        write ("PresetBytes", "program_file_with_switches", join ({ { 0x00 }, rawChunk (programOn) }));
        write ("PresetBankFile", "host_state_with_switches", hostOn);

        write ("SetCurrentProgramStateInformation", "program_chunk", program);
        write ("SetCurrentProgramStateInformation", "other_version", withVersion (program, 18, "Version999"));
        write ("SetCurrentProgramStateInformation", "one_byte_short", cut (program, 0, fuzz::chunks::programChunkBytes - 1));
        // The 24 bytes of bank tags are laid over a program chunk, whose length stays that of a
        // program: tag and length contradict each other.
        write ("SetCurrentProgramStateInformation", "bank_tag", join ({ cut (bankChunk, 0, 24), cut (program, 24, program.size() - 24) }));

        write ("PresetFiles", "bank_file", join ({ { 0x01 }, bankChunk }));
        write ("PresetFiles", "program_file", join ({ { 0x00 }, program }));
        // The low two bits of the first byte choose the case, 0 for a program file, 1 for a bank
        // file and 3 for a missing one, and the slot stands above them: 9 << 2 is 36.
        write ("PresetFiles", "program_file_in_slot_9", join ({ { 9 << 2 }, withVersion (program, 18, "Version200") }));
        write ("PresetFiles", "missing_file", { 0x03 });
        write ("PresetFiles", "cut_program_file", join ({ { 0x00 }, cut (program, 0, 1000) }));

        using fuzz::chunks::bankChunkBytes;
        // Five does not divide 2048 (5 * 409 + 3), so a repeated fill starts neighbouring images
        // at different bytes and they do not come out alike.
        const Bytes fill = { 0x3A, 0x91, 0x07, 0x5C, 0xE2 };
        const auto bankTags = "ZEZ2VelridBankVersion100";
        write ("PresetBytes", "bank_file", join ({ { 0x01 }, builtChunk (bankChunkBytes, fill, bankTags) }));
        write ("PresetBytes", "bank_file_one_byte_short", join ({ { 0x01 }, builtChunk (bankChunkBytes - 1, fill, bankTags) }));
        write ("PresetBytes", "program_file", join ({ { 0x00 }, rawChunk (program) }));
        write ("PresetBytes", "program_file_in_slot_9", join ({ { 9 << 2 }, rawChunk (withVersion (program, 18, "Version200")) }));
        write ("PresetBytes", "built_program_file", join ({ { 0x00 }, builtChunk (fuzz::chunks::programChunkBytes, fill, "ZEZ2VelridSettingsVersion100") }));
        write ("PresetBytes", "missing_file", { 0x03 });
        write ("PresetBytes", "cut_program_file", join ({ { 0x00 }, rawChunk (cut (program, 0, 1000)) }));

        write ("PresetBankFile", "bank_chunk", bankChunk);
        write ("PresetBankFile", "other_version", withVersion (bankChunk, 14, "Version101"));
        write ("PresetBankFile", "host_state", host);
        write ("PresetBankFile", "program_chunk", program);

        // 24 characters of tags, the slot 5 in four bytes, then 64 bytes of program data taken
        // from just past the 28 characters of tags of the program chunk.
        const auto trailer = join ({ text ("ZEZ2VelridEditVersion100"), bigEndian (5, 4), cut (program, 28, 64) });
        write ("PresetBankBytes", "bank_chunk", builtChunk (bankChunkBytes, fill, bankTags));
        write ("PresetBankBytes", "other_version", builtChunk (bankChunkBytes, fill, "ZEZ2VelridBankVersion101"));
        write ("PresetBankBytes", "host_state", builtChunk (fuzz::chunks::hostStateBytes, fill, bankTags, trailer));
        write ("PresetBankBytes", "one_byte_short", builtChunk (bankChunkBytes - 1, fill, bankTags));
        write ("PresetBankBytes", "program_chunk", rawChunk (program));

        // Settings files: the defaults, ports and switches chosen, the keyboard
        // on the synthesizer's port, a longer and a shorter file.
        write ("SettingsFile", "defaults", settingsBlock ({}));
        write ("SettingsFile", "ports_and_switches", settingsBlock ({ { 0, 1 }, { 1, 1 }, { 2, 2 }, { 6, 5 }, { 7, 1 }, { 10, 1 }, { 11, 1 } }));
        // Bytes 0 and 2 name the same port, and 17 in byte 6 is one above the highest MIDI
        // channel.
        write ("SettingsFile", "keyboard_on_synth_port", settingsBlock ({ { 0, 3 }, { 1, 2 }, { 2, 3 }, { 6, 17 } }));
        // 0x80 is -128 when read as a signed byte and so names no port. Byte 450 lies past the 400
        // of the block, in the tail that has to come back unchanged.
        write ("SettingsFile", "longer_file", settingsBlock ({ { 0, 0x80 }, { 6, 16 }, { 450, 0x5A } }, 500));
        // One byte short of the block, so the defaults apply and the file must be left as it was.
        write ("SettingsFile", "cut_at_399", settingsBlock ({ { 0, 1 } }, 399));
        write ("SettingsFile", "latency_user_mode", settingsBlock ({ { 68 + 2, 0x01 }, { 68 + 3, 0x4D }, { 196 + 2, 0x01 }, { 196 + 3, 0x90 }, { 203, 0xFF } }));

        const int whole = SettingsFiles::dataFileBytes;
        write ("BankDataFile", "whole_file", dataFile (0, 0, 0));
        // Puts an image in slot 5 of bank 3, both counted from 0: past the opening marker, three
        // whole banks and five images.
        write ("BankDataFile", "a_program_in_bank_3", dataFile (0, 0, SettingsFiles::markerBytes + 3 * SettingsFiles::bankBytes + 5 * 2048, factory));
        write ("BankDataFile", "end_marker_broken", dataFile (0, 0, whole - 3, { 'X' }));
        // In form 1 the upper two of the three length bytes are a signed difference from the whole
        // size: FF FF is -1 here, and 00 01 in the next seed is +1. Form 2 gives the length
        // itself.
        write ("BankDataFile", "one_byte_short", dataFile (1, 0xFFFF << 8, 0));
        write ("BankDataFile", "one_byte_long", dataFile (1, 0x0001 << 8, 0));
        write ("BankDataFile", "a_megabyte", dataFile (2, 1 << 20, 0));
        write ("BankDataFile", "empty", dataFile (2, 0, 0));
    }
}

// Writes the seeds that need only the model's packer and the library format, then calls
// writeControllerSeeds for those of the plug-in. A wrong number of arguments ends with 2 before
// anything is written.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];

    DSI_Program program;
    const Bytes factory = program.programData;
    const Bytes pattern = patternImage (1);

    const Bytes dump = program.Pack_Data (factory, true, 1, 5);
    // Bank 7 and program 127 are the highest a dump can name, where the dump above has ordinary
    // values.
    const Bytes patternDump = program.Pack_Data (pattern, true, 7, 127);
    const Bytes editDump = program.Pack_Data (factory, false, 0, 0);

    // Maker, device and type all differ while the length and both end bytes are right, so a reader
    // that looks only at framing and size would take it.
    Bytes foreignDump = patternDump;     // another maker's device, still F0 ... F7
    foreignDump.set (1, 0x02);
    foreignDump.set (2, 0x30);
    foreignDump.set (3, 0x05);

    Bytes noStartDump = dump;            // the right length but no F0
    noStartDump.set (0, 0x41);

    Bytes highHeaders = patternDump;     // header and data bytes with their top bits set
    // Begins at the first group's header; steps of 5 reach each of the eight places in a group in
    // turn. The first header becomes 0x86: the reference takes 64, 32, 16, 8, 4 and 2 from 134 and
    // still has 8 left, so all seven bytes flip, where testing single bits would flip two.
    for (int i = 6; i < 6 + ProgramImage::packedBytes; i += 5)
        highHeaders.set (i, (juce::uint8) (0x80 | i));

    // Holds a stray end byte and a start with the right maker and device but another type, so a
    // scan has to give up on it and go on to the dump behind.
    const Bytes junk = { 0x00, 0xF7, 0xF0, 0x01, 0x2F, 0x7F, 0xB0, 0x63, 0x12 };

    write ("DataFilter", "program_dump", dump);
    write ("DataFilter", "edit_dump", editDump);
    write ("DataFilter", "raw_image", pattern);
    write ("DataFilter", "truncated_dump", cut (dump, 0, ProgramImage::programDumpBytes - 1));
    write ("DataFilter", "foreign_dump", foreignDump);
    write ("DataFilter", "no_start_dump", noStartDump);
    write ("DataFilter", "high_headers", highHeaders);

    Bytes bankFile;                      // a user bank saved as a file, cut to eight programs
    for (int p = 0; p < 8; ++p)
        bankFile.addArray (program.Pack_Data (p % 2 == 0 ? factory : patternImage (p), true, 2, p));

    write ("SortSysexData", "bank_of_eight", bankFile);
    write ("SortSysexData", "two_dumps_with_junk", join ({ junk, dump, junk, patternDump, junk }));
    write ("SortSysexData", "edit_dump_alone", editDump);
    // As long as a program dump, with 0xF0 at its start and 0xF7 at its end, but with no maker
    // byte after any start: nothing is collected.
    write ("SortSysexData", "f0_run", join ({ filled (ProgramImage::programDumpBytes - 1, 0xF0), { 0xF7 } }));
    // Only the first and the last part are whole program dumps. The piece of 1000 bytes has a
    // correct head, so a scan that trusted the head alone would skip over what follows.
    write ("SortSysexData", "mixed", join ({ dump, cut (dump, 0, 1000), editDump, foreignDump, noStartDump, dump }));

    // The packed part begins after six bytes: 0xF0, maker, device, type, bank and program. An
    // edit-buffer dump has no bank and program, so there it would begin after four.
    write ("UnPack_Data", "packed_part", cut (dump, 6, ProgramImage::packedBytes));
    write ("UnPack_Data", "pattern_packed_part", cut (patternDump, 6, ProgramImage::packedBytes));
    write ("UnPack_Data", "high_headers", cut (highHeaders, 6, ProgramImage::packedBytes));
    // Too short for the reference to decode even one group, which needs at least three bytes; the
    // image it expects is all zero.
    write ("UnPack_Data", "two_bytes", cut (dump, 6, 2));
    // One whole group and the start of a second: a header and two data bytes. The five zeros the
    // reference appends fill that group up to sixteen bytes.
    write ("UnPack_Data", "eleven_bytes", cut (patternDump, 6, 11));
    // The image is full after 293 groups, 2344 packed bytes, so just the first few of the added
    // bytes can matter and the rest must be ignored.
    write ("UnPack_Data", "longer_than_a_dump", join ({ cut (patternDump, 6, ProgramImage::packedBytes), filled (700, 0xFF) }));

    write ("AddPBankPackedData", "three_dumps_and_more", join ({ bankHead (synthesizerBank, 1, 100, 0), dump, patternDump, foreignDump }));
    // 65 copies of two dumps are 130, two more than the 128 slots of a bank.
    write ("AddPBankPackedData", "more_than_a_bank", join ({ bankHead (synthesizerBank, 65, 0, 0), patternDump, dump }));
    write ("AddPBankPackedData", "ninety_nine_and_a_piece", join ({ bankHead (synthesizerBank, 99, 1000, 0), dump }));
    write ("AddPBankPackedData", "scratch_of_200", join ({ bankHead (emptyScratch, 100, 0, 0), dump, patternDump }));
    write ("AddPBankPackedData", "held_scratch", join ({ bankHead (heldScratch, 1, 0, 3000), noStartDump, highHeaders }));
    write ("AddPBankPackedData", "short_bank_file", join ({ bankHead (synthesizerBank7, 1, 0, 8000, true), dump }));
    write ("AddPBankPackedData", "less_than_a_dump", join ({ bankHead (synthesizerBank, 1, 0, 0), cut (dump, 0, ProgramImage::programDumpBytes - 1) }));

    write ("SetBulkData", "three_images_and_more", join ({ bankHead (synthesizerBank, 1, 100, 0), factory, pattern, patternImage (2) }));
    write ("SetBulkData", "more_than_a_bank", join ({ bankHead (synthesizerBank, 65, 0, 0), pattern, factory }));
    // 100 copies of two images give 200, more than a synthesizer bank holds but within the 256 the
    // target allows; a scratch bank has to grow by all of them.
    write ("SetBulkData", "scratch_of_200", join ({ bankHead (emptyScratch, 100, 0, 0), factory, pattern }));
    write ("SetBulkData", "held_scratch", join ({ bankHead (heldScratch, 1, 0, 3000), pattern, factory }));
    write ("SetBulkData", "short_bank_file", join ({ bankHead (synthesizerBank7, 1, 0, 8000, true), pattern }));
    // One byte less than an image, so the whole input is a remainder and the bank must stay
    // unchanged.
    write ("SetBulkData", "less_than_an_image", join ({ bankHead (synthesizerBank, 1, 0, 0), cut (pattern, 0, ProgramImage::imageBytes - 1) }));

    // The librarian's file readers.
    const Bytes libraryHead = text (KroFile::libraryHeader), libraryTail = text (KroFile::libraryTrailer);
    // The complete form of a library file: header, records of one image each, trailer. The other
    // library seeds each depart from it in one respect.
    const Bytes threeRecords = join ({ libraryHead, factory, pattern, patternImage (3), libraryTail });
    const Bytes foreignLibrary = join ({ filled (13, 'x'), pattern, factory });
    write ("LibraryFile", "three_records", threeRecords);
    write ("LibraryFile", "no_trailer_and_a_piece", join ({ libraryHead, pattern, cut (factory, 0, 700) }));
    write ("LibraryFile", "one_program_twice", join ({ libraryHead, pattern, pattern, libraryTail }));
    write ("LibraryFile", "foreign_header", foreignLibrary);
    // A single byte in front moves the header from the start of the file, although all of it is
    // still there.
    write ("LibraryFile", "header_one_byte_late", join ({ { 0 }, threeRecords }));
    write ("LibraryFile", "emptied", join ({ libraryHead, libraryTail }));

    // The first byte tells WorkingInput how to prepare the list before the read; the file's bytes
    // follow it. The copy for WorkingLibraryBytes keeps this byte, as that target splits its input
    // the same way.
    write ("WorkingLibrary", "three_records_over_one", join ({ { 3 }, threeRecords }));
    write ("WorkingLibrary", "twice_over_nothing", join ({ { 0 }, libraryHead, pattern, pattern, libraryTail }));
    write ("WorkingLibrary", "emptied_over_one", join ({ { 1 }, libraryHead, libraryTail }));
    write ("WorkingLibrary", "header_alone", join ({ { 3 }, libraryHead }));
    // 2000 bytes are less than one record, so unlike the header alone, which is an emptied
    // library, this file has to leave the list as it was.
    write ("WorkingLibrary", "cut_short", join ({ { 3 }, libraryHead, cut (pattern, 0, 2000) }));
    write ("WorkingLibrary", "foreign_over_a_change", join ({ { 3 }, foreignLibrary }));

    write ("ProgramFile", "dump_with_noise", join ({ junk, dump, junk }));
    write ("ProgramFile", "edit_dump", editDump);
    write ("ProgramFile", "raw_image", pattern);
    write ("ProgramFile", "image_long_message", join ({ { 0xF0 }, cut (pattern, 1, ProgramImage::imageBytes - 2), { 0xF7 } }));
    // Only the first message of a file counts, so the good dump in second place must not be
    // loaded.
    write ("ProgramFile", "foreign_then_dump", join ({ foreignDump, dump }));
    write ("ProgramFile", "start_without_end", join ({ { 0xF0 }, filled (3000, 0x11) }));
    write ("ProgramFile", "nine_bytes", cut (dump, 0, 9));

    // A complete message of five bytes inside an image that itself starts with 0x65: it must still
    // be taken as raw, since the message does not span the file.
    Bytes rawWithMessage = pattern;
    rawWithMessage.set (100, 0xF0);
    rawWithMessage.set (104, 0xF7);
    write ("RawImage", "pattern", pattern);
    write ("RawImage", "factory", factory);
    write ("RawImage", "one_message", join ({ { 0xF0 }, cut (pattern, 1, ProgramImage::imageBytes - 2), { 0xF7 } }));
    write ("RawImage", "short_message_inside", rawWithMessage);

    write ("BankFile", "bank_of_eight", join ({ { 0 }, bankFile }));
    write ("BankFile", "more_than_a_bank", join ({ { 129 }, patternDump }));
    write ("BankFile", "dumps_among_junk", join ({ { 2 }, junk, dump, junk, editDump, foreignDump, patternDump }));
    // An edit-buffer dump and a program dump without its 0xF0: neither is a whole program dump, so
    // the file has nothing to import.
    write ("BankFile", "no_dump", join ({ { 0 }, editDump, noStartDump }));

    writeControllerSeeds();
    return 0;
}
