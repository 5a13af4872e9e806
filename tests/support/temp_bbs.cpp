/*
 * Builds a small BBS in a temporary directory that stands for drive C, with the configuration,
 * string and scheme files a run needs at start-up. The configuration is filled in memory first and
 * then written, so a later change to Config reaches the disk only through another WriteConfig.
 */
#include "support/temp_bbs.h"

#include <sys/stat.h>

#include "bbsdata/le_bytes.h"
#include "bbsdata/settings_record.h"
#include "console/platform/dos_files.h"

TempBbs::TempBbs() {
  dir_.MakeDirs("Bbs/Data");
  dir_.MakeDirs("Bbs/Msgs");
  dir_.MakeDirs("Bbs/NetMail");
  dir_.MapDrive('C', dir_.Path());
  PutPString(Config.Raw, SystemConfigLayout::DataPath, 79, kDataPath);
  PutPString(Config.Raw, SystemConfigLayout::MsgPath, 79, kMsgPath);
  PutPString(Config.Raw, SystemConfigLayout::NetmailPath, 79, kNetmailPath);
  PutPString(Config.Raw, SystemConfigLayout::DefaultOrigin, 50, "The Quiet Harbour BBS");
  PutWord(Config.Raw, SystemConfigLayout::ConfigFlags, 0x1234);
  for (int i = 0; i < 10; ++i) {
    // Each entry is four words, 8 bytes: entry 3 starts 24 bytes into the table and holds 1, 103,
    // 203 and 3.
    size_t at = SystemConfigLayout::AddressTable + 8 * size_t(i);
    PutWord(Config.Raw, at, 1);
    PutWord(Config.Raw, at + 2, uint16_t(100 + i));
    PutWord(Config.Raw, at + 4, uint16_t(200 + i));
    PutWord(Config.Raw, at + 6, uint16_t(i));
  }
  WriteConfig();
  dir_.WriteFile("Bbs/Data/String.Dat", std::string(4166, 'S'));
  std::string scheme(231, '\0');
  // Bytes 31 to 40 get the distinct values 1 to 10, so a mixed-up index shows.
  for (int n = 0; n < 10; ++n) scheme[31 + size_t(n)] = char(0x01 + n);
  dir_.WriteFile("Bbs/Data/Scheme.Dat", scheme);
  // Entering comes last; from here on plain names such as TWITS.DAT are looked up in the BBS's
  // main directory.
  dir_.Enter("Bbs");
}

void TempBbs::WriteConfig() const {
  dir_.WriteFile("Bbs/Renegade.Dat",
                 std::string(reinterpret_cast<const char*>(Config.Raw.data()), Config.Raw.size()));
}

bool TempBbs::Exists(std::string_view rel) const {
  struct stat st;
  return stat(HostPath(rel).c_str(), &st) == 0;
}

void TempBbs::EnableLog(std::string_view fileName) const {
  logName_ = std::string(fileName);
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  settings.Record().SetLogFileName(fileName);
  // A file name alone is not enough for these tests: all five toggles are set so that each kind of
  // entry is logged.
  for (int i = 0; i < 5; ++i) settings.Record().SetLogToggle(i, 1);
  settings.Save();
  settings.Close();
}
