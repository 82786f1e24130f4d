/*
 * Keeps two record stores, LIB for the library and m_Lib for an import, and draws LIB as a
 * scrolling, selectable list. Files and bank dumps are first reduced to a span of whole records.
 * Imports put that span into m_Lib, and from_m_Lib_to_LIB later moves it on, while the working
 * file is read straight into LIB. Changes to the library set the flags through markChanged and
 * then go through Populate_Lib, which rebuilds rows, drops the selection and tells the listeners
 * the new category counts. Working file writes merge the difference between LIB and
 * workingBaseline into the file, so the baseline must be renewed after a successful read or write.
 */
#include "KroFile.h"

#include "FileMan.h"
#include "WorkingLibraryMerge.h"
#include "controller/MidiCntrState.h"
#include "model/DSIProgBank.h"
#include "widgets/EmbeddedPng.h"
#include "widgets/ParDes.h"

#include "EmbeddedImages.h"

#include <cstring>

const unsigned char* const KroFile::scrollThumb_png = EmbeddedImages::scrollThumb;
const int KroFile::scrollThumb_pngSize = EmbeddedImages::scrollThumbSize;

namespace
{
    constexpr int libraryFileType = 104;
    constexpr int bankSlots = 128;

    // The whole records of the bytes from the offset on, as one span; empty
    // when the offset lies outside the bytes.
    struct Span
    {
        const char* data = nullptr;
        size_t size = 0;
    };

    // The offset is checked before the subtraction, which is unsigned and would otherwise wrap.
    // The remainder cut off at the end is also what removes the trailer: for 3 records, 13 bytes
    // of header and 13 of trailer, offset 13 leaves 3 records plus 13 bytes, and those 13 are
    // dropped as long as a record is longer than that.
    Span recordsFrom (const juce::MemoryBlock& bytes, int offset)
    {
        if (offset < 0 || (size_t) offset >= bytes.getSize())
            return {};

        const auto count = bytes.getSize() - (size_t) offset;
        return { static_cast<const char*> (bytes.getData()) + offset,
                 count - count % (size_t) Lib_Prog_Obj::recordBytes };
    }

    // The file of an emptied library: the header and the trailer, or the
    // header alone.
    bool isEmptiedImage (const juce::MemoryBlock& bytes)
    {
        // A block of 13 bytes is accepted by its size alone, so callers check isLibraryImage first
        // to be sure that those bytes are the header.
        return bytes.getSize() == (size_t) KroFile::markerBytes || bytes == KroFile::emptyLibraryImage();
    }

    // The header, the records and the trailer.
    juce::MemoryBlock libraryImage (const juce::MemoryBlock& records)
    {
        // A partial record at the end is left out, so that the trailer starts on a record
        // boundary.
        const auto recordsSize = records.getSize() - records.getSize() % (size_t) Lib_Prog_Obj::recordBytes;
        const auto marker = (size_t) KroFile::markerBytes;
        // The block starts uninitialised; the header, record and trailer copies below must
        // together fill every byte of it.
        juce::MemoryBlock image (recordsSize + 2 * marker, false);
        auto* out = static_cast<char*> (image.getData());
        std::memcpy (out, KroFile::libraryHeader, marker);
        // With no records the source block may have no data pointer, so the copy is skipped.
        if (recordsSize > 0)
            std::memcpy (out + marker, records.getData(), recordsSize);
        std::memcpy (out + marker + recordsSize, KroFile::libraryTrailer, marker);
        return image;
    }
}

KroFile::KroFile()
    : ListScroll (*this, thumbHeight, 34)
{
    // The image is decoded once here; paint only draws it.
    thumbImage = embeddedPng (scrollThumb_png, scrollThumb_pngSize);
    setOpaque (true);
    setWantsKeyboardFocus (true);
}

KroFile::~KroFile() = default;

//==============================================================================
juce::MemoryBlock KroFile::H_PROP_LIB_S() { return juce::MemoryBlock (libraryHeader, (size_t) markerBytes); }
juce::MemoryBlock KroFile::H_PROP_LIB_E() { return juce::MemoryBlock (libraryTrailer, (size_t) markerBytes); }

