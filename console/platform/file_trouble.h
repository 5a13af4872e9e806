// Why a file could not be used, as the host tells it, in the words a sysop
// acts on: not found, permission denied (with whose the file is), read-only,
// held by another program, not an ordinary file, no file name given. The
// open itself has failed already; this looks at the file again only to say
// why, and changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "console/model/file_use.h"

struct FileTrouble {
  // "not found", "read-only", "held by another program", "not an ordinary
  // file (a directory)", "permission denied: it belongs to root (rw-------)
  // and this run is bbs", "no file name given".
  std::string Reason;
  // Where it was looked for: "tried /srv/bbs/RG/DATA/USERS.DAT; C: =
  // /srv/bbs (TARNBEK_DRIVE_C)"; empty when nothing could be tried.
  std::string Tried;
};

// `dosError` is the DOS error the failed operation gave, 0 when not known.
FileTrouble DescribeFileTrouble(std::string_view dosPath, int dosError = 0,
                                FileUse use = FileUse::Read);

// Inside the layer: what each host backend tells of a host path
// (posix/file_state.cpp, win32/file_state.cpp), links followed.
struct HostFileState {
  enum class Kind { Missing, Regular, Directory, Other, DanglingLink };
  Kind What = Kind::Missing;
  std::string KindText;     // for Other: "a FIFO", "a device", "a socket"
  bool MayRead = true;      // this run may read it
  bool MayWrite = true;     // this run may write it (for a directory: make files in it)
  bool ReadOnly = false;    // the read-only attribute (POSIX: its owner may not write it)
  bool ReadOnlyFs = false;  // on a file system mounted read-only
  bool Held = false;        // another program holds it without sharing (Windows)
  std::string Owner;        // whose it is ("root"); empty when the host cannot tell
  std::string Mode;         // its permissions ("rw-r--r--"); empty where there are none
  std::string User;         // who this run is
};
HostFileState StateOfHostFile(const std::string& hostPath);
// The directory a host path is in.
std::string HostParentOf(const std::string& hostPath);
