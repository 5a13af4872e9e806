// Every message about a file that could not be used says the same three
// things, in one line for standard error, the log and the report: the file,
// why (not found, permission denied with whose the file is, read-only, held
// by another program, not an ordinary file, no file name given) and the host
// path tried with the drive mapping in force.
#pragma once

#include <string>
#include <string_view>

#include "console/model/file_use.h"
#include "console/model/opened.h"

// "not found: tried /srv/bbs/RG/DATA/USERS.DAT; C: = /srv/bbs (TARNBEK_DRIVE_C)".
// `dosError` is what the failed operation gave (0 when not known).
std::string FileTroubleText(std::string_view dosPath, int dosError = 0,
                            FileUse use = FileUse::Read);
// "USERS.DAT: not found: tried ...", the name as the sysop knows the file.
std::string FileMessage(std::string_view name, std::string_view dosPath, int dosError = 0,
                        FileUse use = FileUse::Read);
// The same after a failed open that says why itself (Opened::Fault): a
// refusal of the file layer's own (a link, a FIFO, a device name, a drive
// not mapped ...) is named as the open found it, anything else as a look
// at the file tells it.
std::string FileMessage(std::string_view name, std::string_view dosPath, int dosError,
                        FileFault fault, FileUse use);
