// The temporary files a save writes on Linux before the output takes its
// name: unnamed files where the system has them, otherwise a file named
// "." and the target's name and a suffix of six characters, so that no search
// for records finds it.
#pragma once

#include <string>

// The temporary name for a save to `name`, its suffix still to fill. It
// repeats as much of the name as leaves room for the "." and the suffix
// within a name's 255 bytes, cut before a UTF-8 continuation byte so that a
// UTF-8 name gives a UTF-8 name.
std::string TemporaryPattern(const std::string& name);

// Replaces the pattern's X's with letters and digits that differ from call to
// call and from process to process: a counter, spread over the alphabet,
// from a start taken once per process. A name that is taken all the same is
// passed over by the caller.
void FillSuffix(std::string& name);

// A file in `folder` that has no name at all (O_TMPFILE): a program killed
// while writing it leaves nothing behind. -1 where the kernel or the file
// system has no such files, where /proc is not mounted, or where unnamed
// files are not allowed (AllowUnnamedTemporaryFiles).
int OpenUnnamedFile(int folder);

// A new file with a fresh temporary name for a save to `name` in `folder`,
// with the permissions an ordinary create gives (0666 less the umask, or the
// folder's default access list), and that name; -1 when none can be made.
// Nothing changes the permissions afterwards, so a file system that refuses
// to change them (FAT, shares mounted without permissions) saves as any other.
int CreateTemporaryFile(int folder, const std::string& name, std::string& temporary);
