// The file layer's half of a record lock (console/record_lock.h): one byte
// of an open file, far beyond its end, locked for this run. POSIX: an fcntl
// record lock (an open-file-description lock where the host has one, so that
// no other descriptor of the same file drops it); Windows: LockFileEx.
#pragma once

#include <cstdint>
#include <string>

class DosFile;

// Locks the byte at `offset` of the open file, shared or exclusive, waiting
// while another run holds it when `wait`: 0 when locked, with the handle to
// unlock it by in *handle; otherwise the DOS error number with the host's
// words for it in *why, or with *busy set when another holder kept the byte
// and `wait` was false.
int LockFileByte(const DosFile& file, uint64_t offset, bool exclusive, bool wait, int* handle,
                 bool* busy, std::string* why);
void UnlockFileByte(int handle, uint64_t offset);
