// bbs_node_sim: a BBS node writing the message areas while tarnbek works on
// them, for the many-nodes and interrupted-run tests.
//
//   bbs_node_sim build DIR AREAS HEADERS [MAIL]
//                                           a BBS in DIR/RG (drive C: is DIR), with
//                                           MAIL private messages (40)
//   bbs_node_sim run DIR ITERATIONS SECONDS SEED
//                                           appends messages, rewrites area
//                                           records, writes *.MSG files
//   bbs_node_sim append DIR COUNT SECONDS   appends COUNT new areas (and their
//                                           bases) to MBASES.DAT, spread over
//                                           SECONDS, as the BBS's editor would
//   bbs_node_sim check DIR                  every record whole and known
//
// Every record is a function of its identity, so the check can tell each
// one from a torn or foreign record: a header is known by the area and
// serial in its subject (only its text position and its Deleted bit may
// differ), its text must stand whole inside the .DAT, an area record may
// differ from the built one only in its revision number, and a *.MSG file
// is known by its number.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/bbs_files.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/user_record.h"
#include "console/platform/dos_files.h"
#include "console/platform/drive_map.h"
#include "console/platform/error_output.h"
#include "console/platform/run_time_error.h"

namespace {

namespace fs = std::filesystem;

const std::string kDrive = "C:\\RG\\";
constexpr int kUsers = 6, kMailHeaders = 40, kMsgFiles = 30;

int Problems = 0;
// Counts each problem but prints the first 20, so a ruined base does not flood the output; main
// takes the exit code from the full count.
void Problem(const std::string& what) {
  if (++Problems <= 20) WriteErrorLine("bbs_node_sim: " + what);
}

// 03:00 on the day `days` days ago: 1000 days is old for every limit the
// tests set, 1 day for none.
uint32_t StampDaysAgo(int days) {
  using namespace std::chrono;
  // Days are UTC days and the stamp moves with the day of the call, so the headers a check
  // rebuilds equal the stored ones when both are made on the same UTC day.
  const sys_days then = floor<std::chrono::days>(system_clock::now()) - std::chrono::days{days};
  const year_month_day date{then};
  DosDateTime when{int(date.year()),
                   int(unsigned(date.month())),
                   int(unsigned(date.day())),
                   int(weekday{then}.c_encoding()),
                   3,
                   0,
                   0,
                   0};
  return DateStamp(when);
}

bool IsEcho(int k) {
  return k % 4 == 0;
}
std::string AreaName(int k) {
  return k < 0 ? "EMAIL" : "AREA" + std::to_string(k);
}
std::string EchoDir(int k) {
  return "ECHO\\E" + std::to_string(k) + "\\";
}
std::string LocalDir(int k) {
  return "AREAS\\A" + std::to_string(k) + "\\";
}

AreaRecord MakeArea(int k, int revision) {
  AreaRecord area;
  // Filler from the area number and the offset, cut to a byte (area 2, offset 3: 26 + 21 = 47),
  // helps to show a record put in the wrong slot. The setters come after it, or it would wipe out
  // their fields.
  for (size_t i = 0; i < AreaRecord::Size; ++i) area.Raw[i] = uint8_t(size_t(k) * 13 + i * 7);
  area.SetDescription("Area " + std::to_string(k) + " rev " + std::to_string(revision));
  area.SetFileName(AreaName(k));
  area.SetPath(kDrive + (IsEcho(k) ? EchoDir(k) : LocalDir(k)));
  area.SetBaseType(IsEcho(k) ? 1 : 0);
  return area;
}

std::vector<std::string> TextLines(int k, int serial) {
  std::vector<std::string> lines;
  for (int i = 0; i <= serial % 3; ++i) {
    lines.push_back("Area " + std::to_string(k) + " message " + std::to_string(serial) + " line " +
                    std::to_string(i));
  }
  return lines;
}

// Header `serial` of area k (k < 0: private mail), without its text start.
MessageHeader MakeHeader(int k, int serial) {
  MessageHeader h;
  for (size_t i = 0; i < MessageHeader::Size; ++i) h.Raw[i] = uint8_t(k * 5 + serial * 3 + i);
  h.From().SetName("User " + std::to_string(serial % 7));
  // Private mail goes round users 1 to 5 and skips record 0: serial 7 is for 1 + 7 % 5 = 3.
  h.To().SetUserNumber(uint16_t(k < 0 ? 1 + serial % (kUsers - 1) : 0));
  h.SetSubject("A" + std::to_string(k) + " M" + std::to_string(serial));
  h.SetDateStamp(StampDaysAgo(serial % 2 == 0 ? 1000 : 1));
  h.SetStatus(0);
  uint16_t length = 0;
  // Counts a length byte before each line, as stored in the .DAT: two lines of 23 characters make
  // 48.
  for (const std::string& line : TextLines(k, serial)) length = uint16_t(length + line.size() + 1);
  h.SetTextLength(length);
  // The callers put the real start in: AppendMessage from the text file, BuildBase from its
  // buffer, CheckBase from the stored header.
  h.SetTextStart(0);
  return h;
}

// Appends the text, then the header, as the BBS writes a message.
void AppendMessage(int k) {
  auto headers = MessageHeaderFile::Open("MSGS\\", AreaName(k));
  auto texts = MessageTextFile::Open("MSGS\\", AreaName(k));
  if (!headers || !texts) throw RunTimeError(2, "no base " + AreaName(k));
  // The serial is the header's index, and CheckBase rebuilds header s from its index. Headers may
  // thus be marked deleted between build and check, but not removed or reordered.
  const int serial = int(headers->Count());
  MessageHeader h = MakeHeader(k, serial);
  // Taken before any line is appended, since it is where the first line will go. With the header
  // last, a stop in between leaves text without a header, not a header without its text.
  h.SetTextStart(texts->NextTextStart());
  for (const std::string& line : TextLines(k, serial)) texts->AppendLine(line);
  headers->Append(h);
  texts->Close();
  headers->Close();
}

std::string MsgBytes(int number) {
  std::string bytes(190, '\0');
  // Every third number comes from the twit that BuildSettings lists, so a filter run has both
  // kinds to sort: 3, 6 and 9 are his, 1 and 2 are not.
  std::string from = number % 3 == 0 ? "Bad Guy" : "User " + std::to_string(number);
  bytes.replace(0, from.size(), from);
  bytes.replace(36, 5, "Sysop");
  return bytes + "Message " + std::to_string(number) + "\r";
}

void WriteBytes(const std::string& dosPath, std::string_view bytes) {
  auto file = DosFile::Open(dosPath, OpenMode::Create);
  if (!file) throw RunTimeError(file.Error(), "cannot create " + dosPath);
  file->Append(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  file->Close();
}

// A tosser's way: written under another name, then renamed into place, so
// that no reader finds half a message.
void WriteMsgFile(const std::string& dir, int number) {
  const std::string name = dir + std::to_string(number);
  WriteBytes(name + ".TMP", MsgBytes(number));
  // A failed rename gives the message up and clears its .TMP; CheckMsgFiles looks at the files
  // present, so it does not miss the number.
  if (RenameFile(name + ".TMP", name + ".MSG") != 0) EraseFile(name + ".TMP");
}

void BuildSettings(int areas) {
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  settings.Record().SetTwitName(0, "BAD GUY");
  settings.Record().SetLogFileName("TARNBEK.LOG");
  for (int i = 0; i < 5; ++i) settings.Record().SetLogToggle(i, 1);
  for (int k = 0; k < areas && k < SettingsRecord::kAreas; ++k) {
    settings.Record().SetArea(k, {AreaName(k), 1, 30});
  }
  settings.Save();
  settings.Close();
}

// A whole base at once, as AppendMessage would have written it message by
// message.
void BuildBase(int k, int count) {
  std::string headers, texts;
  for (int s = 0; s < count; ++s) {
    MessageHeader h = MakeHeader(k, s);
    // Text starts count from 1: in area 3, message 0 takes 24 bytes (a length byte and 23
    // characters), so message 1 starts at 25.
    h.SetTextStart(int32_t(texts.size() + 1));
    headers.append(h.Raw.begin(), h.Raw.end());
    for (const std::string& line : TextLines(k, s)) texts += char(line.size()) + line;
  }
  WriteBytes("MSGS\\" + AreaName(k) + ".HDR", headers);
  WriteBytes("MSGS\\" + AreaName(k) + ".DAT", texts);
  WriteBytes("MSGS\\" + AreaName(k) + ".SCN", "scan");
}

void Build(int areas, int headers, int mail) {
  for (const char* dir : {"DATA", "MSGS", "NETMAIL", "ECHO", "AREAS"}) fs::create_directories(dir);
  SystemConfig config;
  PutPString(config.Raw, SystemConfigLayout::DataPath, 79, kDrive + "DATA\\");
  PutPString(config.Raw, SystemConfigLayout::MsgPath, 79, kDrive + "MSGS\\");
  PutPString(config.Raw, SystemConfigLayout::NetmailPath, 79, kDrive + "NETMAIL\\");
  WriteBytes("RENEGADE.DAT", std::string(config.Raw.begin(), config.Raw.end()));
  WriteBytes("DATA\\STRING.DAT", std::string(4166, '\0'));
  WriteBytes("DATA\\SCHEME.DAT", std::string(231, '\x07'));
  BuildSettings(areas);
  // Loaded back after BuildSettings has saved it, because the companion records below are built
  // from it.
  const SettingsRecord settings = SettingsFile::Load("TWITS.DAT").Record();
  AreaFile areaFile = AreaFile::Create("DATA\\MBASES.DAT");
  CompanionFile companions = CreateCompanionFile();
  for (int k = 0; k < areas; ++k) {
    areaFile.Append(MakeArea(k, 0));
    // One companion for each area, in the same order, so that both files have an area at the same
    // index.
    companions.Append(BuildCompanionRecord(MakeArea(k, 0), settings));
    fs::create_directories(IsEcho(k) ? "ECHO/E" + std::to_string(k)
                                     : "AREAS/A" + std::to_string(k));
    if (!IsEcho(k)) WriteBytes(LocalDir(k) + "FILE.TXT", "area file");
    if (IsEcho(k)) {
      for (int n = 1; n <= kMsgFiles; ++n) WriteMsgFile(EchoDir(k), n);
    }
    BuildBase(k, headers);
  }
  areaFile.Close();
  companions.Close();
  UserFile users = UserFile::Create("DATA\\USERS.DAT");
  for (int u = 0; u < kUsers; ++u) {
    UserRecord user;
    for (size_t i = 0; i < UserRecord::Size; ++i) user.Raw[i] = uint8_t(u + i);
    user.SetName("User " + std::to_string(u));
    user.SetMailWaiting(250);
    users.Append(user);
  }
  users.Close();
  BuildBase(-1, mail);
  for (int n = 1; n <= kMsgFiles; ++n) WriteMsgFile("NETMAIL\\", n);
}

void Run(int areas, int iterations, double seconds, unsigned seed) {
  std::mt19937 random(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Above the 1 to 30 that Build writes. Two nodes that both start here agree on the content,
  // since a message's bytes depend on its number alone.
  int nextMsg = 1000;
  for (int i = 0; i < iterations && std::chrono::steady_clock::now() < end; ++i) {
    const int k = int(random() % unsigned(areas));
    switch (random() % 3) {
      case 0:
        AppendMessage(random() % 4 == 0 ? -1 : k);
        break;
      case 1: {
        auto file = OpenAreaFile("DATA\\");
        if (!file) throw RunTimeError(2, "no MBASES.DAT");
        AreaRecord area = file->Read(uint32_t(k));
        // Only the description changes, and the one-digit revision keeps its length, so the record
        // still equals MakeArea(k, r) for an r from 0 to 9, as Check wants.
        area.SetDescription("Area " + std::to_string(k) + " rev " + std::to_string(random() % 10));
        file->Write(uint32_t(k), area);
        file->Close();
        break;
      }
      default:
        // k - k % 4 goes down to the nearest echo area, as 7 to 4, since local areas get no *.MSG
        // files.
        WriteMsgFile(random() % 2 ? "NETMAIL\\" : EchoDir(k - k % 4), nextMsg++);
        break;
    }
  }
}

// New areas at the end of MBASES.DAT, one at a time, each with its base.
void AppendAreas(int count, double seconds) {
  for (int i = 0; i < count; ++i) {
    auto file = OpenAreaFile("DATA\\");
    if (!file) throw RunTimeError(2, "no MBASES.DAT");
    // The count before the append is the index the new record will get, and so its area number.
    const int k = int(file->Count());
    // The base comes first, so a reader that finds the new record finds its files too. The
    // companion record and the echo directory are not made here, which is why CheckMsgFiles
    // accepts a missing directory.
    BuildBase(k, 3);
    file->Append(MakeArea(k, 0));
    file->Close();
    // Sleeps with the file closed; 3 areas over 6 seconds wait 2 seconds each. With a count of 0
    // the loop is skipped, and the division with it.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / count));
  }
}

void CheckBase(int k) {
  const std::string name = AreaName(k);
  auto headers = MessageHeaderFile::Open("MSGS\\", name);
  auto texts = DosFile::Open("MSGS\\" + name + ".DAT", OpenMode::ReadOnly);
  if (!headers || !texts) return Problem(name + ": base missing");
  // Read once, ahead of the headers, so the writers have to be done: a message appended meanwhile
  // could seem to lie outside the text.
  std::vector<uint8_t> dat(texts->Size());
  texts->ReadAt(0, dat);
  if (headers->Count() * MessageHeader::Size != fs::file_size("MSGS/" + name + ".HDR")) {
    Problem(name + ".HDR: a partial header at its end");
  }
  for (uint32_t s = 0; s < headers->Count(); ++s) {
    MessageHeader got = headers->Read(s);
    MessageHeader want = MakeHeader(k, int(s));
    const int32_t start = got.TextStart();
    // The start and the Deleted bit are taken from the stored header, as they may differ; another
    // changed status bit still fails the comparison.
    want.SetTextStart(start);
    want.SetStatus(uint8_t(want.Status() | (got.Status() & MessageStatus::Deleted)));
    if (got.Raw != want.Raw) {
      Problem(name + " header " + std::to_string(s) + ": not the header written");
      continue;
    }
    size_t at = size_t(start - 1);
    // Start 25 is offset 24, and a start below 1 is caught before at is used. The comparison above
    // has proved the length, so the lines read below stay inside dat.
    if (start < 1 || at + got.TextLength() > dat.size()) {
      Problem(name + " header " + std::to_string(s) + ": text outside the .DAT");
      continue;
    }
    for (const std::string& line : TextLines(k, int(s))) {
      if (dat[at] != line.size() || std::string(dat.begin() + long(at) + 1,
                                                dat.begin() + long(at + 1 + line.size())) != line) {
        Problem(name + " header " + std::to_string(s) + ": another text at its place");
        break;
      }
      at += 1 + line.size();
    }
  }
}

void CheckMsgFiles(const std::string& dir) {
  if (!fs::exists(dir)) return;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    // Passes over a .TMP that an interrupted node left behind.
    if (entry.path().extension() != ".MSG") continue;
    std::string bytes(size_t(entry.file_size()), '\0');
    std::FILE* in = std::fopen(entry.path().c_str(), "rb");
    size_t got = in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0;
    if (in) std::fclose(in);
    // stoi stops at the dot, so 12.MSG is number 12; a name without a leading number throws and
    // ends the check in main. A file that cannot be opened is reported here too.
    if (got != bytes.size() || bytes != MsgBytes(std::stoi(file))) {
      Problem(entry.path().string() + ": not the message written");
    }
  }
}

void Check() {
  auto file = OpenAreaFile("DATA\\");
  if (!file) return Problem("no MBASES.DAT");
  if (file->Count() * AreaRecord::Size != fs::file_size("DATA/MBASES.DAT")) {
    Problem("MBASES.DAT: a partial record at its end");
  }
  const int areas = int(file->Count());
  for (int k = 0; k < areas; ++k) {
    AreaRecord got = file->Read(uint32_t(k));
    bool known = false;
    // Run may have left any of ten revisions, so they are tried in turn until one matches byte for
    // byte.
    for (int r = 0; r < 10 && !known; ++r) known = got.Raw == MakeArea(k, r).Raw;
    if (!known) Problem("MBASES.DAT record " + std::to_string(k) + ": torn or unknown");
    CheckBase(k);
    if (IsEcho(k)) CheckMsgFiles("ECHO/E" + std::to_string(k));
  }
  CheckBase(-1);
  CheckMsgFiles("NETMAIL");
}

constexpr const char* kUsage =
    "usage: bbs_node_sim build DIR AREAS HEADERS [MAIL] | run DIR ITERATIONS SECONDS SEED | "
    "append DIR COUNT SECONDS | check DIR";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf(
        "%s\nA BBS node writing the message areas while tarnbek works on them:\n"
        "  build  a BBS in DIR/RG (drive C: is DIR), with MAIL private messages\n"
        "  run    appends messages, rewrites area records, writes *.MSG files\n"
        "  append appends COUNT new areas, with their bases, over SECONDS\n"
        "  check  every record whole and known\n",
        kUsage);
    return 0;
  }
  // Checks the number of arguments, not their values: a wrong count ends with code 2, while a word
  // where a number belongs throws in stoi and ends with code 1 below.
  const bool ok = ((args.size() == 4 || args.size() == 5) && args[0] == "build") ||
                  (args.size() == 5 && args[0] == "run") ||
                  (args.size() == 2 && args[0] == "check") ||
                  (args.size() == 4 && args[0] == "append");
  if (!ok) {
    WriteErrorLine(kUsage);
    return 2;
  }
  try {
    const fs::path main = fs::absolute(args[1]) / "RG";
    fs::create_directories(main);
    // Entered before the drive map is reset, so that the reset finds the new directory current;
    // the relative file names above depend on it too.
    fs::current_path(main);
    ResetDriveMap();
    if (args[0] == "build")
      Build(std::stoi(args[2]), std::stoi(args[3]),
            args.size() == 5 ? std::stoi(args[4]) : kMailHeaders);
    if (args[0] == "run") {
      auto file = OpenAreaFile("DATA\\");
      const int areas = file ? int(file->Count()) : 0;
      if (file) file->Close();
      // Run takes a random number modulo areas, so a missing or empty MBASES.DAT means no run at
      // all.
      if (areas > 0)
        Run(areas, std::stoi(args[2]), std::stod(args[3]), unsigned(std::stoul(args[4])));
    }
    if (args[0] == "append") AppendAreas(std::stoi(args[2]), std::stod(args[3]));
    if (args[0] == "check") Check();
  } catch (const std::exception& error) {
    WriteErrorLine(std::string("bbs_node_sim: ") + error.what());
    return 1;
  }
  if (Problems > 0) WriteErrorLine("bbs_node_sim: " + std::to_string(Problems) + " problems");
  return Problems > 0 ? 1 : 0;
}
