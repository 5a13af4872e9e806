/*
 * Passes one-byte locks on an open DosFile to the host layer; the caller keeps the raw handle,
 * which is all that unlocking needs.
 */
#include "console/platform/record_lock.h"

#include "console/platform/dos_files.h"
#include "console/platform/host_files.h"

int LockFileByte(const DosFile& file, uint64_t offset, bool exclusive, bool wait, int* handle,
                 bool* busy, std::string* why) {
  *handle = file.fd_.Get();
  return HostLockByte(*handle, offset, exclusive, wait, busy, why);
}

void UnlockFileByte(int handle, uint64_t offset) {
  HostUnlockByte(handle, offset);
}
