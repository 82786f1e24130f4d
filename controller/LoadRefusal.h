#pragma once

// Why a file the user chose gave nothing. The readers refuse such a file
// quietly and change nothing; the pages that asked for the file tell the user
// which of these it was.
enum class LoadRefusal
{
    none,         // taken, or nothing was read (no file chosen)
    unreadable,   // missing, unreadable or above the whole-file limit
    truncated,    // of the right kind, but cut short (an empty file too)
    foreign       // not a file of this kind: another device's dump, another file, junk
};
