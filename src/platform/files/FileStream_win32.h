// The names of a save's temporary files on Windows (FileStream_win32.cpp).
// A save of "a.sgf" writes to "~TTTTTTTT.PPPPPPPPCCCC.tmp" beside it: the tag
// of the target's name, then the process and a counter, in lower-case hex.
// A program that is killed while it saves leaves such a file behind; the next
// save of the same name removes it.
#pragma once

#include <string>
#include <string_view>

// The temporary name for a save to `target_name` (a name without its folder)
// by process `process`, the `counter`th try: only the low 16 bits count.
std::wstring TemporaryFileName(std::wstring_view target_name, unsigned long process,
                               unsigned long counter);

// Whether `name` is exactly a temporary name for a save to `target_name`, as
// TemporaryFileName makes one for some process and counter.
bool IsTemporaryFileName(std::wstring_view name, std::wstring_view target_name);