juce::MemoryBlock KroFile::emptyLibraryImage()
{
    auto image = H_PROP_LIB_S();
    image.append (libraryTrailer, (size_t) markerBytes);
    return image;
}

bool KroFile::isLibraryImage (const juce::MemoryBlock& bytes) noexcept
{
    // The size is tested first, so the comparison never reads beyond a short block.
    return bytes.getSize() >= (size_t) markerBytes && std::memcmp (bytes.getData(), libraryHeader, (size_t) markerBytes) == 0;
}

juce::MemoryBlock KroFile::Collect_Library_Data() const
{
    if (LIB.size() == 0)
        return {};

    return libraryImage (LIB.getBlock());
}

bool KroFile::Save_Library_File (const juce::File& file)
{
    // An empty library is never written: the file keeps what it held.
    if (LIB.size() == 0)
        return false;

    // Replaced in one step, so a failed write leaves the earlier file whole;
    // the library then still counts as changed.
    const auto image = Collect_Library_Data();
    // The size check can't stop a library with records, whose image has at least 26 bytes of
    // markers.
    if (image.getSize() <= 9 || ! MidiCntrState::SaveFileM (file, image))
        return false;

    // Only modified is cleared. workingChanged stays as it was, because saving to this file does
    // not bring the working library file up to date.
    modified = false;
    return true;
}

bool KroFile::Save_As_Library_File (juce::String* failure)
{
    FileMan files;
    // A dialog that gives no file returns false with failure untouched, so the caller can tell it
    // from a write that failed by the empty message.
    if (! files.ShowMeOpen (FileMan::saveMode, libraryFileType, "Untitled"))
        return false;

    if (Save_Library_File (files.chosenFile))
        return true;

    // An empty library is not written on purpose; anything else failed.
    if (failure != nullptr && LIB.size() > 0)
        *failure = FileMan::unwrittenMessage (files.chosenFile);
    return false;
}

//==============================================================================
KroFile::Read KroFile::Load_Library_File (const juce::File& file)
{
    // Cleared before the file is looked for, so a missing file also leaves no earlier import
    // behind.
    m_Lib.clear();
    if (! file.existsAsFile())
        return Read::missing;

    return Load_Library_Bytes (MidiCntrState::OpenFileM (file));
}

KroFile::Read KroFile::Load_Library_Bytes (const juce::MemoryBlock& bytes)
{
    m_Lib.clear();
    if (! isLibraryImage (bytes))
        return Read::refused;

    m_DistributeData (bytes, markerBytes);
    return Read::read;
}

void KroFile::m_DistributeData (const juce::MemoryBlock& bytes, int offset)
{
    m_Lib.clear();

    const auto span = recordsFrom (bytes, offset);
    m_Lib.addUniqueRecords (span.data, span.size);
}

bool KroFile::DistributeData (const juce::MemoryBlock& bytes, int offset)
{
    // The span points into bytes, which must therefore stay alive until setRecords has run.
    const auto span = recordsFrom (bytes, offset);
    if (span.size == 0)
        return false;

    LIB.setRecords (span.data, span.size);
    return true;
}

void KroFile::Add_From_Bank (Bank_Program* bank, int count)
{
    juce::MemoryBlock images;

    if (bank != nullptr)
    {
        // A bank has 128 slots, a scratch bank of one import as many as it was given.
        const int slots = juce::jmax (bankSlots, bank->bankData.size() / Lib_Prog_Obj::recordBytes);
        // A negative count becomes 0 and one that is too large is cut to the slots there are: with
        // 128 slots, 200 gives 128; with a scratch bank of 300, 200 stays 200.
        const int n = juce::jlimit (0, slots, count);
        // The block gets its full size before the loop, because copyFrom does not grow a block and
        // drops what falls outside it.
        images.setSize ((size_t) n * (size_t) Lib_Prog_Obj::recordBytes);

        for (int slot = 0; slot < n; ++slot)
            images.copyFrom (bank->GetDataM (slot).getData(), slot * Lib_Prog_Obj::recordBytes,
                             (size_t) Lib_Prog_Obj::recordBytes);
    }

    // Also reached with a null bank or a count of 0; the block is then empty and the call just
    // leaves m_Lib empty.
    m_DistributeData (images, 0);
}

