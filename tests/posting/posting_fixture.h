// The BBS the auto-post and bulletin tests run against: a TempBbs with the
// log on, TWITS.DAT loaded as the shell loads it, and the context a job
// gets, on the in-memory screen with the fixed clock (22 Dec 2026 09:03:07).
//
// USERS.DAT: 0 NEWUSER / New User, 1 HARBOUR MASTER / Eliza Quay,
//            2 JOHN DOE / Johnny Doe.
// MBASES.DAT: 0 LOCAL1 (local), 1 ECHO1 (echomail, address 3),
//             2 NOFILES (echomail, no base files); patterned records.
// Bases: EMAIL, LOCAL1 and ECHO1, each with one old message of 10 bytes.
// Address table entry i is 1:(100+i)/(200+i).i; entry 5 is 2:999/10.0.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/bbs.h"
#include "bbsdata/le_bytes.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "support/bbs_job_test.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_areas.h"
#include "support/temp_bbs_bases.h"

class PostingTest : public BbsJobTest {
 protected:
  void SetUp() override {
    size_t entry5 = SystemConfigLayout::AddressTable + size_t{8} * 5;
    PutWord(bbs.Config.Raw, entry5, 2);
    PutWord(bbs.Config.Raw, entry5 + 2, 999);
    PutWord(bbs.Config.Raw, entry5 + 4, 10);
    PutWord(bbs.Config.Raw, entry5 + 6, 0);
    bbs.WriteConfig();
    BbsJobTest::SetUp();
    WriteUsers(
        {{"NEWUSER", "New User"}, {"HARBOUR MASTER", "Eliza Quay"}, {"JOHN DOE", "Johnny Doe"}});
    WriteAreas();
    for (const char* base : {"Email", "Local1", "Echo1"}) {
      WriteHeaderFile(bbs, base, {MakeHeader(StampDaysBefore(TestMoment(), 3))});
      bbs.WriteFile("Msgs/" + std::string(base) + ".Dat", std::string(10, 'x'));
    }
    bbs.WriteFile("News.Txt", "Hello all\r\nSecond line\r\n");
  }
  struct NamedUser {
    std::string Name, RealName;
  };
  void WriteUsers(const std::vector<NamedUser>& users) const {
    std::string bytes;
    for (size_t r = 0; r < users.size(); ++r) {
      UserRecord user;
      for (size_t i = 0; i < UserRecord::Size; ++i) user.Raw[i] = uint8_t(0x41 + (i + r) % 26);
      user.SetName(users[r].Name);
      user.SetRealName(users[r].RealName);
      bytes.append(user.Raw.begin(), user.Raw.end());
    }
    bbs.WriteFile("Data/Users.Dat", bytes);
  }

  static std::vector<AreaRecord> FixtureAreas() {
    std::vector<AreaRecord> areas{PatternedAreaRecord(0, "LOCAL1"), PatternedAreaRecord(1, "ECHO1"),
                                  PatternedAreaRecord(2, "NOFILES")};
    areas[0].SetDescription("|09Local ^1Chat");
    areas[0].SetBaseType(0);
    areas[1].SetDescription("|14Fido Chat");
    areas[1].SetBaseType(1);
    areas[1].SetOriginLine("Quiet Harbour Echo");
    areas[1].SetAddressIndex(3);
    areas[1].SetBaseFlags(0x8123);
    areas[2].SetBaseType(1);
    areas[2].SetAddressIndex(0);
    return areas;
  }
  void WriteAreas(const std::vector<AreaRecord>& areas = FixtureAreas()) const {
    WriteAreaFile(bbs, areas);
  }

  // Every file of the BBS but the log, by host path: what a refused posting
  // must leave exactly as it was.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bbs.HostPath(""))) {
      if (!entry.is_regular_file() || entry.path().filename() == "TARNBEK.LOG") continue;
      const std::string rel = std::filesystem::relative(entry.path(), bbs.HostPath("")).string();
      files[rel] = bbs.ReadFile(rel);
    }
    return files;
  }

  static std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(ScreenText(row));
    return rows;
  }
  static bool OnScreen(std::string_view text) {
    for (const std::string& row : Screen()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string Logged(std::string_view text) const { return "% 09:03:07 " + std::string(text); }
};
