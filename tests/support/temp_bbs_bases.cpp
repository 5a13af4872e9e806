/*
 * Turns plain test descriptions into the binary files of a scratch BBS, and reads headers, users
 * and log lines back for comparison. Areas, headers and users pass through record types whose
 * setters fill in the fields; the raw bytes are then strung together, so record k stands at k
 * times the record size. No state is kept between calls. A reader needs its file written first,
 * except the log reader, which accepts a missing log.
 */
#include "support/temp_bbs_bases.h"

#include <algorithm>

#include "bbsdata/message_dates.h"

namespace {

template <class Record>
std::string Bytes(const Record& record) {
  return std::string(reinterpret_cast<const char*>(record.Raw.data()), record.Raw.size());
}

template <class Record>
std::string FileOf(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes += Bytes(record);
  return bytes;
}

}  // namespace

TestArea LocalArea(std::string_view description, std::string_view fileName, int16_t days) {
  return {std::string(description), std::string(fileName), "", 0, days, 1};
}

TestArea EchoArea(std::string_view description, std::string_view fileName, std::string_view path,
                  uint8_t scanForTwits) {
  return {std::string(description), std::string(fileName), std::string(path), 1, 0, scanForTwits};
}

AreaRecord MakeAreaRecord(const TestArea& area) {
  AreaRecord record;
  record.SetDescription(area.Description);
  record.SetFileName(area.FileName);
  record.SetPath(area.Path);
  // The base type goes into this record alone; the days limit and the twit flag go into the
  // companion alone.
  record.SetBaseType(area.BaseType);
  return record;
}

CompanionRecord MakeCompanionRecord(const TestArea& area) {
  CompanionRecord record;
  record.SetDescription(area.Description);
  record.SetFileName(area.FileName);
  record.SetPath(area.Path);
  record.SetScanForTwits(area.ScanForTwits);
  record.SetDaysToDelete(area.DaysToDelete);
  return record;
}

void WriteTestAreaFile(const TempBbs& bbs, const std::vector<TestArea>& areas) {
  std::vector<AreaRecord> records;
  records.reserve(areas.size());
  for (const TestArea& area : areas) records.push_back(MakeAreaRecord(area));
  bbs.WriteFile("Data/MBASES.DAT", FileOf(records));
}

void WriteTestCompanionFile(const TempBbs& bbs, const std::vector<TestArea>& areas) {
  std::vector<CompanionRecord> records;
  records.reserve(areas.size());
  for (const TestArea& area : areas) records.push_back(MakeCompanionRecord(area));
  bbs.WriteFile("TARNBEK.DAT", FileOf(records));
}

void WriteTestAreas(const TempBbs& bbs, const std::vector<TestArea>& areas) {
  WriteTestAreaFile(bbs, areas);
  WriteTestCompanionFile(bbs, areas);
}

uint32_t StampDaysBefore(const DosDateTime& now, int days) {
  // Going through a day number lets the subtraction cross months and years: 3 March less 5 days is
  // 26 February in a common year.
  const CalendarDate date = DateOfDayNumber(CalendarDayNumber(DateOf(now)) - days);
  DosDateTime day = now;
  day.Year = date.Year, day.Month = date.Month, day.Day = date.Day;
  day.Hour = 9;
  day.Minute = day.Second = 0;
  return DateStamp(day);
}

MessageHeader MakeHeader(uint32_t dateStamp, uint8_t status, uint16_t textLength, uint16_t toUser) {
  MessageHeader header;
  // The pattern runs from 0xA0 to 0xA6 and repeats. It has to come before the setters, or it would
  // overwrite their fields.
  for (size_t i = 0; i < header.Raw.size(); ++i) header.Raw[i] = uint8_t(0xA0 + i % 7);
  header.SetDateStamp(dateStamp);
  header.SetStatus(status);
  header.SetTextLength(textLength);
  header.To().SetUserNumber(toUser);
  return header;
}

void WriteHeaderFile(const TempBbs& bbs, std::string_view fileName,
                     const std::vector<MessageHeader>& headers) {
  bbs.WriteFile("Msgs/" + std::string(fileName) + ".Hdr", FileOf(headers));
}

std::vector<MessageHeader> ReadHeaderFile(const TempBbs& bbs, std::string_view fileName) {
  const std::string bytes = bbs.ReadFile("Msgs/" + std::string(fileName) + ".Hdr");
  // Whole headers only: the division drops a partial one at the end of the file.
  std::vector<MessageHeader> headers(bytes.size() / MessageHeader::Size);
  for (size_t k = 0; k < headers.size(); ++k) {
    for (size_t i = 0; i < MessageHeader::Size; ++i) {
      headers[k].Raw[i] = uint8_t(bytes[k * MessageHeader::Size + i]);
    }
  }
  return headers;
}

void WriteUserFile(const TempBbs& bbs, const std::vector<TestUser>& users) {
  std::vector<UserRecord> records(users.size());
  for (size_t r = 0; r < users.size(); ++r) {
    // Shifted by the record number, so neighbours differ: byte 0 is 0x30 in record 0 and 0x31 in
    // record 1.
    for (size_t i = 0; i < UserRecord::Size; ++i) records[r].Raw[i] = uint8_t(0x30 + (i + r) % 9);
    records[r].SetName(users[r].Name);
    records[r].SetMailWaiting(users[r].MailWaiting);
  }
  bbs.WriteFile("Data/USERS.DAT", FileOf(records));
}

UserRecord ReadUser(const TempBbs& bbs, uint32_t record) {
  const std::string bytes = bbs.ReadFile("Data/USERS.DAT");
  UserRecord user;
  for (size_t i = 0; i < UserRecord::Size; ++i) {
    // at() throws when the record lies past the end of the file, so a short file shows up here.
    user.Raw[i] = uint8_t(bytes.at(record * UserRecord::Size + i));
  }
  return user;
}

std::string MsgFileBytes(std::string_view from, std::string_view to) {
  std::string bytes(190, '\0');
  // Each replace takes out as many bytes as it puts in, which keeps the later offsets and the
  // total of 190: "Bob" leaves 33 NULs in its field.
  bytes.replace(0, std::min<size_t>(from.size(), 36), from.substr(0, 36));
  bytes.replace(36, std::min<size_t>(to.size(), 36), to.substr(0, 36));
  bytes.replace(72, 5, "Hello");
  return bytes + "Some text.\r";
}

void WriteMsgFile(const TempBbs& bbs, std::string_view rel, std::string_view from,
                  std::string_view to) {
  bbs.WriteFile(rel, MsgFileBytes(from, to));
}

std::vector<std::string> LogLines(const TempBbs& bbs, std::string_view fileName) {
  std::vector<std::string> lines;
  if (!bbs.Exists(fileName)) return lines;
  const std::string text = bbs.ReadFile(fileName);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    // A last line without a line end is kept too: "a\r\nb" gives "a" and "b", and at then passes
    // the end of the text, which stops the loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}