void KroFile::Load_As_ProgramBank (juce::String* refusal)
{
    m_Lib.clear();

    FileMan files;
    if (! files.Load_Program_Bank() || files.loadedProgram == nullptr)
    {
        // A refusal of none means that there is nothing to report, so the caller's string is left
        // alone.
        if (refusal != nullptr && files.refusal != LoadRefusal::none)
            *refusal = FileMan::refusalMessage (files.refusal, FileMan::FileKind::bankFile, files.chosenFile);
        return;
    }

    Load_From_Bank_Dumps (*files.loadedProgram);
}

void KroFile::Load_From_Bank_Dumps (const DSI_Program& dumps)
{
    m_Lib.clear();

    const int n = dumps.messageCount;
    if (n <= 0)
        return;

    // The dumps are put into a temporary bank, so that Add_From_Bank can read them slot by slot
    // like those of an ordinary bank. The bank only has to live until that call returns, since the
    // records are copied.
    Bank_Program scratch ({});
    scratch.AddPBankPackedData (dumps.programData);
    Add_From_Bank (&scratch, n);
}

KroFile::Read KroFile::readWorkingLibrary (const juce::File& file)
{
    if (! file.existsAsFile())
        return Read::missing;

    return readWorkingLibrary (MidiCntrState::OpenFileM (file));
}

KroFile::Read KroFile::readWorkingLibrary (const juce::MemoryBlock& bytes)
{
    if (! isLibraryImage (bytes))
        return Read::refused;

    // The file of an emptied library is the header and the trailer (or the
    // header alone); any other file without a whole record is cut short.
    const bool emptied = isEmptiedImage (bytes);
    // This call already replaces LIB when there is a whole record. When it returns false LIB is
    // untouched, which is why a file cut short can still be turned away below without losing the
    // library.
    const bool whole = DistributeData (bytes, markerBytes);
    if (! whole && ! emptied)
        return Read::missing;

    if (! whole)
        LIB.clear();

    // Taken from LIB after it was replaced or emptied, so the library and its baseline start out
    // equal and the next write finds no difference until something changes.
    workingBaseline.setRecords (LIB.getBlock().getData(), LIB.getBlock().getSize());
    modified = false;
    workingChanged = false;
    Populate_Lib (0);
    return Read::read;
}

bool KroFile::takeWorkingRecords (const juce::MemoryBlock& bytes, Lib_Prog_Obj& records)
{
    // Emptied first, so a refused file leaves no records from an earlier call.
    records.clear();
    if (! isLibraryImage (bytes))
        return false;

    const auto span = recordsFrom (bytes, markerBytes);
    if (span.size == 0)
        return isEmptiedImage (bytes);

    records.setRecords (span.data, span.size);
    return true;
}

bool KroFile::writeWorkingLibrary (const juce::File& file)
{
    if (! workingChanged)
        return true;

    // Changed and changed back: the file has nothing to take.
    if (! WorkingLibraryMerge::differ (workingBaseline, LIB))
    {
        modified = false;
        workingChanged = false;
        return true;
    }

    juce::MemoryBlock merged;
    // On failure the baseline and both flags stay as they are, so the next call works out the same
    // difference again and retries it.
    if (! writeWorkingChanges (file, workingLockTimeoutMs, workingBaseline, LIB, merged))
        return false;

    // What the list shows is what the file holds.
    const auto& held = LIB.getBlock();
    // The list is rebuilt only when the merge brought a difference, because Populate_Lib drops the
    // selection and resets the scroll position. The sizes are compared first, which keeps memcmp
    // within both blocks.
    if (merged.getSize() != held.getSize()
        || (merged.getSize() > 0 && std::memcmp (merged.getData(), held.getData(), merged.getSize()) != 0))
    {
        LIB.setRecords (merged.getData(), merged.getSize());
        Populate_Lib (filterMode);
    }

    // Must follow the update of LIB above: a baseline taken earlier would lack the merged-in
    // records, and the next write would count them as this library's own additions.
    workingBaseline.setRecords (LIB.getBlock().getData(), LIB.getBlock().getSize());
    modified = false;
    workingChanged = false;
    return true;
}

