// A what-if run changes no file: every write, create, truncate, erase,
// rename and directory change of the programs goes through the file layer,
// and in what-if mode that layer opens every file read-only and keeps the
// changes in memory instead (what_if_files.h). Later reads in the same run
// see them (a log line appended, a header rewritten, TWITS.DAT created with
// defaults), so each job reports the figures a real run would, while the
// disk keeps every byte and every modification time.
#pragma once

// Turns what-if mode on for the rest of the run; nothing already written
// is undone.
void StartWhatIf();
bool WhatIfRun();
// For tests: back to real mode, forgetting the changes kept in memory.
void StopWhatIf();
