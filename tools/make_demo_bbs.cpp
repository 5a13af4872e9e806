// make_demo_bbs DIR: writes a complete demo Renegade BBS into DIR, which
// stands for the root of drive C:. The BBS main directory is DIR/RG; its
// files name their directories as DOS paths on C: ("C:\RG\DATA\"), so
// tarnbek runs there with TARNBEK_DRIVE_C=DIR. Messages are dated relative
// to today, so every run gives the age-based jobs something to do. The
// content itself is in demo_bbs_content.h.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/area_table.h"
#include "bbsdata/bbs_files.h"
#include "bbsdata/colour_scheme.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/user_record.h"
#include "console/platform/clock.h"
#include "console/platform/dos_files.h"
#include "console/platform/error_output.h"
#include "console/platform/run_time_error.h"
#include "console/text_file.h"
#include "tools/demo_bbs_content.h"

namespace {

using namespace demo;
namespace fs = std::filesystem;

// Paths relative to the main directory (the current directory while we
// write), and the same directories as the BBS stores them.
constexpr const char* kData = "DATA\\";
constexpr const char* kMsgs = "MSGS\\";
constexpr const char* kNetmail = "NETMAIL\\";
const std::string kDrivePrefix = "C:\\RG\\";

std::string Upper(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  }
  return text;
}

std::string EchoDir(const char* hostDir) {
  return "ECHO\\" + Upper(hostDir) + "\\";
}

DosFile CreateFile(const std::string& dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::Create);
  if (!file) throw RunTimeError(file.Error(), "cannot create " + dosPath);
  return std::move(*file);
}

void WriteBytes(const std::string& dosPath, std::span<const uint8_t> bytes) {
  DosFile file = CreateFile(dosPath);
  file.Append(bytes);
  file.Close();
}

// The date and time `days` days before now (after it, for a negative
// number). Each message gets its own time of day; today's are not later
// than now.
DosDateTime DaysAgo(const DosDateTime& now, int days, int serial) {
  using namespace std::chrono;
  sys_days today{year{now.Year} / month{unsigned(now.Month)} / day{unsigned(now.Day)}};
  sys_days then = today - std::chrono::days{days};
  year_month_day date{then};
  int minutes = (serial * 397 + 13) % (24 * 60);
  if (days == 0) minutes = std::min(minutes, now.Hour * 60 + now.Minute);
  DosDateTime when;
  when.Year = int(date.year());
  when.Month = int(unsigned(date.month()));
  when.Day = int(unsigned(date.day()));
  when.DayOfWeek = int(weekday{then}.c_encoding());
  when.Hour = minutes / 60;
  when.Minute = minutes % 60;
  when.Second = (serial * 17) % 60;
  return when;
}

// "1:3699/42", with ".point" only for a point.
std::string FidoAddress(const NetAddress& a) {
  std::string text =
      std::to_string(a.Zone) + ":" + std::to_string(a.Net) + "/" + std::to_string(a.Node);
  return a.Point ? text + "." + std::to_string(a.Point) : text;
}

void WriteConfig() {
  SystemConfig config;
  PutPString(config.Raw, SystemConfigLayout::DataPath, 79, kDrivePrefix + kData);
  PutPString(config.Raw, SystemConfigLayout::MsgPath, 79, kDrivePrefix + kMsgs);
  PutPString(config.Raw, SystemConfigLayout::NetmailPath, 79, kDrivePrefix + kNetmail);
  PutPString(config.Raw, SystemConfigLayout::DefaultOrigin, 50, kDefaultOrigin);
  PutWord(config.Raw, SystemConfigLayout::ConfigFlags, kConfigFlags);
  for (size_t i = 0; i < kAddresses.size(); ++i) {
    size_t at = SystemConfigLayout::AddressTable + 8 * i;
    const NetAddress& a = kAddresses[i];
    PutWord(config.Raw, at, a.Zone);
    PutWord(config.Raw, at + 2, a.Net);
    PutWord(config.Raw, at + 4, a.Node);
    PutWord(config.Raw, at + 6, a.Point);
  }
  WriteBytes("RENEGADE.DAT", config.Raw);
}

void WriteStrings() {
  std::vector<uint8_t> record(4166, 0);
  size_t at = 0;
  for (const char* text : kStrings) {
    PutPString(record, at, 255, text);
    at += 1 + std::string_view(text).size();
  }
  WriteBytes(std::string(kData) + "STRING.DAT", record);
}

