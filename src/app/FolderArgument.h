// The Windows program's command line. Explorer passes a folder dropped on the
// program (or on a shortcut to it, or sent to it with "Send to") as its one
// argument, and a shortcut's target can carry --utf8. The program works in
// that folder as if started there; an argument that is no folder it can
// enter is told in the error box, and no window opens. Also the error boxes'
// texts both window programs show for a folder: one that cannot be entered
// (here, and a folder chosen in the Linux folder chooser) and one whose files
// cannot be listed.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/forms/DisplayBackend.h"

struct FolderArguments {
  bool utf8 = false;  // --utf8: every output saved as UTF-8 where it can be
};

// Reads `arguments` (after the program's name; names as the file system
// spells them) by the rules all three programs share (ArgumentReader.h; this
// one takes --utf8 alone) and enters the folder among them. Returns nothing
// to go on, or the error box's text (UTF-8, the name as the file system spells it): for
// an unknown option, more than one folder, or a folder that cannot be
// entered.
std::optional<std::string> ReadFolderArguments(std::span<const std::string> arguments,
                                               FolderArguments& read);

// The box's text for a folder that cannot be entered, for `reason` (the
// system's): "\"NAME\" is not a folder that can be opened (REASON)."
std::string FolderNotOpened(std::string_view folder, std::string_view reason);

// The error box for such a problem, under the application's title.
ErrorBox FolderErrorBox(std::string_view title, const std::string& text);

// The box's text for a folder whose record files cannot be listed (the
// window then stands as when there is nothing to convert): "The folder
// \"NAME\" cannot be read (REASON): no record file in it can be counted."
std::string FolderNotRead(std::string_view folder, std::string_view reason);
