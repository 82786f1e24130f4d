#include "FileMan.h"

#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"

namespace FileDialog
{
    namespace
    {
        Chooser& chooserSlot()
        {
            static Chooser chooser;
            return chooser;
        }

        Confirmer& confirmerSlot()
        {
            static Confirmer confirmer;
            return confirmer;
        }
    }

    juce::File show (const Request& request)
    {
        if (auto& chooser = chooserSlot())
            return chooser (request);

        juce::FileChooser dialog (request.title, request.initialFile, request.filter, true);
        const bool confirmed = request.save ? dialog.browseForFileToSave (true)
                                            : dialog.browseForFileToOpen();
        return confirmed ? dialog.getResult() : juce::File();
    }

    Chooser setChooser (Chooser chooser)
    {
        return std::exchange (chooserSlot(), std::move (chooser));
    }

    bool confirmReplace (const juce::File& file)
    {
        if (auto& confirmer = confirmerSlot())
            return confirmer (file);

        if (chooserSlot())
            return false;

        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "File exists",
                                                   "\"" + file.getFileName() + "\" already exists in \""
                                                       + file.getParentDirectory().getFileName() + "\".\nReplace it?",
                                                   "Replace", "Cancel", nullptr, nullptr);
    }

    Confirmer setConfirmer (Confirmer confirmer)
    {
        return std::exchange (confirmerSlot(), std::move (confirmer));
    }
}

//==============================================================================
namespace
{
    // The file types: a dialog title and the extensions, first the one a save
    // adds to a name typed without one.
    struct FileType
    {
        int type;
        const char* title;
        const char* extensions[2];
    };

    constexpr FileType fileTypes[] = {
        // clang-format off
        { 1,   "Load Single ZEZ2 Program",  { ".zez2_p", ".syx" } },
        { 3,   "Load ZEZ2 Program Bank",    { ".zez2_b", ".syx" } },
        { 4,   "Load ZEZ2 Program Library", { ".zez2_l", nullptr } },
        { 8,   "Save Sysex File",           { ".syx", nullptr } },
        { 10,  "Load FX Preset Bank",       { ".fxb", nullptr } },
        { 11,  "Load FX Preset",            { ".fxp", nullptr } },
        { 101, "Save Prophet ZEZ2 Program", { ".zez2_p", ".syx" } },
        { 103, "Save ZEZ2 Program Bank",    { ".zez2_b", ".syx" } },
        { 104, "Save ZEZ2 Program Library", { ".zez2_l", nullptr } },
        { 110, "Save FX Preset Bank",       { ".fxb", nullptr } },
        { 111, "Save FX Preset",            { ".fxp", nullptr } },
        // clang-format on
    };

    // Loaders refuse files shorter than these before looking for a message.
    constexpr int singleMinimumBytes = 10;
    constexpr int bankMinimumBytes = 10;
}

FileMan::FileMan() = default;
FileMan::~FileMan() = default;

void FileMan::Set_FileDial (int type)
{
    wildcards.clear();

    for (const auto& t : fileTypes)
    {
        if (t.type != type)
            continue;

        title = t.title;
        for (const auto* extension : t.extensions)
            if (extension != nullptr)
                wildcards.add ("*" + juce::String (extension));
        return;
    }
}

juce::String FileMan::filter() const
{
    return wildcards.joinIntoString (";");
}

bool FileMan::ShowMeOpen (int mode, int type, juce::String name)
{
    if (mode != openMode && mode != saveMode)
        return false;

    Set_FileDial (type);

    FileDialog::Request request;
    request.save = mode == saveMode;
    request.title = title;
    request.filter = filter();
    if (request.save)
        request.initialFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                  .getChildFile (suggestedFileName (name));

    auto result = FileDialog::show (request);
    if (result == juce::File())
        return false;

    // A name typed without an extension, or with a one-letter one, gets the
    // type's first extension. The dialog warned about the file it was given,
    // not about this one, so an existing file of the new name is replaced
    // only when the user says so.
    if (request.save && result.getFileExtension().length() <= 2 && ! wildcards.isEmpty())
    {
        const juce::File extended (result.getFullPathName() + wildcards[0].substring (1));
        if (extended.exists() && ! FileDialog::confirmReplace (extended))
            return false;

        result = extended;
    }

    chosenFile = result;
    return true;
}