// A blue-and-cyan scheme: its name, the ten colour numbers' attributes at
// bytes 31 to 40, and the BBS's other scheme colours after them.
void WriteScheme() {
  ColourScheme scheme;
  PutPString(scheme.Raw, 0, 30, "Lakeside Blue");
  const uint8_t colours[10] = {0x07, 0x0B, 0x03, 0x0F, 0x0E, 0x0A, 0x0D, 0x09, 0x08, 0x1F};
  std::copy(std::begin(colours), std::end(colours), scheme.Raw.begin() + 31);
  const uint8_t others[6] = {0x0B, 0x03, 0x0F, 0x09, 0x1E, 0x07};
  for (size_t i = 41; i < ColourScheme::Size; ++i) scheme.Raw[i] = others[i % 6];
  WriteBytes(std::string(kData) + "Scheme.dat", scheme.Raw);
}

AreaRecord MakeArea(const DemoArea& a) {
  AreaRecord area;
  area.SetDescription(a.Description);
  area.SetFileName(a.FileName);
  area.SetPath(a.MsgDir ? kDrivePrefix + EchoDir(a.MsgDir) : kDrivePrefix + kMsgs);
  area.SetAcs(a.Acs);
  area.SetPostAcs(a.PostAcs);
  area.SetMciAcs("s20");
  area.SetSysOpAcs("s255");
  area.SetMaxMessages(a.Type == kLocal ? 500 : 1000);
  area.SetAnonymous(a.Anonymous);
  if (std::string_view(a.FileName) == "SYSOP") area.SetPassword("LAMPLIGHT");
  area.SetBaseFlags(a.OddBytes ? uint16_t(a.Flags | 1u << 2 | 1u << 13) : a.Flags);
  area.SetBaseType(a.Type);
  area.SetOriginLine(a.Origin);
  area.SetTextColour(a.Colours[0]);
  area.SetQuoteColour(a.Colours[1]);
  area.SetTearColour(a.Colours[2]);
  area.SetOriginColour(a.Colours[3]);
  area.SetAddressIndex(a.AddressIndex);
  if (a.OddBytes) {
    for (size_t i = 0; i < 13; ++i) area.Raw[AreaLayout::Reserved + i] = uint8_t(0xA0 + 7 * i);
  }
  return area;
}

std::vector<AreaRecord> WriteAreas() {
  std::vector<AreaRecord> areas;
  AreaFile file = AreaFile::Create(std::string(kData) + "MBASES.DAT");
  for (const DemoArea& a : kAreas) {
    areas.push_back(MakeArea(a));
    file.Append(areas.back());
  }
  file.Close();
  return areas;
}

void WriteUsers() {
  UserFile file = UserFile::Create(std::string(kData) + "Users.Dat");
  for (int r = 0; r < int(std::size(kUsers)); ++r) {
    UserRecord user;
    // The BBS's own fields, which this program only carries.
    for (size_t i = 74; i < UserRecord::Size; ++i) user.Raw[i] = uint8_t(size_t(r) * 31 + i * 7);
    user.SetName(kUsers[r].Name);
    user.SetRealName(kUsers[r].RealName);
    int waiting = 0;
    for (const DemoMail& m : kMail) {
      if (m.To == r && r != 0 && !(m.Status & MessageStatus::Deleted)) ++waiting;
    }
    user.SetMailWaiting(uint8_t(waiting));
    file.Append(user);
  }
  file.Close();
}

// One party of a header: a user of this BBS (record u), or somebody
// elsewhere at an address.
void SetParty(MessageParty party, int user, const std::string& name, const NetAddress& address) {
  party.SetUserNumber(uint16_t(user));
  party.SetName(user ? kUsers[user].Name : name);
  party.SetRealName(user ? kUsers[user].RealName : name);
  party.SetAltName(user ? kUsers[user].Name : name);
  party.SetAddress(address);
}

struct Message {
  MessageHeader Header;
  std::vector<std::string> Lines;
};

// Appends the text, then the header, as the BBS writes a message.
void AppendMessage(MessageHeaderFile& headers, MessageTextFile& texts, Message& m) {
  m.Header.SetTextStart(texts.NextTextStart());
  uint32_t length = 0;
  for (const std::string& line : m.Lines) length += texts.AppendLine(line);
  m.Header.SetTextLength(uint16_t(length));
  m.Header.SetConfigFlags(kConfigFlags);
  headers.Append(m.Header);
}

std::vector<std::string> BodyLines(int serial, const std::string& quoteFrom) {
  std::vector<std::string> lines;
  size_t n = std::size(kBodyLines);
  if (!quoteFrom.empty()) {
    std::string initials = quoteFrom.substr(0, 2);
    lines.push_back(" " + initials + "> " + kBodyLines[size_t(serial + 5) % n]);
    lines.push_back("");
  }
  for (int i = 0; i < 2 + serial % 3; ++i) lines.push_back(kBodyLines[size_t(serial + 3 * i) % n]);
  return lines;
}