bool KroFile::writeWorkingChanges (const juce::File& file, int lockTimeoutMs, const Lib_Prog_Obj& baseline,
                                   const Lib_Prog_Obj& library, juce::MemoryBlock& merged)
{
    // A folder of that name can neither be replaced nor be moved aside as a file.
    if (file.exists() && ! file.existsAsFile())
        return false;

    // Shared by the two callbacks: the first fills it from the file as it stands, the second
    // merges from it, and does so only when it is given a current file.
    Lib_Prog_Obj now;
    return SettingsFiles::writeMerged (
        file, lockTimeoutMs,
        [&now] (const juce::MemoryBlock& current) { return takeWorkingRecords (current, now); },
        [&] (const juce::MemoryBlock* current, juce::OutputStream& out) {
            // A file that holds no library has no other instance's changes to keep.
            auto records = current != nullptr ? WorkingLibraryMerge::merge (baseline, library, now) : library.getBlock();
            // Filled before the image is written out, so merged is to be used only when the whole
            // call returned true.
            merged.swapWith (records);
            const auto image = libraryImage (merged);
            return out.write (image.getData(), image.getSize());
        });
}

juce::MemoryBlock KroFile::workingLibraryImage() const
{
    return libraryImage (LIB.getBlock());
}

void KroFile::from_m_Lib_to_LIB (bool append)
{
    if (m_Lib.size() == 0)
        return;

    if (! append)
        LIB.clear();

    LIB.appendRecords (m_Lib);
    markChanged();
    // Narrows what markChanged just set: after a replacing import the library counts as
    // unmodified, while workingChanged stays true so that the working file still takes it.
    modified = append;
    Populate_Lib (0);
}

//==============================================================================
void KroFile::Initialize (const juce::Array<int>& widths)
{
    columnWidths = widths;
    selectedRow = -1;
    resetScroll();
}

void KroFile::InitializeProp (int rowsToShow, int height, int columnCount)
{
    rowCount = juce::jmax (0, rowsToShow);
    // At least 1, because mouseDown divides by the row height.
    rowHeight = juce::jmax (1, height);
    columns = columnCount;
    numberFontHeight = 14.0f;
    nameFontHeight = 15.0f;
    categoryFontHeight = 12.0f;
}

void KroFile::LoadColorSet (int set)
{
    if (set != 0)
        return;

    ordinary = { juce::Colour (0xFFAAAAAA), juce::Colour (0xFFCCCCCC), juce::Colour (0xFFBBBBBB) };
    selected = { juce::Colour (0xFFEEEEEE), juce::Colour (0xFFFFFFFF), juce::Colour (0xFFFFFFFF) };
}

void KroFile::setPosition (int x, int y, int width, int height)
{
    place = { x, y, width, height };
    // With a width of 300 this is 268: presses at x from 1 to 237 then select a row, and those
    // from 239 on go to the scroll bar.
    scrollBarX = width - 32;
    setBounds (place);
}

