// The working library "Lib.dat" shared by several instances: each writes only
// what it added and deleted since it read the file, merged into the file as
// it stands, under the file's lock; a file there that holds no library is
// moved aside before the first write and never written over.
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/WorkingLibraryMerge.h"

#include "LibraryFixtures.h"
#include "support/HostHarness.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it hands the test's environment on to the spawned
// children.
extern char** environ;

namespace
{
    using namespace LibraryFixtures;
    using Names = std::vector<juce::String>;

    // Takes a copy, so the caller's order is kept. Used where the order of the merged records is
    // not what is being tested; duplicates still count.
    Names sorted (Names names)
    {
        std::sort (names.begin(), names.end());
        return names;
    }

    // Walks the store in its own order, so a position in the result is also the record's index in
    // the store. Trailing spaces are dropped so that names compare equal to plain literals.
    Names namesOf (const Lib_Prog_Obj& store)
    {
        Names names;
        for (int i = 0; i < store.size(); ++i)
            names.push_back (store.NAME (i).trimEnd());
        return names;
    }

    // One instance's librarian, made as the editor makes it: the LIBRARY tab
    // builds the page and reads "Lib.dat"; closing it writes the file.
    struct Instance
    {
        // The file is read during construction, so the moment an Instance is made decides which
        // state of "Lib.dat" its later changes are measured against.
        explicit Instance (VelridAudioProcessor& processor)
            : content (std::make_unique<Lib_Manager_Comp> (&processor))
        {
            content->Show_LIB (true);
        }

        LibClass& page() { return *content->libraryPage; }
        KroFile& list() { return *page().list; }
        // Destroys the librarian, which writes the file if there is something to write. page() and
        // list() must not be used afterwards, as both reach through the pointer reset here.
        void close() { content.reset(); }

        // The user's changes, through the page's buttons and prompts.
        void rename (const juce::String& from, const juce::String& to)
        {
            select (from);
            WidgetEvents::press (*page().buttons[LibClass::renameButton], 10, 10);
            typeAnswer (page().textBox, to);
        }

        void remove (const juce::String& name)
        {
            select (name);
            WidgetEvents::press (*page().buttons[LibClass::deleteButton], 10, 10);
            answer (page().textBox, TextInputCont::okButtonId);
        }

        // Goes straight to the list, without the page's buttons and prompts.
        void add (int seed) { list().addItem ("Seed " + juce::String (seed), block (image (seed))); }

        void clearAll()
        {
            WidgetEvents::press (*page().buttons[LibClass::clearAllButton], 10, 10);
            // Here the clearing hangs on the "no" button, where deleting takes OK: the row "one
            // clears all" ends with "Seed 4" alone.
            answer (page().textBox, TextInputCont::noButtonId);
        }

        // Of several records with the same name the first is taken, so a rename or a removal
        // touches one copy and leaves the others.
        void select (const juce::String& name)
        {
            // All categories are shown first, so that the list's row numbers match the store's
            // indexes used below.
            page().Action_CatCon (CatContainer::allButton);
            const auto names = namesOf (list().LIB);
            const auto at = std::find (names.begin(), names.end(), name);
            ASSERT_NE (at, names.end()) << name;
            list().setListIndex ((int) (at - names.begin()), true);
        }

        // Held by pointer so that close() can end the librarian at a chosen moment, before the
        // Instance itself goes.
        std::unique_ptr<Lib_Manager_Comp> content;
    };

    struct WorkingLibrary : ::testing::Test
    {
        juce::File file() const { return FileMan::DefaultObjectLib(); }
        juce::File refusedCopy() const { return SettingsFiles::refusedCopyOf (file()); }

        // Reads through a fresh KroFile, so the names come from the disk and not from what an
        // instance holds in memory.
        Names namesInFile() const
        {
            KroFile reader;
            EXPECT_EQ (reader.readWorkingLibrary (file()), KroFile::Read::read);
            return namesOf (reader.LIB);
        }