const int kAges[] = {0,  1,  2,  4,  6,  9,   13,  17,  22,  28, 31,
                     35, 44, 58, 75, 95, 120, 180, 260, 400, 700};

// Message i of area k: ages spread over the table (one area has a message
// from a node whose clock runs a day ahead), oldest first in the base.
std::vector<int> AreaAges(const DemoArea& a, int k) {
  std::vector<int> ages;
  ages.reserve(size_t(std::max(a.Messages, 0)));
  int n = int(std::size(kAges));
  // A second round through the table is a day older, so ages rarely repeat.
  for (int i = 0; i < a.Messages; ++i) {
    ages.push_back(kAges[(i * 5 + k) % n] + a.AgeOffset + i / n);
  }
  std::sort(ages.rbegin(), ages.rend());
  if (k == 0) ages.back() = -1;
  return ages;
}

std::string RemotePerson(int serial) {
  return kRemotePeople[size_t(serial) % std::size(kRemotePeople)];
}

// Who wrote message `serial` of an area, and to whom: local areas are among
// the users; in echomail and groupmail two posts of three come from other
// boards. Returns the writer's address, for the origin line.
NetAddress SetAreaParties(const DemoArea& a, int serial, bool reply, MessageHeader& h) {
  int users = int(std::size(kUsers)) - 1;
  bool remote = a.Type != kLocal && serial % 3 != 0;
  NetAddress ours = kAddresses[a.AddressIndex];
  NetAddress theirs{ours.Zone, ours.Net, uint16_t(ours.Node + 1 + serial % 20), 0};
  NetAddress from = a.Type == kLocal ? NetAddress{} : remote ? theirs : ours;
  SetParty(h.From(), remote ? 0 : 1 + serial % users, RemotePerson(serial), from);
  if (!reply) {
    SetParty(h.To(), 0, "All", {});
  } else if (a.Type == kLocal) {
    SetParty(h.To(), 1 + (serial + 4) % users, "", {});
  } else {
    SetParty(h.To(), 0, RemotePerson(serial + 1), theirs);
  }
  return from;
}

// Message i of area k, `age` days old. Some of the oldest are Permanent,
// about one in nine of the others is already Deleted.
Message AreaMessage(const DemoArea& a, int k, int i, int age, const DosDateTime& now) {
  Message m;
  int serial = k * 41 + i;
  bool reply = i >= 4 && i % 2 == 0;
  NetAddress from = SetAreaParties(a, serial, reply, m.Header);
  std::string subject = a.Subjects[size_t(i) % 4];
  m.Header.SetSubject(reply ? "Re: " + subject : subject);
  DosDateTime when = DaysAgo(now, age, serial);
  m.Header.SetDateStamp(DateStamp(when));
  m.Header.SetOriginDate(a.Type == kLocal ? "Local" : OriginDateText(when));
  if (i < a.PermanentOldest) {
    m.Header.SetStatus(MessageStatus::Permanent);
  } else if (serial % 9 == 4) {
    m.Header.SetStatus(MessageStatus::Deleted);
  }
  if (a.OddBytes) m.Header.Raw[256] = 0x5A;  // the BBS's own byte, to be carried
  m.Lines = BodyLines(serial, reply ? m.Header.To().Name() : "");
  if (a.Type != kLocal) {
    m.Lines.push_back("");
    m.Lines.push_back("--- Renegade");
    m.Lines.push_back(std::string(" * Origin: ") + a.Origin + " (" + FidoAddress(from) + ")");
  }
  return m;
}

