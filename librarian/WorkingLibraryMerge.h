#pragma once

#include "librarian/Lib_Prog_Obj.h"

#include <juce_core/juce_core.h>

// How the working library "Lib.dat" is shared by every instance of the
// plug-in. An instance keeps the records it read from the file; what it added
// and deleted since is the difference between those and its library, record
// by record (a record is its 2048 bytes, and a program kept twice counts
// twice), so a rename or a new category is a deletion and an addition. Its
// write merges that difference into the file as it stands then, and keeps
// what other instances added or deleted meanwhile.
namespace WorkingLibraryMerge
{
    // True when the two hold different records, or a record a different
    // number of times; the order does not count.
    bool differ (const Lib_Prog_Obj& a, const Lib_Prog_Obj& b);

    // The records of the file once this instance's changes are in it:
    // - what this instance added (in `mine`, not in `read`) is there;
    // - what it deleted (in `read`, not in `mine`) is gone;
    // - what another instance added since (in `now`, not in `read`) stays,
    //   and what another deleted stays deleted, unless this instance added it;
    // - where both instances changed the same record (another renamed it or
    //   gave it a category, and this instance did too or deleted it), this
    //   instance's change stands, as the later one, and the other's edit of
    //   it goes. Of a program kept several times, the two sides' changes
    //   are of different copies as far as the copies go round: one copy
    //   deleted here and another renamed there leave the renamed one.
    // The records come in the order of `mine`, then those of the others'
    // in the order of `now`; when `now` holds what this instance read, the
    // result is `mine` as it is.
    juce::MemoryBlock merge (const Lib_Prog_Obj& read, const Lib_Prog_Obj& mine, const Lib_Prog_Obj& now);
}
