// Builds the BBS the benchmark runs the nightly jobs on, with the same
// record encoders the program uses:
//
//   make_bench_bbs [--tiny] DIR   a whole BBS: drive C: is DIR, the main
//                                 directory DIR/RG
//   make_bench_bbs --scale F DIR  the large BBS with F times its headers and
//                                 messages (F = 0.1 or 10 for the cost curve)
//   make_bench_bbs --headers DIR  writes every .HDR again as generated, which
//                                 takes back the marks of a deletion run
//   make_bench_bbs --days N DIR   sets every area's "Days To Delete Msgs"
//
// The large BBS has 200 areas of 5,000 headers (326 MB of .HDR), stamped
// from three years ago up to today in the order they were written, so that
// a limit of 365 days finds two thirds of them old enough and one of 985
// days a tenth; and four echomail directories of 25,000 *.MSG files, as
// message numbers are signed 16-bit. The twit names match no message, so
// every run of the twit filter examines and keeps the same files.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/message_header.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/system_config.h"
#include "bbsdata/user_record.h"
#include "console/platform/error_output.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
  int Areas, HeadersPerArea, EchoDirs, MessagesPerDir;
};
constexpr Shape kLarge{200, 5000, 4, 25000};
constexpr Shape kTiny{4, 10, 4, 10};
constexpr int kSpanDays = 3 * 365;
constexpr int16_t kDefaultDays = 365;

template <class Record>
void WriteRecords(const fs::path& path, const std::vector<Record>& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const Record& r : records) {
    out.write(reinterpret_cast<const char*>(r.Raw.data()), std::streamsize(r.Raw.size()));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

DosDateTime Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday, 0, 0, 0, 0};
}

std::string AreaFileName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "AREA%03d", k + 1);
  return name;
}

std::string EchoPath(int d) {
  return "C:\\RG\\ECHO" + std::to_string(d + 1) + "\\";
}

// F times the large BBS. Message numbers are signed 16-bit and TWITS.DAT has
// room for 1024 areas, so the large shape grows by its number of echomail
// directories and of headers per area, and shrinks by the messages in each
// directory and the number of areas.
Shape Scaled(double factor) {
  if (factor >= 1) {
    const int areas = int(kLarge.Areas * factor / 2), dirs = int(kLarge.EchoDirs * factor);
    return {areas, kLarge.HeadersPerArea * 2, dirs, kLarge.MessagesPerDir};
  }
  return {int(kLarge.Areas * factor), kLarge.HeadersPerArea, kLarge.EchoDirs,
          int(kLarge.MessagesPerDir * factor)};
}

Shape ShapeOf(const fs::path& main) {
  std::ifstream in(main / "BENCH.SHAPE");
  std::string kind;
  in >> kind;
  if (kind == "scaled") {
    Shape shape{};
    in >> shape.Areas >> shape.HeadersPerArea >> shape.EchoDirs >> shape.MessagesPerDir;
    return shape;
  }
  return kind == "tiny" ? kTiny : kLarge;
}

// Header h of an area: written (span - span * h / count) days ago, so the
// base is in the order the BBS appended it; every 500th one is Permanent.
std::vector<MessageHeader> AreaHeaders(int area, int count) {
  const uint32_t today = DateStamp(Today());
  std::vector<MessageHeader> headers(static_cast<size_t>(count));
  int32_t textStart = 1;
  for (int h = 0; h < count; ++h) {
    MessageHeader& header = headers[size_t(h)];
    const int daysAgo = kSpanDays - kSpanDays * h / count;
    header.From().SetName("User " + std::to_string((area * 7 + h) % 300));
    header.To().SetName("All");
    header.SetTextStart(textStart);
    header.SetTextLength(uint16_t(100 + (h * 37) % 2000));
    textStart += header.TextLength();
    header.SetDateStamp(today - uint32_t(daysAgo) * 86400u + 3600u + uint32_t(h % 3600));
    header.SetStatus(h % 500 == 499 ? MessageStatus::Permanent : 0);
    header.SetSubject("Message " + std::to_string(h + 1));
    header.SetOriginDate("Local");
  }
  return headers;
}

void WriteHeaders(const fs::path& main, const Shape& shape) {
  for (int k = 0; k < shape.Areas; ++k) {
    WriteRecords(main / "MSGS" / (AreaFileName(k) + ".HDR"), AreaHeaders(k, shape.HeadersPerArea));
  }
}

AreaRecord MakeArea(int k, const Shape& shape) {
  AreaRecord area;
  area.SetDescription("|15Area |11" + std::to_string(k + 1));
  area.SetFileName(AreaFileName(k));
  const bool echo = k < shape.EchoDirs;
  area.SetPath(echo ? EchoPath(k) : "");
  area.SetBaseType(echo ? 1 : 0);
  return area;
}

// TARNBEK.DAT and the AreaTable of TWITS.DAT with the limit for every area.
void WriteDays(const fs::path& main, const Shape& shape, int16_t days) {
  std::vector<CompanionRecord> companions;
  SettingsRecord settings = DefaultSettings();
  std::ifstream old(main / "TWITS.DAT", std::ios::binary);
  if (old)
    old.read(reinterpret_cast<char*>(settings.Raw.data()), std::streamsize(settings.Raw.size()));
  for (int k = 0; k < shape.Areas; ++k) {
    CompanionRecord c = BuildCompanionRecord(MakeArea(k, shape), settings);
    c.SetScanForTwits(1);
    c.SetDaysToDelete(days);
    companions.push_back(c);
    settings.SetArea(k, {AreaFileName(k), 1, days});
  }
  WriteRecords(main / "TARNBEK.DAT", companions);
  WriteRecords(main / "TWITS.DAT", std::vector<SettingsRecord>{settings});
}

