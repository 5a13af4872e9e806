// The drive table: which host directory stands for each DOS drive letter.
// TARNBEK_DRIVE_x maps a letter. Without it, one drive only may be found
// without being told: the BBS main directory's, the drive RENEGADE.DAT's
// DataPath names (SetMainDrive). Any other letter is not mapped: nothing on
// it is read, written or erased. On Windows a letter with no variable is the
// system's own drive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Sets the drive table from TARNBEK_DRIVE_A .. TARNBEK_DRIVE_Z and forgets
// the main drive. Called at start-up and by tests after they change the
// environment or the current directory.
void ResetDriveMap();
// The BBS main directory's drive, once RENEGADE.DAT is read: DataPath's
// letter (0 when it names none: the current drive) and its first
// directory. Unmapped, its root is the nearest directory at or above the
// current one that holds that directory, fixed for the rest of the run.
void SetMainDrive(char letter, std::string_view firstComponent);

// The host directory that stands for the letter (A..Z); nothing when the
// letter is not mapped.
std::optional<std::string> DriveRoot(char letter);
// The current drive, the one whose root holds the current directory: its
// root, and its letter in *letter (0 when it has none); nothing when no
// known root holds the current directory.
std::optional<std::string> CurrentDriveRoot(char* letter);
// The mapping of the letter as a sysop reads it: "C: = /srv/bbs
// (TARNBEK_DRIVE_C)", "... (inferred, ...)", or how to map it.
std::string DriveMappingText(char letter);
