// Message areas in step in MBASES.DAT and TARNBEK.DAT, message bases, users
// and *.MSG files for a TempBbs, built through the record encoders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_header.h"
#include "bbsdata/user_record.h"
#include "console/platform/clock.h"
#include "support/temp_bbs.h"

struct TestArea {
  std::string Description;
  std::string FileName;
  std::string Path;  // DOS path of the *.MSG directory, e.g. "C:\\BBS\\ECHO1\\"
  int16_t BaseType = 0;
  int16_t DaysToDelete = 0;
  uint8_t ScanForTwits = 1;
};
// A local area with its days limit; an echomail area with its directory.
TestArea LocalArea(std::string_view description, std::string_view fileName, int16_t days = 0);
TestArea EchoArea(std::string_view description, std::string_view fileName, std::string_view path,
                  uint8_t scanForTwits = 1);

AreaRecord MakeAreaRecord(const TestArea& area);
CompanionRecord MakeCompanionRecord(const TestArea& area);

// MBASES.DAT alone, TARNBEK.DAT alone, or both from the same list.
void WriteTestAreaFile(const TempBbs& bbs, const std::vector<TestArea>& areas);
void WriteTestCompanionFile(const TempBbs& bbs, const std::vector<TestArea>& areas);
void WriteTestAreas(const TempBbs& bbs, const std::vector<TestArea>& areas);

// The DateStamp of a message written `days` calendar days before the given
// moment (09:00 that day); with 0, the same day.
uint32_t StampDaysBefore(const DosDateTime& now, int days);

// A header whose bytes are patterned (so that untouched bytes can be
// checked) with the given fields set.
MessageHeader MakeHeader(uint32_t dateStamp, uint8_t status = 0, uint16_t textLength = 100,
                         uint16_t toUser = 0);
// Msgs/<fileName>.Hdr (host name in mixed case) holding the headers.
void WriteHeaderFile(const TempBbs& bbs, std::string_view fileName,
                     const std::vector<MessageHeader>& headers);
std::vector<MessageHeader> ReadHeaderFile(const TempBbs& bbs, std::string_view fileName);

// Data/USERS.DAT with one patterned record per entry: the name and MailWaiting.
struct TestUser {
  std::string Name;
  uint8_t MailWaiting = 0;
};
void WriteUserFile(const TempBbs& bbs, const std::vector<TestUser>& users);
UserRecord ReadUser(const TempBbs& bbs, uint32_t record);

// A stored message: the 190-byte header with the two names (NUL-padded
// 36-byte fields; a name of 36 characters has no NUL) and a short text.
std::string MsgFileBytes(std::string_view from, std::string_view to);
// Writes rel below the main directory C:\BBS (e.g. "Echo1/12.MSG").
void WriteMsgFile(const TempBbs& bbs, std::string_view rel, std::string_view from,
                  std::string_view to);

// The lines of the activity log (in the main directory), without their
// line ends; none when there is no log.
std::vector<std::string> LogLines(const TempBbs& bbs, std::string_view fileName = "TARNBEK.LOG");
