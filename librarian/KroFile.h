#pragma once

#include "controller/SettingsFiles.h"
#include "librarian/Lib_Prog_Obj.h"
#include "librarian/ListScroll.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Bank_Program;
class DSI_Program;
class KroFile;

// The library list's owner hears of selections (201, value the selected
// record's index in the library) and of new category counts (202, value 100).
class KroFileListener
{
public:
    virtual ~KroFileListener() = default;
    virtual void Action_KroFile (int event, int value) = 0;
};

// The library page's list. It owns the program library and the import buffer
// through which library files, bank files and the bank store reach it, reads
// and writes library files, keeps the modified flag, and shows the records,
// all or those of one category, one row each with its list number, name and
// category, under a scroll bar of its own. Message thread only.
class KroFile : public juce::Component,
                protected ListScroll
{
public:
    static constexpr int rowSelected = 201;
    static constexpr int countsChanged = 202;
    static constexpr int categorySlots = 30;

    // Library file: the header, the records back to back, the trailer.
    static constexpr const char* libraryHeader = "Zorvik7 Libr>";
    static constexpr const char* libraryTrailer = "<Zorvik7 Libr";
    static constexpr int markerBytes = 13;

    KroFile();
    ~KroFile() override;

    //==========================================================================
    // The store.
    Lib_Prog_Obj LIB;     // the library
    Lib_Prog_Obj m_Lib;   // the last import, until the page moves it in
    bool modified = false;   // the library changed since it was last read or written
    // The library differs from the working library file: set by every change,
    // a replacing import included, and cleared only when "Lib.dat" is read or
    // written. Only a library that differs is written there, so an instance
    // that changed nothing never puts an older library over a newer one.
    bool workingChanged = false;

    // Every change of the library sets both flags.
    void markChanged() noexcept { modified = workingChanged = true; }

    // The records "Lib.dat" held when this list last read or wrote it: what
    // the library has added and deleted since is its difference from these,
    // which a write merges into the file as it stands then.
    Lib_Prog_Obj workingBaseline;
    // How long a write of it waits for another instance's write to end.
    int workingLockTimeoutMs = SettingsFiles::fileLockTimeoutMs;

    static juce::MemoryBlock H_PROP_LIB_S();
    static juce::MemoryBlock H_PROP_LIB_E();
    juce::MemoryBlock Collect_Library_Data() const;
    // The file of a library without records: the header and the trailer.
    static juce::MemoryBlock emptyLibraryImage();

    // A library file starts with the header; anything else is some other
    // file and is never cut into records.
    static bool isLibraryImage (const juce::MemoryBlock& bytes) noexcept;

    // What a read of a library file found: records (or, for the working
    // library, a library emptied on purpose), no file, or a file that is not
    // a library (foreign, or too large to read), which changed nothing.
    enum class Read
    {
        read,
        missing,
        refused
    };

    // Writes the library when it holds a record; the modified flag is cleared
    // only when the file was written. True when it was.
    bool Save_Library_File (const juce::File& file);
    // The same to a file the user chooses; when the chosen file could not be
    // written, `failure` (when given) receives the message that says so.
    bool Save_As_Library_File (juce::String* failure = nullptr);

    // Imports: each empties m_Lib and fills it, a record present twice kept once.
    // A library file's whole records follow its header; the trailer is not
    // needed and a partial record at the end is dropped.
    Read Load_Library_File (const juce::File& file);
    // The same on the file's bytes (a missing file, which gives missing
    // above, aside): no bytes, as a file too large to read gives, are refused.
    Read Load_Library_Bytes (const juce::MemoryBlock& bytes);
    void m_DistributeData (const juce::MemoryBlock& bytes, int offset);
    void Add_From_Bank (Bank_Program* bank, int count);
    // Asks for a bank file and imports its programs; when the chosen file
    // gives none, `refusal` (when given) receives the message that says why.
    void Load_As_ProgramBank (juce::String* refusal = nullptr);
    // The import of the dumps a bank file's loader collected: their
    // programs, each once; none empties the import.
    void Load_From_Bank_Dumps (const DSI_Program& dumps);

    // The working library's reader: the library := the whole records from the
    // offset on, when there is at least one; otherwise it stays. True when it
    // was replaced.
    bool DistributeData (const juce::MemoryBlock& bytes, int offset);

    // Reads the working library: when the file holds records they replace the
    // library, both flags are cleared and the list shows every record; the
    // file written for an emptied library (header and trailer) empties it. A
    // missing file, a short one or one that is not a library changes nothing,
    // and the flags stay, so unsaved changes are still offered for saving.
    Read readWorkingLibrary (const juce::File& file);
    // The same on the bytes of a file that exists.
    Read readWorkingLibrary (const juce::MemoryBlock& bytes);

    // Writes the library's changes since the working library file was read
    // (its records added and deleted) into that file: under the lock every
    // instance takes for the file, it is read again as it stands, what other
    // instances changed meanwhile is kept (WorkingLibraryMerge), and the
    // merged records replace it; they become the library and its baseline.
    // An empty result is written as the header and the trailer, so the
    // records cleared do not come back. A file there that holds no library
    // (one the reader refuses or cuts short) is first moved to
    // "Lib.dat.unreadable" and never written over; a missing one, or one
    // moved aside, takes the library as it is. Nothing is written when the
    // library has not changed. True when the file now holds the changes
    // (nothing to write counts); false, with the file as it was and the
    // changes kept for the next write, when the lock could not be had in
    // time or anything failed. Message thread only.
    bool writeWorkingLibrary (const juce::File& file);
    // That write for any library and baseline, with no list: the library's
    // changes since the baseline go into the file as it stands, and `merged`
    // receives the records it then holds. False, with the file as it was,
    // when they could not be written.
    static bool writeWorkingChanges (const juce::File& file, int lockTimeoutMs, const Lib_Prog_Obj& baseline,
                                     const Lib_Prog_Obj& library, juce::MemoryBlock& merged);

    // The records of a working library file: true for a library's, with its
    // whole records in `records`, or none for the file of an emptied
    // library; false for anything else, which the library never takes.
    static bool takeWorkingRecords (const juce::MemoryBlock& bytes, Lib_Prog_Obj& records);
    // What that write puts in the file.
    juce::MemoryBlock workingLibraryImage() const;

    // Moves the import into the library, appended or in its place, and shows
    // every record. Nothing happens when the import is empty.
    void from_m_Lib_to_LIB (bool append);

    //==========================================================================
    // The list.
    juce::Array<KroFileListener*> listeners;
    juce::CriticalSection listenerLock;

    juce::Colour backgroundColour { 0xFF373535 };
    juce::Array<int> rows;        // the record index of each row, ascending
    using ListScroll::rowCount;
    int filterMode = 0;           // 0 every record, 1 only the filter category's
    int filterCategory = 0;
    int categoryCounts[categorySlots] = {};
    int selectedRow = -1;
    int selectedRecord = -1;
    using ListScroll::topRow;
    using ListScroll::scrollPosition;
    using ListScroll::rowHeight;
    float numberFontHeight = 14.0f, nameFontHeight = 15.0f, categoryFontHeight = 12.0f;
    using ListScroll::columnWidths;
    using ListScroll::columns;
    juce::Rectangle<int> place;
    int scrollBarX = 0;

    struct RowColours
    {
        juce::Colour number, name, category;
    };
    RowColours ordinary { juce::Colour (0xFFAAAAAA), juce::Colour (0xFFCCCCCC), juce::Colour (0xFFBBBBBB) };
    RowColours selected { juce::Colour (0xFFEEEEEE), juce::Colour (0xFFFFFFFF), juce::Colour (0xFFFFFFFF) };

    juce::Image thumbImage;
    static const unsigned char* const scrollThumb_png;
    static const int scrollThumb_pngSize;
    static constexpr int thumbWidth = 36, thumbHeight = 43;

    using ListScroll::listDrag;
    using ListScroll::thumbDrag;
    using ListScroll::repeatUp;
    int thumbY = 0;

    void Initialize (const juce::Array<int>& widths);
    void InitializeProp (int rowsToShow, int height, int columnCount);
    void LoadColorSet (int set);
    void setPosition (int x, int y, int width, int height);
    void addListener (KroFileListener* listener);

    void Populate_Lib (int mode);
    void setAllCategories();
    void addItem (juce::String name, const juce::MemoryBlock& record);
    void removeItem();
    void setListIndex (int row, bool notify);

    using ListScroll::visibleRows;
    using ListScroll::moveScrollPosition;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // The repeat timer of a press on the scroll-bar track, for tests.
    using ListScroll::isRepeating;
    using ListScroll::timerCallback;

private:
    void notify (int event, int value);
    void paintRow (juce::Graphics& g, int row, int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroFile)
};