        // One processor serves all instances of a test; they share nothing else here but the file.
        HostHarness host;
    };
}

//==============================================================================
TEST (WorkingLibraryMerge, KeepsWhatEachSideAddedAndDeletedCountingEveryCopy)
{
    // Letters stand for records; 'b' and 'y' are the program of 'B' under
    // two other names.
    const auto record = [] (char c) {
        // Every other letter is its own program, with the character code as seed.
        if (c != 'b' && c != 'y')
            return image (c);

        DSI_Program program;
        // The same program as 'B', with only the name changed, which is what lets the merge
        // recognise it as an edit of 'B' and not as another program.
        program.programData = image ('B');
        program.Rename (c == 'b' ? "Renamed here" : "Renamed there");
        return program.programData;
    };
    // Builds a store with one record per letter, in the order written; an empty string gives a
    // store without records.
    const auto store = [&] (const char* letters) {
        Bytes all;
        for (const char* c = letters; *c != 0; ++c)
            all.addArray (record (*c));
        Lib_Prog_Obj s;
        s.setRecords (all.begin(), (size_t) all.size());
        return s;
    };

    struct Case
    {
        // The columns are the file as this instance read it, the instance's library now, the file
        // as it stands now, and the expected result.
        const char *what, *read, *mine, *now, *merged;
    };
    // Copies are counted, not just looked up. In "a copy added on each side" one A was read and
    // each side added one, giving three. In "one of two copies deleted here" one of the file's two
    // A's goes and E stays. A changed name counts as an edit only if the old record is missing
    // there: "AyC" renamed B, so deleting B here removes y, but in "ABy" B still stands, so y is a
    // new copy and survives.
    const Case cases[] = {
        // clang-format off
        { "alone: mine as it is, in its order",       "ABC", "CyA", "ABC", "CyA" },
        { "nothing changed here",                     "ABC", "ABC", "AC",  "AC" },
        { "added here and there",                     "AB",  "ABD", "ABE", "ABDE" },
        { "deleted here, added there",                "ABC", "AC",  "ABCD", "ACD" },
        { "renamed there only: after mine",           "ABC", "ABC", "AyC", "ACy" },
        { "deleted there, added again here",          "AB",  "ABA", "B",   "AB" },
        { "one of two copies deleted here",           "AAB", "AB",  "AABE", "ABE" },
        { "a copy added on each side",                "A",   "AA",  "AA",  "AAA" },
        { "both renamed one record: mine stands",     "ABC", "AbC", "AyC", "AbC" },
        { "renamed there, deleted here: it goes",     "ABC", "AC",  "AyC", "AC" },
        { "deleted there, renamed here: mine stands", "ABC", "AbC", "AC",  "AbC" },
        { "a new copy there is not an edit",          "AB",  "A",   "ABy", "Ay" },
        { "one copy renamed there, the other deleted here: the renamed stays", "ABB", "AB", "AyB", "Ay" },
        { "each side renamed one of two copies: both stay",                "ABB", "AbB", "AyB", "Aby" },
        { "emptied here",                             "AB",  "",    "ABD", "D" },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        const auto merged = WorkingLibraryMerge::merge (store (c.read), store (c.mine), store (c.now));
        // Compares the raw blocks, so the order counts as well: my records come first in my order,
        // then what the other side brought, as in "ACy".
        EXPECT_EQ (merged, store (c.merged).getBlock()) << c.what;
    }

    // Order does not count as a difference, but the number of copies does, and so does a changed
    // name on the same program.
    EXPECT_FALSE (WorkingLibraryMerge::differ (store ("ABA"), store ("AAB")));
    EXPECT_TRUE (WorkingLibraryMerge::differ (store ("ABA"), store ("ABB")));
    EXPECT_TRUE (WorkingLibraryMerge::differ (store ("AB"), store ("Ab")));
}

