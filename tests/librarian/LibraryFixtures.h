#pragma once

// Program images, dumps and files for the librarian's tests.
#include "librarian/FileMan.h"
#include "librarian/KroFile.h"
#include "librarian/TextInputCont.h"
#include "model/DSIProgram.h"
#include "platform/VirtualMidiDevices.h"

#include "support/TempSettingsFolder.h"
#include "widgets/WidgetEvents.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

namespace LibraryFixtures
{
    using Bytes = juce::Array<juce::uint8>;

    // A program image that differs from every other seed's: the default
    // program with its name "Seed n" and every 97th byte changed. Bytes 2046
    // and 2047 stay 0, since a dump carries only the bits before them.
    inline Bytes image (int seed)
    {
        DSI_Program program;
        program.Rename ("Seed " + juce::String (seed));
        for (int p = 300; p < 2040; p += 97)
            program.programData.set (p, (juce::uint8) ((seed * 31 + p) & 0x7F));
        program.programData.set (2046, 0);
        program.programData.set (2047, 0);
        return program.programData;
    }

    inline juce::MemoryBlock block (const Bytes& bytes)
    {
        return juce::MemoryBlock (bytes.begin(), (size_t) bytes.size());
    }

    inline Bytes bytesOf (const juce::MemoryBlock& block)
    {
        return Bytes (static_cast<const juce::uint8*> (block.getData()), (int) block.getSize());
    }

    // A program dump (2346 bytes) or an edit-buffer dump (2344 bytes) of an image.
    inline Bytes dump (const Bytes& image, bool programDump = true, int bank = 0, int program = 0)
    {
        Bytes out;
        out.insertMultiple (0, 0, programDump ? 2346 : 2344);
        ProgramImage::writeDump (image.begin(), image.size(), programDump, bank, program, out.getRawDataPointer());
        return out;
    }

    inline Bytes concat (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const auto& p : parts)
            all.addArray (p);
        return all;
    }

    inline Bytes filled (int count, juce::uint8 value)
    {
        Bytes bytes;
        bytes.insertMultiple (0, value, count);
        return bytes;
    }

    inline void writeFile (const juce::File& file, const Bytes& bytes)
    {
        TempSettingsFolder::write (file, block (bytes));
    }

    inline Bytes readFile (const juce::File& file)
    {
        return bytesOf (TempSettingsFolder::read (file));
    }

    // Answers every dialog with one file (or a cancel) and keeps the last request.
    struct DialogAnswer
    {
        juce::File answer;
        int shown = 0;
        FileDialog::Request last;

        FileDialog::ScopedChooser scope { [this] (const FileDialog::Request& r) {
            ++shown;
            last = r;
            return answer;
        } };
    };

    // A library file as the library writes it, of the seeds' images.
    inline Bytes libraryFile (const std::vector<int>& seeds)
    {
        Bytes all { 'Z', 'o', 'r', 'v', 'i', 'k', '7', ' ', 'L', 'i', 'b', 'r', '>' };
        for (int s : seeds)
            all.addArray (image (s));
        all.addArray (Bytes { '<', 'Z', 'o', 'r', 'v', 'i', 'k', '7', ' ', 'L', 'i', 'b', 'r' });
        return all;
    }

    // A preset bank (".fxb") of the plug-in's 128 programs: the images of
    // firstSeed onwards.
    inline Bytes bankChunk (int firstSeed)
    {
        Bytes all;
        all.addArray ("ZEZ2VelridBankVersion100", 24);
        for (int slot = 0; slot < 128; ++slot)
            all.addArray (image (firstSeed + slot));
        return all;
    }

    // A page's in-page text box, answered as the user would.
    inline bool prompting (const std::unique_ptr<TextInputCont>& box)
    {
        return box != nullptr && box->isVisible();
    }

    inline juce::String promptTitle (const std::unique_ptr<TextInputCont>& box)
    {
        return prompting (box) ? box->title.getText() : juce::String();
    }

    inline void answer (const std::unique_ptr<TextInputCont>& box, int id)
    {
        ASSERT_TRUE (prompting (box));
        for (auto* b : { &box->okButton, &box->noButton, &box->cancelButton })
            if (b->id == id)
                WidgetEvents::press (*b, 5, 5);
    }

    inline void typeAnswer (const std::unique_ptr<TextInputCont>& box, const juce::String& text)
    {
        ASSERT_TRUE (prompting (box));
        box->editor.setText (text, false);
        answer (box, TextInputCont::okButtonId);
    }

    // Answers dialogs with the queued files in order, a cancel once they run
    // out, and keeps every request.
    struct QueuedDialogAnswers
    {
        std::deque<juce::File> dialogs;
        std::vector<FileDialog::Request> requests;

        FileDialog::ScopedChooser scope { [this] (const FileDialog::Request& r) {
            requests.push_back (r);
            if (dialogs.empty())
                return juce::File();
            auto f = dialogs.front();
            dialogs.pop_front();
            return f;
        } };
    };

    // (bank, program) of each whole program dump among the sent messages,
    // joined from the pieces a long message leaves in.
    inline std::vector<std::pair<int, int>> programDumpsIn (const std::vector<VirtualMidiRecord>& sent)
    {
        std::vector<juce::uint8> bytes;
        for (const auto& r : sent)
            bytes.insert (bytes.end(), r.message.getRawData(), r.message.getRawData() + r.message.getRawDataSize());

        std::vector<std::pair<int, int>> dumps;
        for (size_t at = 0; at + 2346 <= bytes.size(); ++at)
            if (bytes[at] == 0xF0 && bytes[at + 3] == 0x02 && bytes[at + 2346 - 1] == 0xF7)
                dumps.push_back ({ bytes[at + 4], bytes[at + 5] });
        return dumps;
    }
}
