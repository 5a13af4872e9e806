// Inside the POSIX backend: what its files share. Nothing outside
// console/platform/posix/ includes this.
#pragma once

// Gives standard input back the modes the shell had, when the headless
// keyboard took a terminal's keys one at a time. Async-signal-safe; does
// nothing otherwise.
void RestoreKeyboardModes();
