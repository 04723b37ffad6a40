// A file's identity from what the system says of it, on Linux.
#pragma once

#include <sys/stat.h>

#include "platform/files/FileIdentity.h"

// The identity of the file that `info` describes: its device and inode.
FileIdentity IdentityOf(const struct stat& info);