//==============================================================================
TEST_F (WorkingLibrary, TwoInstancesKeepEachOthersChangesAndTheLastWriterWinsOnTheSameRecord)
{
    using Change = std::function<void (Instance&)>;
    const Change nothing = [] (Instance&) {};
    // The factories capture by value because the returned changes run long after the factory call
    // has ended. The pointers stay valid, as they point at string literals.
    const auto renames = [] (const char* from, const char* to) { return Change ([=] (Instance& i) { i.rename (from, to); }); };
    const auto deletes = [] (const char* name) { return Change ([=] (Instance& i) { i.remove (name); }); };
    const auto adds = [] (int seed) { return Change ([=] (Instance& i) { i.add (seed); }); };

    struct Case
    {
        const char* what;
        // Both changes are made before either instance writes, so neither has seen the other's.
        Change first, second;   // the first writes first
        Names expected;
        // Rows that leave this out start with three different programs; the last two start with
        // two copies of "Seed 2".
        std::vector<int> file { 1, 2, 3 };   // the seeds "Lib.dat" holds at the start
    };
    const Case cases[] = {
        // clang-format off
        { "one renames, the other changes nothing",  renames ("Seed 2", "Renamed"), nothing,                       { "Seed 1", "Renamed", "Seed 3" } },
        { "each renames another record",             renames ("Seed 1", "One"),     renames ("Seed 3", "Three"),   { "One", "Seed 2", "Three" } },
        { "one deletes, the other adds",             deletes ("Seed 2"),            adds (4),                      { "Seed 1", "Seed 3", "Seed 4" } },
        { "the other deletes, one adds",             adds (4),                      deletes ("Seed 2"),            { "Seed 1", "Seed 3", "Seed 4" } },
        { "each adds a program",                     adds (4),                      adds (5),                      { "Seed 1", "Seed 2", "Seed 3", "Seed 4", "Seed 5" } },
        { "both rename one record",                  renames ("Seed 2", "First"),   renames ("Seed 2", "Second"),  { "Seed 1", "Second", "Seed 3" } },
        { "one renames what the other deletes",      renames ("Seed 2", "First"),   deletes ("Seed 2"),            { "Seed 1", "Seed 3" } },
        { "one clears all, the other adds",          [] (Instance& i) { i.clearAll(); }, adds (4),                 { "Seed 4" } },
        { "a program kept twice: one renames a copy, the other deletes a copy",
                                                     renames ("Seed 2", "Renamed"), deletes ("Seed 2"),            { "Seed 1", "Renamed", "Seed 3" }, { 1, 2, 2, 3 } },
        { "a program kept twice: one deletes a copy, the other renames a copy",
                                                     deletes ("Seed 2"),            renames ("Seed 2", "Renamed"), { "Seed 1", "Renamed", "Seed 3" }, { 1, 2, 2, 3 } },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeFile (file(), libraryFile (c.file));

        // Both read the same starting file here. From then on the second holds an outdated view,
        // which its write has to reconcile with what the first has written.
        Instance first (host.processor()), second (host.processor());
        c.first (first);
        c.second (second);

        // Alone in the file, the first writes its library exactly as it is.
        const auto firstLibrary = bytesOf (first.list().workingLibraryImage());
        first.close();
        EXPECT_EQ (readFile (file()), firstLibrary);

        // The second's write makes the merged file its library, as the page
        // shows it; one that changed nothing writes nothing.
        const bool changed = second.list().workingChanged;
        // Saved by hand and not by closing, so that the page is still there to be compared with
        // the merged file.
        ASSERT_TRUE (second.page().Save_Library_Default_File());
        if (changed)
        {
            // Not sorted: the instance must hold the merged records in the very order of the file.
            EXPECT_EQ (namesInFile(), namesOf (second.list().LIB));
            EXPECT_EQ (second.list().rowCount, (int) c.expected.size());
        }
        else
        {
            EXPECT_EQ (readFile (file()), firstLibrary);
        }
        const auto merged = readFile (file());
        second.close();
        // The save above left nothing pending, so closing must not change the file again.
        EXPECT_EQ (readFile (file()), merged);

        Instance third (host.processor());
        // A new instance sees what is on disk. For "both rename one record" the file held "First"
        // when the second wrote; both names stem from "Seed 2", so "Second" replaces it and no
        // extra copy appears.
        EXPECT_EQ (sorted (namesOf (third.list().LIB)), sorted (c.expected));
    }
}

