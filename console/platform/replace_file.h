// Files of this program's own that are written whole (TARNBEK.DAT rebuilt
// from MBASES.DAT, TWITS.DAT made with defaults, the copy MBASES.DA1): the
// bytes go to a temporary file in the same directory, are flushed to the
// disk, and only then take the file's name. A /D on another node that opens
// the file meanwhile finds the old file or the new one, never half of one,
// and a run killed on the way leaves the old file as it was.
//
// The directory is walked as every open walks it (dos_directory.h), and the
// temporary file, the look at the old file and the rename all happen in the
// one directory held. POSIX: rename(2) over the old name (renameat2 with
// RENAME_NOREPLACE when the name must be free). Windows: a rename with POSIX
// semantics where the system has it, else MoveFileExW once no other program
// holds the old file. In what-if mode the new content stays in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class Placing : uint8_t {
  Replace,       // the new file takes the place of the old one, or of none
  OnlyIfAbsent,  // the name must be free; a file that took it meanwhile stays
};

// DOS "file exists": OnlyIfAbsent found the name taken, nothing was written.
inline constexpr int kNameTaken = 80;

// Writes `bytes` as the whole content of the file the DOS path names. 0, or
// the DOS error: 3 when the directory is missing, 5 when an existing file may
// not be written (its permissions, a read-only attribute, another program
// holding it) or is not an ordinary file (a link included), 101 when the
// disk is full, kNameTaken. On any failure the old file is untouched and no
// temporary file is left. An existing file's permissions (and its owner,
// for root) carry over to the new one.
int WriteWholeFile(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how);
