// The child of the librarian's kill test: an instance of the plug-in that
// writes the working library, the bank data file and the automatic preset
// bank over and over until it is killed. Every program it writes carries the
// round's number in bytes 300 to 303 (big-endian), so a file read after the
// kill tells which round wrote it and whether all of it is of one round.
// Before each write it puts one byte on its standard output, which the test
// counts to choose when to kill it.
//   tessaline_save_loop <home> <first round>
//
// Given a part and a number of rounds, it is instead one of several instances
// writing the shared files at once, each its own part of them: bank <part>
// of the bank data file (its programs 0 and 127), plug-in programs 10 + part
// and 20 + part, and the settings slot at 72 + 4 x part. It writes that many
// rounds and ends; a write that did not get its turn is made by the next, and
// the last round is tried again until it is written (exit 0) or 200 tries
// have failed (exit 4).
//   tessaline_save_loop <home> <first round> <part> <rounds>
//
// With "adds", the child of the library's race test instead: it reads the
// working library, says 'R' and waits for one byte on its standard input,
// then adds count programs one at a time, each stamped with its own round
// from the first on, and writes the working library after each. A write the
// lock turns away keeps its program for the next; the last is tried until it
// goes. Ends with 0 once every program it added was written.
//   tessaline_save_loop <home> <first round> adds <count>
#include "controller/PluginProcessor.h"
#include "librarian/FileMan.h"
#include "librarian/KroFile.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
    void stamp (juce::Array<juce::uint8>& image, juce::uint32 round)
    {
        for (int i = 0; i < 4; ++i)
            image.set (300 + i, (juce::uint8) (round >> (24 - 8 * i)));
    }

    void stampSlots (Bank_Program& bank, juce::uint32 round)
    {
        for (int slot : { 0, 127 })
        {
            auto image = bank.GetData (slot);
            stamp (image, round);
            bank.SetData (slot, image);
        }
    }

    void announce (char file)
    {
        if (::write (1, &file, 1) != 1)
            std::_Exit (3);
    }

    int addOneByOne (juce::uint32 firstRound, int count)
    {
        const auto file = FileMan::DefaultObjectLib();
        KroFile library;
        library.readWorkingLibrary (file);

        announce ('R');
        char go = 0;
        if (::read (0, &go, 1) != 1)
            return 3;

        bool written = false;
        for (int k = 0; k < count; ++k)
        {
            DSI_Program program;
            program.Rename ("Add " + juce::String (firstRound + (juce::uint32) k));
            stamp (program.programData, firstRound + (juce::uint32) k);
            library.LIB.ADD_ARR (program.programData);
            library.markChanged();
            written = library.writeWorkingLibrary (file);
        }

        for (int tries = 0; ! written && tries < 20; ++tries)
            written = library.writeWorkingLibrary (file);
        return written ? 0 : 4;
    }

    // Each file is written, also when another one's write gave up.
    bool writeAll (VelridAudioProcessor& processor)
    {
        const bool settings = processor.midiCntrState.writeSettingsFile();
        const bool data = processor.midiCntrState.SaveAllData();
        const bool presets = processor.writePresetBankFile();
        return settings && data && presets;
    }

    int writeOwnPart (VelridAudioProcessor& processor, int part, juce::uint32 first, int rounds)
    {
        auto& state = processor.midiCntrState;
        bool written = false;

        for (int r = 0; r < rounds; ++r)
        {
            const auto round = first + (juce::uint32) r;
            {
                const juce::ScopedLock sl (state.stateLock);
                stampSlots (*state.bankStore[part], round);
                for (int slot : { 10 + part, 20 + part })
                {
                    auto image = state.workingBank.GetData (slot);
                    stamp (image, round);
                    state.workingBank.SetData (slot, image);
                }
            }
            state.setINI_int32Val (72 + 4 * part, (int) round);

            written = writeAll (processor);
        }

        for (int tries = 0; ! written && tries < 200; ++tries)
            written = writeAll (processor);

        return written ? 0 : 4;
    }
}

int main (int argc, char** argv)
{
    const bool adds = argc == 5 && std::strcmp (argv[3], "adds") == 0;
    if (argc != 3 && argc != 5)
        return 2;

    ::setenv ("HOME", argv[1], 1);
    auto round = (juce::uint32) std::strtoul (argv[2], nullptr, 10);

    juce::ScopedJuceInitialiser_GUI juce;
    if (adds)
        return addOneByOne (round, std::atoi (argv[4]));

    VelridAudioProcessor processor;
    auto& state = processor.midiCntrState;

    if (argc == 5)
        return writeOwnPart (processor, juce::jlimit (0, 7, std::atoi (argv[3])), round, std::atoi (argv[4]));

    // As the library page does, the working library is read before it is
    // written, so each write replaces the records of the one before.
    KroFile library;
    library.readWorkingLibrary (FileMan::DefaultObjectLib());

    for (;; ++round)
    {
        library.LIB.clear();
        for (int r = 0; r < 3; ++r)
        {
            DSI_Program program;
            program.Rename ("Round " + juce::String (round) + "/" + juce::String (r));
            stamp (program.programData, round);
            library.LIB.ADD_ARR (program.programData);
        }
        library.markChanged();
        announce ('L');
        library.writeWorkingLibrary (FileMan::DefaultObjectLib());

        {
            const juce::ScopedLock sl (state.stateLock);
            for (int b = 0; b < 8; ++b)
                stampSlots (*state.bankStore[b], round);
            stampSlots (state.workingBank, round);
        }
        announce ('D');
        state.SaveAllData();

        announce ('P');
        processor.writePresetBankFile();
    }
}