TEST_F (WorkingLibrary, AnInstanceThatChangedItsLibraryBackWritesNothing)
{
    // Not even a file it would otherwise move aside.
    writeFile (file(), { 'Z' });
    Instance instance (host.processor());
    instance.add (3);
    // The added record is gone again, so the library equals what was read even though it was
    // touched twice.
    instance.remove ("Seed 3");
    instance.close();
    EXPECT_EQ (readFile (file()), Bytes { 'Z' });
    EXPECT_FALSE (refusedCopy().exists());
}

TEST_F (WorkingLibrary, ALockNotHadInTimeLeavesTheFileAndKeepsTheChangesForTheNextWrite)
{
    writeFile (file(), libraryFile ({ 1 }));
    Instance instance (host.processor());
    instance.add (2);

    // Another writer of the file holds its lock until told.
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    // This thread keeps the file lock for as long as its callback runs. The mutex m only guards
    // the two flags and is let go while the callback waits.
    std::thread other ([&] {
        SettingsFiles::underFileLock (file(), 10000, [&] {
            std::unique_lock<std::mutex> lock (m);
            held = true;
            cv.notify_all();
            // The time limit keeps a failed test from hanging, and the condition covers wakeups
            // that come without a release.
            cv.wait_for (lock, std::chrono::seconds (20), [&] { return release; });
            return true;
        });
    });
    {
        std::unique_lock<std::mutex> lock (m);
        // An EXPECT, because leaving the test here would destroy a thread that is not joined,
        // which ends the whole process. The condition also covers a notification sent before this
        // wait began.
        EXPECT_TRUE (cv.wait_for (lock, std::chrono::seconds (20), [&] { return held; }));
    }

    // With no time to wait, the save gives up at once while the other thread has the lock.
    instance.list().workingLockTimeoutMs = 0;
    EXPECT_FALSE (instance.page().Save_Library_Default_File());
    EXPECT_EQ (readFile (file()), libraryFile ({ 1 }));
    EXPECT_TRUE (instance.list().workingChanged);

    {
        const std::lock_guard<std::mutex> lock (m);
        release = true;
    }
    cv.notify_all();
    // Joined before closing: the timeout is still 0, so the lock must already be free when the
    // instance writes.
    other.join();

    instance.close();
    // The program added before the failed save arrives with this write, so nothing had to be
    // entered again.
    EXPECT_EQ (readFile (file()), libraryFile ({ 1, 2 }));
}

