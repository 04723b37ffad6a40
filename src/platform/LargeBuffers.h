// Storage for texts that may run to hundreds of megabytes: a record as read,
// its normalised copy, the converted output. Such storage is fresh memory,
// and on a virtual machine each fresh page costs a fault of several
// microseconds; where the system has transparent huge pages, the storage asks
// for them, so that a large text faults in 2 MiB at a time instead of 4 KiB.
#pragma once

#include <cstddef>
#include <string>

// An empty text with room for `capacity` bytes, none of them touched yet.
std::string NewLargeText(std::size_t capacity);

// Asks for huge pages for the whole 2 MiB blocks inside the `bytes` bytes at
// `data`, before any of them is touched; does nothing where the system has no
// such thing or the storage is small.
void AdviseLargeStorage(char* data, std::size_t bytes);
