// The stand-in for the PC: the text screen with its cursor and insert state,
// the keyboard, the clock and the speaker, behind one object that the console
// routines talk to. Which backends it holds decides the mode: a terminal
// (interactive), standard output (headless), or memory (tests).
#pragma once

#include <memory>

#include "console/platform/clock.h"
#include "console/platform/display.h"
#include "console/platform/keyboard.h"
#include "console/platform/video.h"

class Platform {
 public:
  Platform(std::unique_ptr<Display> display, std::unique_ptr<Keyboard> keyboard,
           std::unique_ptr<Clock> clock);

  VideoMemory& Video() { return video_; }
  Display& Screen() { return *display_; }
  Keyboard& Keys() { return *keyboard_; }
  Clock& Time() { return *clock_; }
  bool Headless() const { return display_->Headless(); }

  // The BIOS cursor: position (columns and rows from 1) and shape.
  int CursorColumn = 1;
  int CursorRow = 1;
  CursorShape Cursor = CursorShape::Normal;
  bool InsertState = false;  // bit 7 of the BIOS shift-state byte

  // Shows the screen as it is now (at waits, pauses and the end).
  void Flush();
  // Waits so that a person can read the screen; skipped in headless mode.
  void Pause(int milliseconds);
  // Gives the terminal back; safe to call more than once.
  void Close();

 private:
  VideoMemory video_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Clock> clock_;
  bool closed_ = false;
};

// The process's one platform. Start() picks interactive mode when standard
// input and output are terminals (and the terminal can be set up), headless
// mode otherwise, and installs the signal handlers that restore the terminal.
Platform& ThePlatform();
// After AcceptStopRequests (stop_request.h), SIGTERM, SIGHUP, SIGINT and a
// closed standard output end the run at its next safe point instead of at
// once.
void StartPlatform();
// For tests: a platform on the given backends (memory display, scripted keys,
// fixed clock when null).
void StartPlatformForTests(std::unique_ptr<Display> display = nullptr,
                           std::unique_ptr<Keyboard> keyboard = nullptr,
                           std::unique_ptr<Clock> clock = nullptr);
void StopPlatform();
