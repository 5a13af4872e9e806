// The command-line parser never fails on any parameters, and keeps its
// promises: no parameters open the menu; a help switch first shows the help;
// an invalid parameter is named as typed, upper-cased; the job switches are
// matched whole and without regard to case, the value switches keep the
// value of the last one; no text outgrows a string. The input is the
// parameters, one per line.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"
#include "support/fuzz_support.h"

namespace {

constexpr size_t kMaxParameters = 32;
constexpr size_t kMaxText = 255;

std::string Upper(std::string_view text) {
  std::string upper(text.substr(0, kMaxText));
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  }
  return upper;
}

bool IsHelp(std::string_view upper) {
  return upper == "/?" || upper == "-?" || upper == "/H" || upper == "-H";
}

bool Starts(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The value of the last parameter that starts with the prefix.
std::string LastValue(const std::vector<std::string>& uppers, std::string_view prefix) {
  std::string value;
  for (const std::string& upper : uppers) {
    if (Starts(upper, prefix)) value = upper.substr(prefix.size());
  }
  return value;
}

bool Any(const std::vector<std::string>& uppers, std::string_view whole) {
  return std::find(uppers.begin(), uppers.end(), whole) != uppers.end();
}

bool AnyStarts(const std::vector<std::string>& uppers, std::string_view prefix) {
  return std::any_of(uppers.begin(), uppers.end(),
                     [&](const std::string& upper) { return Starts(upper, prefix); });
}

void CheckLengths(const ParsedCommandLine& parsed) {
  const CommandLine& c = parsed.Switches;
  const AutoPostRequest& post = c.PostRequest;
  for (const std::string* text : {&parsed.InvalidParameter, &c.PrivateMailDays, &c.BulletinFile,
                                  &post.FileName, &post.AreaName, &post.ToName, &post.FromName,
                                  &post.Subject, &post.YourAddress, &post.TheirAddress}) {
    FUZZ_CHECK(text->size() <= kMaxText);
  }
  for (const std::string* name : {&post.ToName, &post.FromName, &post.Subject}) {
    FUZZ_CHECK(name->find('_') == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parameters;
  std::string_view text = FuzzText(data, size);
  while (!text.empty() && parameters.size() < kMaxParameters) {
    size_t end = std::min(text.find('\n'), text.size());
    parameters.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  std::vector<std::string> uppers;
  uppers.reserve(parameters.size());
  for (const std::string& parameter : parameters) uppers.push_back(Upper(parameter));

  const ParsedCommandLine parsed = ParseCommandLine(parameters);
  CheckLengths(parsed);
  FUZZ_CHECK((parsed.Action == CommandLineAction::Menu) == parameters.empty());
  if (!uppers.empty() && IsHelp(uppers.front())) {
    FUZZ_CHECK(parsed.Action == CommandLineAction::Help);
  }
  if (parsed.Action == CommandLineAction::InvalidParameter) {
    auto named = std::find(uppers.begin(), uppers.end(), parsed.InvalidParameter);
    FUZZ_CHECK(named != uppers.end());
    FUZZ_CHECK(std::none_of(uppers.begin(), named, IsHelp));
  }
  if (parsed.Action == CommandLineAction::Jobs) {
    const CommandLine& c = parsed.Switches;
    FUZZ_CHECK(std::none_of(uppers.begin(), uppers.end(), IsHelp));
    FUZZ_CHECK(c.TwitFilter == Any(uppers, "/P"));
    FUZZ_CHECK(c.Netmail == Any(uppers, "/N"));
    FUZZ_CHECK(c.ScanFileRemoval == Any(uppers, "/R"));
    FUZZ_CHECK(c.Delete == Any(uppers, "/D"));
    FUZZ_CHECK(c.PrivateMail == AnyStarts(uppers, "/E:"));
    FUZZ_CHECK(c.PrivateMailDays == LastValue(uppers, "/E:"));
    FUZZ_CHECK(c.Bulletin == AnyStarts(uppers, "/B="));
    FUZZ_CHECK(c.BulletinFile == LastValue(uppers, "/B="));
    FUZZ_CHECK(c.Post == AnyStarts(uppers, "/A="));
  }

  // Matching is blind to case: the same parameters in capitals give the
  // same action and the same jobs.
  const ParsedCommandLine shouted = ParseCommandLine(uppers);
  FUZZ_CHECK(shouted.Action == parsed.Action);
  FUZZ_CHECK(shouted.InvalidParameter == parsed.InvalidParameter);
  const CommandLine &a = parsed.Switches, &b = shouted.Switches;
  FUZZ_CHECK(a.TwitFilter == b.TwitFilter && a.Netmail == b.Netmail &&
             a.ScanFileRemoval == b.ScanFileRemoval && a.Delete == b.Delete &&
             a.PrivateMail == b.PrivateMail && a.Bulletin == b.Bulletin && a.Post == b.Post);
  FUZZ_CHECK(a.PrivateMailDays == b.PrivateMailDays && a.BulletinFile == b.BulletinFile);
  FUZZ_CHECK(a.PostRequest.FileName == b.PostRequest.FileName &&
             a.PostRequest.AreaName == b.PostRequest.AreaName &&
             a.PostRequest.Type == b.PostRequest.Type);
  return 0;
}
