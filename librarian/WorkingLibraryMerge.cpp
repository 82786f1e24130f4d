#include "WorkingLibraryMerge.h"

#include <cstring>
#include <map>
#include <vector>

namespace
{
    constexpr size_t recordBytes = (size_t) Lib_Prog_Obj::recordBytes;

    // The bytes a rename or a new category changes: the category byte and
    // the shown name after it.
    constexpr size_t editedFirst = (size_t) ProgramImage::categoryByte;
    constexpr size_t editedEnd = (size_t) (ProgramImage::nameByte + ProgramImage::nameLength);

    struct RecordLess
    {
        bool operator() (const juce::uint8* a, const juce::uint8* b) const noexcept
        {
            return std::memcmp (a, b, recordBytes) < 0;
        }
    };

    // How many times a record is in each of the three libraries, and how
    // many of it the merge still gives.
    struct Counts
    {
        int read = 0, mine = 0, now = 0;
        int dropped = 0, emitted = 0;

        int deletedHere() const noexcept { return juce::jmax (0, read - mine); }
        int addedHere() const noexcept { return juce::jmax (0, mine - read); }
        int deletedThere() const noexcept { return juce::jmax (0, read - now); }
        int addedThere() const noexcept { return juce::jmax (0, now - read); }

        int merged() const noexcept { return juce::jmax (0, now - deletedHere()) + addedHere() - dropped; }
    };

    using Table = std::map<const juce::uint8*, Counts, RecordLess>;

    const juce::uint8* recordAt (const Lib_Prog_Obj& store, int i) noexcept
    {
        return static_cast<const juce::uint8*> (store.getBlock().getData()) + (size_t) i * recordBytes;
    }

    template <typename Field>
    void count (Table& table, const Lib_Prog_Obj& store, Field field)
    {
        for (int i = 0; i < store.size(); ++i)
            ++(table[recordAt (store, i)].*field);
    }

    // Two records that differ at most in their category and name: one is
    // the other renamed or moved to another category.
    bool sameProgram (const juce::uint8* a, const juce::uint8* b) noexcept
    {
        return std::memcmp (a, b, editedFirst) == 0
               && std::memcmp (a + editedEnd, b + editedEnd, recordBytes - editedEnd) == 0;
    }

    juce::uint64 programKey (const juce::uint8* r) noexcept
    {
        juce::uint64 hash = 14695981039346656037ull;
        for (size_t i = 0; i < recordBytes; ++i)
            if (i < editedFirst || i >= editedEnd)
                hash = (hash ^ r[i]) * 1099511628211ull;
        return hash;
    }

    // Another instance's edit of a record that this instance changed too
    // gives way: for each copy of a record that both deleted, one of the
    // records the other added that is that program renamed or re-categorised
    // goes. Of a program kept several times, the two sides' deletions are
    // taken to be of different copies as far as the copies go round, so a
    // copy deleted here and another copy renamed there leave the renamed
    // one; only the deletions beyond that are of one copy on both sides.
    void dropEditsOfRecordsChangedHere (Table& table)
    {
        std::multimap<juce::uint64, Table::value_type*> addedThere;
        for (auto& entry : table)
            if (entry.second.addedThere() > 0)
                addedThere.emplace (programKey (entry.first), &entry);

        if (addedThere.empty())
            return;

        for (auto& entry : table)
        {
            const auto& c = entry.second;
            int both = juce::jmax (0, c.deletedHere() + c.deletedThere() - c.read);
            if (both == 0)
                continue;

            const auto range = addedThere.equal_range (programKey (entry.first));
            for (auto it = range.first; it != range.second && both > 0; ++it)
            {
                auto& [record, counts] = *it->second;
                if (! sameProgram (record, entry.first))
                    continue;

                const int take = juce::jmin (both, counts.addedThere() - counts.dropped);
                counts.dropped += take;
                both -= take;
            }
        }
    }

    void emit (Table& table, const Lib_Prog_Obj& store, juce::MemoryBlock& out, size_t& used)
    {
        for (int i = 0; i < store.size(); ++i)
        {
            const auto* r = recordAt (store, i);
            auto& counts = table[r];
            if (counts.emitted >= counts.merged())
                continue;

            ++counts.emitted;
            out.copyFrom (r, used, recordBytes);
            used += recordBytes;
        }
    }
}

bool WorkingLibraryMerge::differ (const Lib_Prog_Obj& a, const Lib_Prog_Obj& b)
{
    if (a.size() != b.size())
        return true;

    Table table;
    count (table, a, &Counts::read);
    count (table, b, &Counts::mine);
    for (const auto& entry : table)
        if (entry.second.read != entry.second.mine)
            return true;
    return false;
}

juce::MemoryBlock WorkingLibraryMerge::merge (const Lib_Prog_Obj& read, const Lib_Prog_Obj& mine, const Lib_Prog_Obj& now)
{
    Table table;
    count (table, read, &Counts::read);
    count (table, mine, &Counts::mine);
    count (table, now, &Counts::now);

    dropEditsOfRecordsChangedHere (table);

    // Every record is at most as often in the result as in mine and now
    // together, so both walks fill exactly what the counts give.
    size_t total = 0;
    for (const auto& entry : table)
        total += (size_t) entry.second.merged();

    juce::MemoryBlock out (total * recordBytes, false);
    size_t used = 0;
    emit (table, mine, out, used);
    emit (table, now, out, used);
    jassert (used == out.getSize());
    return out;
}
