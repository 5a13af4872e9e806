// Removing a deleted area's files from the disk when the sysop asked for
// "all files and directories": its message base files in the message-base
// directory, every ordinary file in its own directory, then the directory.
//
// An area's Path is the sysop's text, and a damaged or careless one can
// name a directory that holds far more than the area's messages: an empty
// path edited to "\" is the drive root. So a directory is never swept when
// it is a drive root, the BBS main directory, or the data, message-base or
// netmail directory (compared as resolved host paths), nor when it is a
// symbolic link; entries that are symbolic links are passed over, so the
// sweep never reaches outside the directory.
#pragma once

#include <string>
#include <string_view>

#include "bbsdata/bbs_context.h"

struct SweepCheck {
  bool Sweep = false;  // the directory exists and may be swept
  std::string Reason;  // why a directory that exists is kept; empty otherwise
};
SweepCheck CheckAreaDirectory(const BbsContext& context, std::string_view path);

// A file name that stays inside the message-base directory: no drive, no
// directory part.
bool IsPlainFileName(std::string_view fileName);

// MsgPath + fileName + ".HDR", ".DAT", ".SCN": each that opens for reading
// and writing is erased and logged "Removed ". Returns whether a notice
// covered the screen.
bool RemoveMessageBaseFiles(const BbsContext& context, std::string_view fileName);
// The ordinary files of the area's directory, then the directory itself,
// each logged "Removed "; a kept directory is logged and shown instead.
// Returns whether a notice covered the screen.
bool SweepAreaDirectory(const BbsContext& context, std::string_view path);
