// The command line of a batch run: every parameter is a switch, matched by
// its fixed table of rules; the jobs then run in a fixed order whatever the
// order on the command line.
#pragma once

#include <string>
#include <vector>

#include "posting/auto_post.h"

struct CommandLine {
  bool TwitFilter = false;       // /P
  bool Netmail = false;          // /N
  bool ScanFileRemoval = false;  // /R
  bool Delete = false;           // /D
  bool WhatIf = false;           // /W: report what the jobs would change, change nothing
  bool Undo = false;             // /U, /U:N: take back the last run(s) of /D and /E:
  std::string UndoRuns;          // the text after "/U:"; "1" for /U alone
  bool PrivateMail = false;      // /E:
  std::string PrivateMailDays;
  bool Bulletin = false;  // /B=
  std::string BulletinFile;
  bool Post = false;  // /A=
  bool EmailGiven = false, NetmailGiven = false, PublicGiven = false;
  AutoPostRequest PostRequest;
};

enum class CommandLineAction { Menu, Help, InvalidParameter, Jobs };

struct ParsedCommandLine {
  CommandLineAction Action = CommandLineAction::Menu;
  CommandLine Switches;
  std::string InvalidParameter;  // upper-cased, for the error screen
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& parameters);

// Whether the parameters ask for a what-if run (/W, in any case). Looked
// at before start-up, which would otherwise write the log and TWITS.DAT.
bool AsksForWhatIf(const std::vector<std::string>& parameters);

// The auto-post request lacks a type, a to name, from name or subject, or
// (for netmail) an address.
bool AutoPostIncomplete(const CommandLine& switches);
// What AutoPostIncomplete found missing, for the sysop ("no to name (-T=)");
// empty when the request is complete.
std::string MissingPostSwitch(const CommandLine& switches);

// "--version" anywhere on the command line: the program only says its
// version, before it reads any file of the BBS.
bool AsksForVersion(const std::vector<std::string>& parameters);
