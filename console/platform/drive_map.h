// The drive table: which host directory stands for each DOS drive letter
// (how a root is found: posix/drive_map.cpp). Roots are canonical host directories.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Sets the drive table: TARNBEK_DRIVE_A .. TARNBEK_DRIVE_Z from the
// environment, and forgets drive roots inferred so far. Called at start-up
// and by tests after they change the environment or the current directory.
void ResetDriveMap();

// The rest serves the path resolution of posix/paths.cpp.

// The root of drive letter (A..Z): from TARNBEK_DRIVE_x, or inferred from
// the first component of a rooted path on that drive.
std::optional<std::string> DriveRoot(char letter, std::string_view firstComponent);
// The root of the current drive, inferred from firstComponent when it is
// not known yet; *letter gets its letter or 0.
std::optional<std::string> CurrentDriveRoot(std::string_view firstComponent, char* letter);
// The current drive's root and letter as far as they are known, without
// inferring anything ("/" and 0 when unknown): the floor for "..".
std::string KnownCurrentDriveRoot(char* letter);
// The mapping of drive letter (A..Z) as a sysop reads it:
// "C: = /srv/bbs (TARNBEK_DRIVE_C)", "... (inferred, ...)" or "C: is not mapped".
std::string DriveMappingText(char letter);
// Whether drive letter is known to hold the current directory.
bool DriveHoldsCurrentDirectory(char letter);