//==============================================================================
TEST_F (WorkingLibrary, AFileThatHoldsNoLibraryIsMovedAsideBeforeTheFirstWriteAndOtherwiseLeft)
{
    struct Row
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        // Marks the row whose file has no read permission, so that the test can lift and restore
        // it around its own reads.
        bool unreadable = false;
    };
    const Row rows[] = {
        { "short", [] (const juce::File& f) { writeFile (f, Bytes (libraryFile ({ 1 }).begin(), 100)); } },
        { "one byte", [] (const juce::File& f) { writeFile (f, { 'Z' }); } },
        { "header missing", [] (const juce::File& f) { writeFile (f, concat ({ filled (13, 'x'), image (1), filled (13, 'y') })); } },
        { "above the whole-file limit", [] (const juce::File& f) {
             writeFile (f, libraryFile ({ 1 }));
             // Extending with truncate adds zero bytes, which takes the file one byte past the
             // limit without writing them out.
             ASSERT_EQ (::truncate (f.getFullPathName().toRawUTF8(), SettingsFiles::maxWholeFileBytes + 1), 0);
         } },
        { "unreadable", [] (const juce::File& f) {
             // The content is a whole library; only the permission stands in the way, and that
             // alone must make the file count as refused.
             writeFile (f, libraryFile ({ 1 }));
             ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0), 0);
         },
          true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        file().deleteFile();
        // The row before left a copy under this name, which would spoil the check that none
        // exists.
        refusedCopy().deleteFile();
        row.make (file());
        const std::string name = file().getFullPathName().toStdString();
        const char* path = name.c_str();
        if (row.unreadable && ::access (path, R_OK) == 0)
        {
            // Running as root, the file reads all the same.
            ::chmod (path, 0644);
            continue;
        }

        // Reads the bytes to compare with later. The unreadable file is opened up for that and
        // closed again, so that the instances still meet it unreadable.
        const auto original = [&] {
            ::chmod (path, 0644);
            const auto bytes = readFile (file());
            if (row.unreadable)
                ::chmod (path, 0);
            return bytes;
        }();

        // Read and closed without a change, it stays as it is.
        Instance idle (host.processor());
        idle.close();
        EXPECT_FALSE (refusedCopy().exists());
        ::chmod (path, 0644);
        EXPECT_EQ (readFile (file()), original);
        if (row.unreadable)
            ::chmod (path, 0);

        // A change moves it aside whole before the new library is written.
        Instance changing (host.processor());
        changing.add (4);
        changing.close();
        ::chmod (refusedCopy().getFullPathName().toRawUTF8(), 0644);
        // The moved file keeps its permissions, so the copy had to be made readable before this
        // comparison.
        EXPECT_EQ (readFile (refusedCopy()), original);
        // Only "Seed 4" is there: nothing was taken over from the refused file, not even from the
        // unreadable one with its whole library.
        EXPECT_EQ (readFile (file()), libraryFile ({ 4 }));
    }

    // When it cannot be moved aside, nothing is written and the change is kept.
    refusedCopy().deleteFile();
    // A folder with something in it now has the name of the copy, so the file cannot be moved
    // there.
    refusedCopy().getChildFile ("in the way").create();
    writeFile (file(), { 'Z' });
    Instance blocked (host.processor());
    blocked.add (5);
    EXPECT_FALSE (blocked.page().Save_Library_Default_File());
    EXPECT_TRUE (blocked.list().workingChanged);
    EXPECT_EQ (readFile (file()), Bytes { 'Z' });
    // Closed while the folder is still in the way, so a write on closing is blocked as well.
    blocked.close();
    refusedCopy().deleteRecursively();
}

//==============================================================================
namespace
{
    // The save loop's adding child: told to go through its standard input,
    // it adds its programs one by one and ends.
    class AddingInstance
    {
    public:
        // Starts the child with its standard input and output on two pipes. If a step fails, pid
        // stays or becomes -1 and ready() answers false, so the test stops there.
        AddingInstance (const juce::String& home, juce::uint32 firstRound, int count)
        {
            int in[2], out[2];
            if (::pipe (in) != 0 || ::pipe (out) != 0)
                return;

            // In the child the pipe ends are first copied to descriptors 0 and 1, and only then
            // are the originals closed; the other order would leave nothing to copy.
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, in[0], 0);
            posix_spawn_file_actions_adddup2 (&actions, out[1], 1);
            for (int fd : { in[0], in[1], out[0], out[1] })
                posix_spawn_file_actions_addclose (&actions, fd);