// A base's file name on the host, the extension in the case of the name:
// "general.hdr", "TechTalk.Hdr", "FORSALE.HDR".
std::string HostFile(const std::string& name, std::string extension) {
  bool lower =
      std::none_of(name.begin(), name.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
  bool upper = name == Upper(name);
  for (size_t i = 0; i < extension.size(); ++i) {
    if (lower || (!upper && i > 0)) extension[i] = char(extension[i] - 'A' + 'a');
  }
  return kMsgs + name + "." + extension;
}

// Makes the (empty) files of a base under their host names and opens them
// by the area's file name, as the program will.
std::pair<MessageHeaderFile, MessageTextFile> CreateBase(const std::string& hostName,
                                                         const std::string& fileName) {
  CreateFile(HostFile(hostName, "HDR")).Close();
  CreateFile(HostFile(hostName, "DAT")).Close();
  auto headers = MessageHeaderFile::Open(kMsgs, fileName);
  auto texts = MessageTextFile::Open(kMsgs, fileName);
  if (!headers || !texts) throw RunTimeError(2, "cannot open the base " + fileName);
  return {std::move(*headers), std::move(*texts)};
}

void WriteAreaBases(const DosDateTime& now) {
  for (int k = 0; k < int(std::size(kAreas)); ++k) {
    const DemoArea& a = kAreas[k];
    if (a.Messages == kNoFiles) continue;
    auto [headers, texts] = CreateBase(a.HostName, a.FileName);
    std::vector<int> ages = AreaAges(a, k);
    for (int i = 0; i < a.Messages; ++i) {
      Message m = AreaMessage(a, k, i, ages[size_t(i)], now);
      AppendMessage(headers, texts, m);
    }
    headers.Close();
    texts.Close();
    if (a.Scn) CreateFile(HostFile(a.HostName, "SCN")).Close();
  }
}

void WriteEmail(const DosDateTime& now) {
  auto [headers, texts] = CreateBase("EMAIL", "EMAIL");
  int serial = 0;
  for (const DemoMail& mail : kMail) {
    Message m;
    SetParty(m.Header.From(), mail.From, mail.Remote,
             mail.From ? kAddresses[0] : mail.RemoteAddress);
    SetParty(m.Header.To(), mail.To, mail.Remote, mail.To ? kAddresses[0] : mail.RemoteAddress);
    if (!(mail.Status & MessageStatus::NetMail)) {
      m.Header.From().SetAddress({});
      m.Header.To().SetAddress({});
    }
    m.Header.SetSubject(mail.Subject);
    DosDateTime when = DaysAgo(now, mail.Age, ++serial);
    m.Header.SetDateStamp(DateStamp(when));
    m.Header.SetOriginDate(mail.From ? "Local" : OriginDateText(when));
    m.Header.SetStatus(uint8_t(mail.Status | MessageStatus::Private));
    m.Lines = BodyLines(serial, "");
    m.Lines.push_back("");
    m.Lines.push_back(mail.From ? kUsers[mail.From].Name : mail.Remote);
    AppendMessage(headers, texts, m);
  }
  headers.Close();
  texts.Close();
}

// A NUL-terminated name or text in a fixed field of a *.MSG header.
void PutZ(std::span<uint8_t> b, size_t at, size_t size, std::string_view text) {
  for (size_t i = 0; i + 1 < size && i < text.size(); ++i) b[at + i] = uint8_t(text[i]);
}

// A FidoNet stored message: the 190-byte header, then the text with CR
// between lines and a NUL at the end.
void WriteStoredMessage(const std::string& dosDir, const StoredMessage& s, const DosDateTime& when,
                        const NetAddress& from, const NetAddress& to, bool netmail) {
  std::vector<uint8_t> b(190, 0);
  PutZ(b, 0, 36, s.From);
  PutZ(b, 36, 36, s.To);
  PutZ(b, 72, 72, s.Subject);
  PutZ(b, 144, 20, OriginDateText(when));
  PutWord(b, 166, to.Node);
  PutWord(b, 168, from.Node);
  PutWord(b, 172, from.Net);
  PutWord(b, 174, to.Net);
  PutWord(b, 176, to.Zone);
  PutWord(b, 178, from.Zone);
  PutWord(b, 180, to.Point);
  PutWord(b, 182, from.Point);
  PutWord(b, 186, netmail ? 0x0001 : 0x0000);  // private
  std::string text =
      "\x01MSGID: " + FidoAddress(from) + " " + std::to_string(1000 + s.Number) + "\r";
  for (const std::string& line : BodyLines(s.Number, "")) text += line + "\r";
  if (!netmail) {
    std::string board = kRemoteBoards[size_t(s.Number) % std::size(kRemoteBoards)];
    text += "--- Renegade\r * Origin: " + board + " (" + FidoAddress(from) + ")\r";
  }
  for (char ch : text) b.push_back(uint8_t(ch));
  b.push_back(0);
  WriteBytes(dosDir + std::to_string(s.Number) + ".MSG", b);
}

StoredMessage StoredMessageAt(const char* dir, int number, const char* subject) {
  for (const StoredMessage& s : kSpecialMessages) {
    if (std::string_view(s.Dir) == dir && s.Number == number) return s;
  }
  return {dir, number, kRemotePeople[size_t(number * 3) % std::size(kRemotePeople)], "All",
          subject};
}

void WriteStoredMessages(const DosDateTime& now) {
  for (const DemoArea& a : kAreas) {
    if (!a.MsgDir) continue;
    NetAddress ours = kAddresses[a.AddressIndex];
    for (int n = 1; n <= a.StoredMessages; ++n) {
      StoredMessage s = StoredMessageAt(a.MsgDir, n, a.Subjects[size_t(n) % 4]);
      NetAddress from{ours.Zone, ours.Net, uint16_t(200 + n), 0};
      WriteStoredMessage(EchoDir(a.MsgDir), s, DaysAgo(now, 3 - n / 4, n), from, ours, false);
    }
  }
  for (int n = 1; n <= kNetmailMessages; ++n) {
    StoredMessage s = StoredMessageAt("NETMAIL", n, "Netmail");
    bool outbound = std::string_view(s.From) == kUsers[kSysop].Name;
    NetAddress remote{77, 100, uint16_t(2 + n), 0};
    WriteStoredMessage(kNetmail, s, DaysAgo(now, n, n), outbound ? kAddresses[3] : remote,
                       outbound ? remote : kAddresses[3], true);
  }
}

void WriteText(const std::string& dosPath, std::span<const char* const> lines, bool lineEnds) {
  auto writer = TextWriter::Create(dosPath);
  if (!writer) throw RunTimeError(5, "cannot create " + dosPath);
  for (const char* line : lines) lineEnds ? writer->WriteLine(line) : writer->Write(line);
  writer->Close();
}

// TWITS.DAT with a log, the twit list and the per-area settings, and the
// matching TARNBEK.DAT, as the area editor would leave them.
void WriteOwnFiles(const std::vector<AreaRecord>& areas) {
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  SettingsRecord& record = settings.Record();
  for (int i = 0; i < SettingsRecord::kTwits; ++i) record.SetTwitName(i, kTwits[i]);
  record.SetLogFileName("TARNBEK.LOG");
  for (int i = 0; i < 5; ++i) record.SetLogToggle(i, 1);
  for (int k = 0; k < int(std::size(kAreas)); ++k) {
    record.SetArea(k, {kAreas[k].FileName, kAreas[k].ScanForTwits, kAreas[k].DaysToDelete});
  }
  settings.Save();
  CompanionFile companions = CreateCompanionFile();
  for (const AreaRecord& area : areas) companions.Append(BuildCompanionRecord(area, record));
  companions.Close();
  settings.Close();
  for (const ScanMark& mark : kScanMarks) {
    const char* text[] = {mark.Text};
    WriteText(EchoDir(mark.Dir) + "TARNBEK.SCN", text, false);
  }
}

void MakeDirectories(const fs::path& main) {
  for (const char* dir : {"DATA", "msgs", "NETMAIL", "ECHO"}) fs::create_directories(main / dir);
  for (const DemoArea& a : kAreas) {
    if (a.MsgDir) fs::create_directories(main / "ECHO" / a.MsgDir);
  }
  for (const char* dir : kImportDirs) fs::create_directories(main / "ECHO" / dir);
}

constexpr const char* kUsage =
    "usage: make_demo_bbs DIR   (DIR becomes drive C:, the BBS is DIR/RG)";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::printf(
        "%s\nWrites a demo Renegade BBS with 26 message areas, users, private mail,\n"
        "*.MSG directories with twits' messages and an AREAS.BBS.\n",
        kUsage);
    return 0;
  }
  // A name that starts with "-" is a mistyped option, never a directory to fill.
  if (argc != 2 || first.starts_with('-')) {
    WriteErrorLine(kUsage);
    return 2;
  }
  try {
    fs::path main = fs::absolute(argv[1]) / "RG";
    MakeDirectories(main);
    fs::current_path(main);
    DosDateTime now = MakeSystemClock()->Now();
    WriteConfig();
    WriteStrings();
    WriteScheme();
    std::vector<AreaRecord> areas = WriteAreas();
    WriteUsers();
    WriteAreaBases(now);
    WriteEmail(now);
    WriteStoredMessages(now);
    WriteText("AREAS.BBS", kAreasBbs, true);
    WriteText("NEWS.TXT", kNewsText, true);
    WriteOwnFiles(areas);
    std::printf("Demo BBS written to %s (drive C: is %s)\n", main.c_str(),
                main.parent_path().c_str());
    std::printf("The sysop's user name: %s\n", kUsers[kSysop].Name);
    return 0;
  } catch (const std::exception& e) {
    WriteErrorLine(std::string("make_demo_bbs: ") + e.what());
    return 1;
  }
}