juce::String FileMan::suggestedFileName (const juce::String& name)
{
    // Control characters (a program name may hold codes 20 to 31 and 127 to
    // 159) are dropped, then the characters no file name can hold.
    juce::String printable;
    for (auto c : name)
        if (c >= 32 && ! (c >= 127 && c < 160))
            printable << c;

    // Leading dots would hide the file or, as "." or "..", name a folder.
    const auto legal = juce::File::createLegalFileName (printable.trim()).trimCharactersAtStart (". ").trimEnd();
    return legal.isEmpty() ? juce::String ("Untitled") : legal;
}

//==============================================================================
juce::Array<juce::uint8> FileMan::OpenFileI (juce::File file)
{
    fileBytes.clear();

    const auto contents = MidiCntrState::OpenFileM (file);
    return juce::Array<juce::uint8> (static_cast<const juce::uint8*> (contents.getData()), (int) contents.getSize());
}

bool FileMan::SaveFileI (juce::File file, const juce::Array<juce::uint8>& bytes)
{
    return MidiCntrState::SaveFileM (file, juce::MemoryBlock (bytes.begin(), (size_t) bytes.size()));
}

bool FileMan::SaveFileS (juce::File file, const juce::String& text)
{
    // 8-bit text, no byte-order mark.
    return MidiCntrState::SaveFileM (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::Array<juce::uint8> FileMan::GET_SYSEX_FROM_FILE (const juce::Array<juce::uint8>& bytes)
{
    const int start = bytes.indexOf (ProgramImage::sysexStart);
    if (start < 0)
        return {};

    for (int end = start + 1; end < bytes.size(); ++end)
        if (bytes.getUnchecked (end) == ProgramImage::sysexEnd)
            return juce::Array<juce::uint8> (bytes.begin() + start, end - start + 1);

    return {};
}

//==============================================================================
bool FileMan::Load_Program_Single()
{
    return ShowMeOpen (openMode, 1, {}) && Load_Program_Single_File (chosenFile);
}

bool FileMan::Load_Program_Single_File (juce::File file)
{
    return Load_Program_Single_Bytes (OpenFileI (file));
}

bool FileMan::Load_Program_Single_Bytes (juce::Array<juce::uint8> bytes)
{
    fileBytes = std::move (bytes);
    if (fileBytes.size() < singleMinimumBytes)
        return false;

    // A message is only ever a dump: a span of the image's length between F0
    // and F7 is foreign data, never an image. An image is a file of its own,
    // exactly its length, which no dump fits in.
    const auto message = GET_SYSEX_FROM_FILE (fileBytes);
    const bool rawImage = fileBytes.size() == ProgramImage::imageBytes && message.size() != fileBytes.size();
    if (! rawImage && (message.isEmpty() || message.size() == ProgramImage::imageBytes))
        return false;

    loadedProgram = std::make_unique<DSI_Program>();
    return loadedProgram->DataFilter (rawImage ? fileBytes : message);
}

bool FileMan::Load_Program_Bank()
{
    return ShowMeOpen (openMode, 3, {}) && Load_Program_Bank_File (chosenFile);
}

bool FileMan::Load_Program_Bank_File (juce::File file)
{
    return Load_Program_Bank_Bytes (OpenFileI (file));
}

bool FileMan::Load_Program_Bank_Bytes (juce::Array<juce::uint8> bytes)
{
    loadedProgram = std::make_unique<DSI_Program>();

    fileBytes = std::move (bytes);
    if (fileBytes.size() < bankMinimumBytes)
        return false;

    if (loadedProgram->SortSysexData (fileBytes) <= 0)
        return false;

    fileBytes = loadedProgram->programData;
    return true;
}

bool FileMan::Save_File_Data_As (const juce::Array<juce::uint8>& bytes, int type, juce::String name)
{
    if (! ShowMeOpen (saveMode, type, name))
        return false;

    SaveFileI (chosenFile, bytes);
    return true;
}

bool FileMan::Save_File_Text_As (const juce::String& text, int type, juce::String name)
{
    if (! ShowMeOpen (saveMode, type, name))
        return false;

    SaveFileS (chosenFile, text);
    return true;
}

juce::File FileMan::DefaultObjectLib()
{
    return SettingsFiles::folder().getChildFile (SettingsFiles::libraryName);
}