            // Named strings, because argv points into them until posix_spawn has returned.
            const std::string program = TESSALINE_SAVE_LOOP, h = home.toStdString(), round = std::to_string (firstRound),
                              n = std::to_string (count);
            char* argv[] = { const_cast<char*> (program.c_str()), const_cast<char*> (h.c_str()),
                             const_cast<char*> (round.c_str()), const_cast<char*> ("adds"), const_cast<char*> (n.c_str()),
                             nullptr };
            if (posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
            ::close (in[0]);
            ::close (out[1]);
            // The parent has closed its copies of the child's ends. With out[1] still open here
            // the output would never reach its end, and the next child would inherit it as well.
            toChild = in[1];
            fromChild = out[0];
        }

        ~AddingInstance()
        {
            // Still positive only if ended() has not collected the child. It is then killed and
            // waited for, so a failed test leaves no process behind.
            if (pid > 0)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
            for (int fd : { toChild, fromChild })
                if (fd >= 0)
                    ::close (fd);
        }

        // The child has read the file and waits.
        bool ready() { return pid > 0 && readByte() == 'R'; }
        // One byte is enough to release the child, so two children can be started almost at once.
        bool go() { return ::write (toChild, "G", 1) == 1; }

        // The child's exit status once its output ends, within a bound; -1
        // when it does not end in time.
        int ended()
        {
            // A further byte or a minute of silence both give -1. The pid is kept then, and the
            // destructor ends the child.
            if (readByte() != -1)
                return -1;

            int status = 0;
            ::waitpid (pid, &status, 0);
            // The child has been collected and its number may be given to another process, so the
            // destructor must not signal it.
            pid = -1;
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }

    private:
        // The next byte, -1 at the end of the output, -2 on silence.
        int readByte()
        {
            // A closed output also wakes poll; the read then returns 0 bytes, which becomes -1. A
            // timeout or an error of poll itself gives -2.
            pollfd p { fromChild, POLLIN, 0 };
            char c = 0;
            if (::poll (&p, 1, 60000) != 1)
                return -2;
            // The cast through unsigned char keeps a byte of 255 apart from the -1 that marks the
            // end.
            return ::read (fromChild, &c, 1) == 1 ? (int) (unsigned char) c : -1;
        }

        pid_t pid = -1;
        // Descriptors of -1 are skipped by the destructor, which covers a constructor that
        // returned early.
        int toChild = -1, fromChild = -1;
    };
}

TEST_F (WorkingLibrary, TwoProcessesWritingAtOnceLoseNoChangeAndNeverTearTheFile)
{
    writeFile (file(), libraryFile ({ 1 }));
    const auto home = juce::File ("~").getFullPathName();
    constexpr int each = 60;

    // The number ranges 1000 to 1059 and 2000 to 2059 do not overlap, so every added program has a
    // name of its own and a lost one can be told.
    AddingInstance a (home, 1000, each), b (home, 2000, each);
    // Both children must have read the file before either is let go; otherwise the second could
    // start from the first one's finished work and the writes would not collide.
    ASSERT_TRUE (a.ready());
    ASSERT_TRUE (b.ready());
    ASSERT_TRUE (a.go() && b.go());
    EXPECT_EQ (a.ended(), 0);
    EXPECT_EQ (b.ended(), 0);

    const auto bytes = readFile (file());
    // 13 bytes before and 13 after the records make 26, and 121 records of 2048 bytes make 247808,
    // so 247834 in all. The assert also guards the slices taken below.
    ASSERT_EQ (bytes.size(), 26 + (1 + 2 * each) * 2048);
    // An empty library consists of just these two ends, which makes it the pattern for both.
    EXPECT_EQ (Bytes (bytes.begin(), 13), Bytes (libraryFile ({}).begin(), 13));
    EXPECT_EQ (Bytes (bytes.end() - 13, 13), Bytes (libraryFile ({}).end() - 13, 13));

    Names expected { "Seed 1" };
    for (int k = 0; k < each; ++k)
        for (int first : { 1000, 2000 })
            expected.push_back ("Add " + juce::String (first + k));
    // Sorted, because the order in which the two processes get the lock differs from run to run.
    EXPECT_EQ (sorted (namesInFile()), sorted (expected));
}
