#pragma once

#include "controller/LoadRefusal.h"
#include "model/DSIProgram.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The native open and save dialogs, behind one slot that tests fill. While a
// chooser is set, show() hands it the request instead of opening a dialog and
// takes its answer: a file, or an empty File() for a cancel. Otherwise the
// platform's own dialog runs modally on the message thread. Message thread
// only.
namespace FileDialog
{
    struct Request
    {
        bool save = false;            // a save dialog, which warns before overwriting
        juce::String title;
        juce::File initialFile;       // the save dialog's suggestion; none for opening
        juce::String filter;          // the patterns joined by ";"
    };

    // The chosen file, or File() when the user cancelled.
    juce::File show (const Request& request);

    using Chooser = std::function<juce::File (const Request&)>;
    Chooser setChooser (Chooser chooser);   // returns the chooser it replaced

    // Sets a stand-in for its lifetime and then puts the previous one back.
    template <typename Function, Function (*set) (Function)>
    struct ScopedStandIn
    {
        explicit ScopedStandIn (Function f) : previous (set (std::move (f))) {}
        ~ScopedStandIn() { set (std::move (previous)); }

        Function previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedStandIn)
    };

    using ScopedChooser = ScopedStandIn<Chooser, setChooser>;

    // Asks whether an existing file that the user did not pick in the dialog
    // may be replaced: true to replace it. A confirmer set by a test answers
    // instead of the user. While a chooser answers the dialogs and no
    // confirmer is set there is no one to ask, and the answer is no.
    bool confirmReplace (const juce::File& file);

    using Confirmer = std::function<bool (const juce::File&)>;
    Confirmer setConfirmer (Confirmer confirmer);   // returns the confirmer it replaced

    using ScopedConfirmer = ScopedStandIn<Confirmer, setConfirmer>;

    // Tells the user, with OK alone, what became of a file (a save that could
    // not be written, a load that took nothing) or why a choice was refused
    // (a factory bank to fill with factory programs). A teller set by a test hears
    // the message instead of the user. While a chooser answers the dialogs and
    // no teller is set there is no one to tell, and nothing is shown.
    void tell (const juce::String& message);

    using Teller = std::function<void (const juce::String&)>;
    Teller setTeller (Teller teller);   // returns the teller it replaced

    using ScopedTeller = ScopedStandIn<Teller, setTeller>;
}

// The one place where the plug-in asks the user for a file and reads or
// writes files whole. It knows the file types with their dialog titles and
// extensions, and loads System Exclusive program and bank files into a
// program for its caller. It is never shown and draws nothing.
class FileMan : public juce::Component
{
public:
    // Dialog modes of ShowMeOpen.
    static constexpr int openMode = 98;
    static constexpr int saveMode = 99;

    FileMan();
    ~FileMan() override;

    juce::String title;                  // of the current file type
    juce::StringArray wildcards;         // "*" + extension, in the type's order
    juce::File chosenFile;               // of the last confirmed dialog
    juce::Array<juce::uint8> fileBytes;  // the last loader's bytes (a bank load: its dumps)
    std::unique_ptr<DSI_Program> loadedProgram;   // the last load's program
    // Why the last program or bank load took nothing from its file; none
    // after a load that took it and after a cancelled dialog.
    LoadRefusal refusal = LoadRefusal::none;
    // True when the last save's file was chosen and could not be written.
    bool writeFailed = false;

    // 98 the open dialog, 99 the save dialog of the type; true when the user
    // confirmed a file, which is then chosenFile. Any other mode shows nothing.
    // A save adds the type's first extension to a name typed without one;
    // when a file of the name it then has exists, it is chosen only after the
    // user agrees to replace it, and a refusal counts as a cancel.
    bool ShowMeOpen (int mode, int type, juce::String name);

    // The save dialog's suggestion made of a name that may come from program
    // data: printable characters only, trimmed, legal as a file name and
    // never a path, so it always names a file in the folder suggested.
    // "Untitled" when nothing is left.
    static juce::String suggestedFileName (const juce::String& name);
    void Set_FileDial (int type);

    juce::Array<juce::uint8> OpenFileI (juce::File file);
    // Whole-file writes replace the file in one step (a temporary file beside
    // it renamed over it), so a failed or interrupted write leaves the file
    // that was there. True when the new contents are in place.
    bool SaveFileI (juce::File file, const juce::Array<juce::uint8>& bytes);
    bool SaveFileS (juce::File file, const juce::String& text);

    // From the first 0xF0 to the first 0xF7 after it; empty when there is none.
    static juce::Array<juce::uint8> GET_SYSEX_FROM_FILE (const juce::Array<juce::uint8>& bytes);

    bool Load_Program_Single();
    // The first message of the file as a program or edit-buffer dump; a file
    // of exactly one program image's length that is not a single message of
    // that length is the raw image itself.
    bool Load_Program_Single_File (juce::File file);
    bool Load_Program_Bank();
    bool Load_Program_Bank_File (juce::File file);
    // The two loaders on a file's bytes, which become fileBytes; a file that
    // is missing or too large to read gives no bytes.
    bool Load_Program_Single_Bytes (juce::Array<juce::uint8> bytes);
    bool Load_Program_Bank_Bytes (juce::Array<juce::uint8> bytes);

    // True when the user chose a file and it now holds the bytes; false for
    // a cancel and for a write that failed (writeFailed tells them apart).
    bool Save_File_Data_As (const juce::Array<juce::uint8>& bytes, int type, juce::String name);
    bool Save_File_Text_As (const juce::String& text, int type, juce::String name);

    // The messages that say what became of a file the user chose.
    enum class FileKind
    {
        programFile,
        bankFile,
        preset,
        presetBank
    };
    static juce::String refusalMessage (LoadRefusal refusal, FileKind kind, const juce::File& file);
    static juce::String unwrittenMessage (const juce::File& file);

    // The working library, "Lib.dat" in the settings folder.
    static juce::File DefaultObjectLib();

private:
    juce::String filter() const;
    bool saved (bool written);
    bool takeProgram();
    // Why a loader's file, which gave the bytes it was handed, gave nothing.
    void refusedFrom (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
