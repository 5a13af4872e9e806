// A small BBS built in code inside a temporary directory mapped as drive C:
// RENEGADE.DAT in the main directory C:\BBS with DOS paths to its data,
// message and netmail directories, STRING.DAT and SCHEME.DAT. The main
// directory is the current directory while the object lives. Host names are
// in mixed case on purpose: the program must find them whatever their case.
#pragma once

#include <array>
#include <string>

#include "bbsdata/system_config.h"
#include "support/temp_dir.h"

class TempBbs {
 public:
  TempBbs();

  TempDir& Dir() { return dir_; }
  // Host path of a file in the main directory, the data, message or netmail
  // directory (relative names as on the host: "Data/MBASES.DAT").
  std::string HostPath(std::string_view rel) const { return dir_ / ("Bbs/" + std::string(rel)); }
  void WriteFile(std::string_view rel, std::string_view bytes) const {
    dir_.WriteFile("Bbs/" + std::string(rel), bytes);
  }
  std::string ReadFile(std::string_view rel) const {
    return dir_.ReadFile("Bbs/" + std::string(rel));
  }
  bool Exists(std::string_view rel) const;

  // The configuration as written; change it and call WriteConfig again.
  SystemConfig Config;
  void WriteConfig() const;
  // The activity log: sets TWITS.DAT's log file name and all five gates on.
  void EnableLog(std::string_view fileName = "TARNBEK.LOG") const;
  std::string Log() const { return ReadFile(logName_); }

  static constexpr std::string_view kDataPath = "C:\\BBS\\DATA\\";
  static constexpr std::string_view kMsgPath = "C:\\BBS\\MSGS\\";
  static constexpr std::string_view kNetmailPath = "C:\\BBS\\NETMAIL\\";

 private:
  TempDir dir_;
  mutable std::string logName_ = "TARNBEK.LOG";
};
