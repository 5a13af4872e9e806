// Removing a deleted area's files from the disk when the sysop asked for
// "all files and directories": its message base files in the message-base
// directory, every ordinary file in its own directory, then the directory.
// The BBS (bbsdata/bbs.h) decides what may go and does the erasing; this is
// the editor's side of it, which tells the sysop what was kept.
#pragma once

#include <string_view>

class Bbs;

// MsgPath + fileName + ".HDR", ".DAT", ".SCN", each erased and logged;
// returns whether a notice covered the screen.
bool RemoveMessageBaseFiles(const Bbs& bbs, std::string_view fileName);
// The ordinary files of the area's directory, then the directory itself,
// each logged "Removed "; a kept directory is logged and shown instead.
// Returns whether a notice covered the screen.
bool SweepAreaDirectory(const Bbs& bbs, std::string_view path);
