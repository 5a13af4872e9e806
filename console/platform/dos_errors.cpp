// The C library's error numbers as the DOS numbers the programs know, on
// every host: POSIX calls report errno, and the Win32 backend reports errno
// too where it goes through the C runtime.
#include <cerrno>

#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"

int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
#ifdef ELOOP
    case ELOOP:
#endif
      return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case EBADF:
      return DosError::kInvalidHandle;
    case EXDEV:
      return DosError::kNotSameDevice;
    case EIO:
      return DosError::kDiskReadError;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return DosError::kDiskWriteError;
    // EACCES, EPERM, EROFS, EISDIR, EEXIST, ENOTEMPTY, EBUSY and whatever
    // else refuses an operation: DOS had one answer for all of them.
    default:
      return DosError::kAccessDenied;
  }
}
