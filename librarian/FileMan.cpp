#include "FileMan.h"

#include "controller/MidiCntrState.h"


namespace FileDialog
{
namespace
{
    Chooser& chooserSlot()
    {
        static Chooser chooser;
        return chooser;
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
        request.initialFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (name);

    auto result = FileDialog::show (request);
    if (result == juce::File())
        return false;

    // A name typed without an extension, or with a one-letter one, gets the
    // type's first extension.
    if (request.save && result.getFileExtension().length() <= 2 && ! wildcards.isEmpty())
        result = juce::File (result.getFullPathName() + wildcards[0].substring (1));

    chosenFile = result;
    return true;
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
    fileBytes = OpenFileI (file);
    if (fileBytes.size() < singleMinimumBytes)
        return false;

    const auto message = GET_SYSEX_FROM_FILE (fileBytes);
    if (message.isEmpty())
        return false;

    loadedProgram = std::make_unique<DSI_Program>();
    return loadedProgram->DataFilter (message);
}

bool FileMan::Load_Program_Bank()
{
    return ShowMeOpen (openMode, 3, {}) && Load_Program_Bank_File (chosenFile);
}

bool FileMan::Load_Program_Bank_File (juce::File file)
{
    loadedProgram = std::make_unique<DSI_Program>();

    fileBytes = OpenFileI (file);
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
    return SettingsFiles::folder().getChildFile (libraryName);
}