void KroFile::addListener (KroFileListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void KroFile::notify (int event, int value)
{
    // The listeners are called from a copy, outside the lock, so one that registers another during
    // the call does not disturb the loop. The pointers are not owned and must stay valid while
    // they are listed.
    juce::Array<KroFileListener*> copy;
    {
        const juce::ScopedLock sl (listenerLock);
        copy = listeners;
    }

    for (int i = copy.size(); --i >= 0;)
        copy.getUnchecked (i)->Action_KroFile (event, value);
}

//==============================================================================
void KroFile::Populate_Lib (int mode)
{
    // The selection goes first, since both indexes refer to the rows and records as they were
    // before the change.
    selectedRecord = -1;
    selectedRow = -1;
    resetScroll();
    filterMode = mode;

    rows.clearQuick();
    // Rows hold record indexes, not records. If records 0 to 4 have categories 2, 7, 2, 1, 7, mode
    // 1 with filter category 7 gives the rows 1 and 4. Modes other than 1 show everything.
    for (int i = 0; i < LIB.size(); ++i)
        if (mode != 1 || LIB.CAT (i) == filterCategory)
            rows.add (i);
    rowCount = rows.size();

    repaint();
    setAllCategories();
}

void KroFile::setAllCategories()
{
    // Counted over the whole library whatever the filter shows. Categories from categorySlots up
    // are not counted, which keeps the index inside the array.
    std::fill (std::begin (categoryCounts), std::end (categoryCounts), 0);
    for (int i = 0; i < LIB.size(); ++i)
        if (const int c = LIB.CAT (i); c < categorySlots)
            ++categoryCounts[c];

    notify (countsChanged, 100);
}

void KroFile::addItem (juce::String name, const juce::MemoryBlock& record)
{
    // Only a whole program image is offered; the flag is set either way.
    const bool whole = record.getSize() == (size_t) Lib_Prog_Obj::recordBytes;
    DSI_Program program;
    if (whole)
    {
        program.CopyFromM (record);
        // Renamed before it is added, so the stored record carries the new name.
        program.Rename (name);
        LIB.ADD_ARR (program.programData);
    }
    markChanged();

    Populate_Lib (filterMode);

    // A record equal to a stored one was not added: the last row is selected all the same.
    if (whole && (filterMode == 0 || (filterMode == 1 && program.CategoryNo() == filterCategory)))
        setListIndex (rowCount - 1, true);
}

void KroFile::removeItem()
{
    if (rowCount < 1 || ! LIB.isValid (selectedRecord))
        return;

    LIB.REMOVE (selectedRecord);
    markChanged();
    // Needed after the removal because the indexes in rows were taken from the longer library.
    Populate_Lib (filterMode);
}

void KroFile::setListIndex (int row, bool notifyListeners)
{
    // rows.size() is tested as well because InitializeProp can set rowCount before there are rows
    // behind it.
    if (rowCount < 1 || row < 0 || row >= rowCount || row >= rows.size())
        return;

    selectedRow = row;
    selectedRecord = rows.getUnchecked (row);
    repaint();

    // Listeners get the record index, not the row: with the rows 3, 8 and 12, selecting row 1
    // sends 8.
    if (notifyListeners)
        notify (rowSelected, selectedRecord);
}

//==============================================================================
void KroFile::paint (juce::Graphics& g)
{
    // The component is declared opaque, so paint has to cover its whole area itself.
    g.fillAll (backgroundColour);

    const int visible = visibleRows();
    const int shown = juce::jmin (rowCount, visible);
    for (int j = 0; j < shown; ++j)
    {
        const int r = topRow + j;
        if (r >= 0 && r < rowCount)
            paintRow (g, r, j * rowHeight);
    }

    if (visible >= rowCount)
        return;

    const auto track = juce::Rectangle<float> ((float) (scrollBarX + 3), 0.0f, 24.0f, (float) getHeight());
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5A4B4F57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    // Kept in a member because mouseDown compares the press with the thumb as it was last drawn.
    thumbY = thumbTopFor (getHeight());
    g.setOpacity (1.0f);
    g.drawImage (thumbImage, scrollBarX + 2, thumbY, thumbWidth, thumbHeight, 0, 0, thumbWidth, thumbHeight);
}

void KroFile::paintRow (juce::Graphics& g, int r, int y)
{
    // The row is drawn as its own opaque image would be: clipped to it.
    const int width = scrollBarX - 4;
    const bool isSelected = r == selectedRow;
    const auto& colours = isSelected ? selected : ordinary;
    const int record = rows[r];

    juce::Graphics::ScopedSaveState saved (g);
    // The clip is given in list coordinates, so it comes before the origin moves to the row; from
    // then on y is 0 at the row's top. The saved state undoes both for the next row.
    g.reduceClipRegion (0, y, width, rowHeight);
    g.setOrigin (0, y);

    g.setColour (backgroundColour);
    g.fillRect (0, 0, width, rowHeight);

    const auto box = juce::Rectangle<float> (0.0f, 4.0f, (float) width, (float) (rowHeight - 8));
    g.setColour (juce::Colour (isSelected ? 0xFF7B7F95 : 0xFF3B3B43));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    const int style = isSelected ? juce::Font::bold : juce::Font::plain;

    g.setFont (juce::Font ("Arial", numberFontHeight, style));
    g.setColour (colours.number);
    // The number is the position in the list as filtered, counted from 1, not the record's index.
    g.drawSingleLineText (juce::String (r + 1), 7, 18);

    g.setFont (juce::Font ("Arial", nameFontHeight, style));
    g.setColour (colours.name);
    g.drawSingleLineText (LIB.NAME (record), 44, 22);

    g.setFont (juce::Font ("Arial", categoryFontHeight, style));
    g.setColour (colours.category);
    g.drawText (ParDes::CategoryName (LIB.CAT (record)), juce::Rectangle<int> (0, 6, scrollBarX - 20, 20),
                juce::Justification::bottomRight, true);
}

void KroFile::resized()
{
    // Keeps place in step when the size is changed by something other than setPosition, which
    // alone sets scrollBarX.
    place.setSize (getWidth(), getHeight());
}

//==============================================================================
void KroFile::mouseDown (const juce::MouseEvent& e)
{
    listDrag = false;
    thumbDrag = false;
    grabKeyboardFocus();

    const int x = e.x, y = e.y;

    if (x > 0 && x < scrollBarX - 30)
    {
        listDrag = true;
        // With rows 40 high and topRow 3, a press at y 90 gives 2 + 3 = row 5. Presses below the
        // last row select the last one; in an empty list the result is 0, which setListIndex turns
        // down.
        const int row = juce::jmax (0, juce::jmin (y / rowHeight + topRow, rowCount - 1));
        setListIndex (row, true);
        repaint();
        return;
    }

    if (x > scrollBarX - 30 && visibleRows() < rowCount)
    {
        // Above the thumb the track repeats upwards, below it downwards; a press exactly on either
        // edge does nothing.
        const int t = thumbY;
        if (y > t && y < t + thumbHeight)
        {
            thumbDrag = true;
        }
        else if (y < t)
        {
            startTrackRepeat (true);
        }
        else if (y > t + thumbHeight)
        {
            startTrackRepeat (false);
        }
    }
}

void KroFile::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbDrag)
    {
        // The rows per pixel are worked out first here, which can round a
        // position one row lower than the other lists do.
        float track = 0.0f;
        int p = 0;
        // Leaves before the division by track when there is no travel to work with.
        if (! thumbTravel (e.y, 20, track, p))
            return;

        // Hidden rows per unit of track: 100 rows with 10 visible and a track of 180 give 0.5, so
        // a p of 51 scrolls to 25, the fraction being cut off.
        const float ratio = (float) (rowCount - visibleRows()) / track;
        moveScrollPosition ((int) ((float) p * ratio));
    }
    else if (listDrag)
    {
        // One row per drag event beyond the list's edge; the scroll position
        // stays.
        if (edgeDragStep (e.y))
            repaint();
    }
}

void KroFile::mouseUp (const juce::MouseEvent&)
{
    stopTrackRepeat();
}

void KroFile::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (visibleRows() >= rowCount)
        return;

    // One row per event however large the delta is; a purely horizontal movement gives 0 and keeps
    // the position.
    const int step = wheel.deltaY > 0.0f ? -1 : wheel.deltaY < 0.0f ? 1
                                                                    : 0;
    moveScrollPosition (scrollPosition + step);
}

bool KroFile::keyPressed (const juce::KeyPress&)
{
    // Unhandled, so the key goes on to the parent component.
    return false;
}