void WriteConfig(const fs::path& main) {
  SystemConfig config;
  PutPString(config.Raw, SystemConfigLayout::DataPath, 79, "C:\\RG\\DATA\\");
  PutPString(config.Raw, SystemConfigLayout::MsgPath, 79, "C:\\RG\\MSGS\\");
  PutPString(config.Raw, SystemConfigLayout::NetmailPath, 79, "C:\\RG\\NETMAIL\\");
  PutPString(config.Raw, SystemConfigLayout::DefaultOrigin, 50, "The Benchmark BBS");
  WriteRecords(main / "RENEGADE.DAT", std::vector<SystemConfig>{config});
  WriteBytes(main / "DATA" / "STRING.DAT", std::string(4166, 'S'));
  WriteBytes(main / "DATA" / "SCHEME.DAT", std::string(231, '\x07'));
  std::vector<UserRecord> users(100);
  for (size_t u = 0; u < users.size(); ++u) {
    users[u].SetName("User " + std::to_string(u));
    users[u].SetMailWaiting(3);
  }
  WriteRecords(main / "DATA" / "USERS.DAT", users);
}

void WriteSettings(const fs::path& main) {
  SettingsRecord settings = DefaultSettings();
  settings.SetTwitName(0, "JOE TWIT");
  settings.SetTwitName(1, "ANNOYING PERSON");
  settings.SetLogFileName("TARNBEK.LOG");
  for (int i = 0; i < 5; ++i) settings.SetLogToggle(i, 1);
  WriteRecords(main / "TWITS.DAT", std::vector<SettingsRecord>{settings});
}

std::string MsgFile(int n) {
  std::string bytes(190, '\0');
  const std::string from = "User " + std::to_string(n % 300), to = n % 3 ? "All" : "Sysop";
  bytes.replace(0, from.size(), from);
  bytes.replace(36, to.size(), to);
  const std::string subject = "Echo message " + std::to_string(n);
  bytes.replace(72, subject.size(), subject);
  return bytes + std::string(300, 'x') + "\r";
}

void WriteMessages(const fs::path& root, const Shape& shape) {
  for (int d = 0; d < shape.EchoDirs; ++d) {
    const fs::path dir = root / "RG" / ("ECHO" + std::to_string(d + 1));
    fs::create_directories(dir);
    for (int n = 1; n <= shape.MessagesPerDir; ++n) {
      WriteBytes(dir / (std::to_string(n) + ".MSG"), MsgFile(n));
    }
  }
}

void WriteBbs(const fs::path& root, const Shape& shape, const std::string& kind) {
  const bool tiny = kind == "tiny";
  const fs::path main = root / "RG";
  for (const char* dir : {"DATA", "MSGS", "NETMAIL"}) fs::create_directories(main / dir);
  std::string shapeLine = kind;
  if (kind == "scaled") {
    for (int n : {shape.Areas, shape.HeadersPerArea, shape.EchoDirs, shape.MessagesPerDir})
      shapeLine += " " + std::to_string(n);
  }
  WriteBytes(main / "BENCH.SHAPE", shapeLine + "\n");
  WriteConfig(main);
  WriteSettings(main);
  std::vector<AreaRecord> areas;
  areas.reserve(size_t(shape.Areas));
  for (int k = 0; k < shape.Areas; ++k) areas.push_back(MakeArea(k, shape));
  WriteRecords(main / "DATA" / "MBASES.DAT", areas);
  WriteDays(main, shape, kDefaultDays);
  WriteHeaders(main, shape);
  for (int k = 0; k < shape.Areas; ++k) WriteBytes(main / "MSGS" / (AreaFileName(k) + ".DAT"), "");
  WriteRecords(main / "MSGS" / "EMAIL.HDR", AreaHeaders(0, tiny ? 10 : 500));
  WriteBytes(main / "MSGS" / "EMAIL.DAT", "");
  WriteMessages(root, shape);
}

int Usage() {
  WriteErrorLine(
      "usage: make_bench_bbs [--tiny] DIR | --scale F DIR | --headers DIR | --days N DIR");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1) return WriteBbs(args[0], kLarge, "large"), 0;
    if (args.size() == 2 && args[0] == "--tiny") return WriteBbs(args[1], kTiny, "tiny"), 0;
    if (args.size() == 3 && args[0] == "--scale") {
      return WriteBbs(args[2], Scaled(std::stod(args[1])), "scaled"), 0;
    }
    if (args.size() == 2 && args[0] == "--headers") {
      const fs::path main = fs::path(args[1]) / "RG";
      return WriteHeaders(main, ShapeOf(main)), 0;
    }
    if (args.size() == 3 && args[0] == "--days") {
      const fs::path main = fs::path(args[2]) / "RG";
      return WriteDays(main, ShapeOf(main), int16_t(std::stoi(args[1]))), 0;
    }
  } catch (const std::exception& e) {
    WriteErrorLine(std::string("make_bench_bbs: ") + e.what());
    return 1;
  }
  return Usage();
}
