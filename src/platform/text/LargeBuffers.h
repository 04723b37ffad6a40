// Storage for texts that may run to hundreds of megabytes: a record as read,
// its normalised copy, the converted record written over it. Such storage is
// fresh memory, and on a virtual machine each fresh page costs a fault of
// several microseconds; where the system has transparent huge pages, the
// storage asks for them, so that a large text faults in 2 MiB at a time
// instead of 4 KiB.
#pragma once

#include <cstddef>
#include <string>

// An empty text with room for a record of `bytes` bytes and for a conversion
// written over it (an eighth more), none of it touched yet. A large one's room
// is rounded up to whole 2 MiB blocks, and those the record fills are asked
// for as huge pages; the rest, touched only in part if at all, keeps small
// pages, so that a record costs no more memory than its own bytes, give or
// take a page. The record's pages are made resident at once, which costs far
// less than their faults one at a time.
std::string NewRecordText(std::size_t bytes);

// Makes the whole pages inside the `bytes` bytes at `data` resident at once,
// in one request, before they are first written: far cheaper than taking
// their faults one by one. Where the system cannot, the faults come as before.
void MakeResident(void* data, std::size_t bytes);
