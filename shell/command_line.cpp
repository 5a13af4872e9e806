/*
 * Turns the parameters of a run into one CommandLine of flags and texts, or into a request for the
 * menu, the help screen or an error. ParseCommandLine passes the parameters in order to
 * ApplyRules, which fills the shared CommandLine; order matters for the auto-post switches, which
 * need /A= before them. Numbers and file names are stored as text and not checked here.
 * MissingPostSwitch judges the finished request, while AsksForWhatIf and AsksForVersion scan the
 * raw parameters without a parse.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <string_view>

#include "console/text_helpers.h"

namespace {

// Characters `from` (counting from 1) to the end; empty when shorter.
std::string From(std::string_view s, size_t from) {
  // "/E:30" from 4 gives "30"; a bare "/E:" has only 3 characters and gives an empty text.
  return from - 1 < s.size() ? std::string(s.substr(from - 1)) : std::string();
}

// Lets a name or subject with blanks be given as one parameter: "-T=Jean_Luc" becomes "Jean Luc".
std::string Blanks(std::string text) {
  for (char& ch : text) {
    if (ch == '_') ch = ' ';
  }
  return text;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Applies every rule that matches; false when none did.
bool ApplyRules(const std::string& typed, const std::string& upper, CommandLine& c) {
  bool matched = false;
  auto rule = [&](bool applies) {
    matched |= applies;
    return applies;
  };
  if (rule(upper == "/N")) c.Netmail = true;
  if (rule(upper == "/P")) c.TwitFilter = true;
  if (rule(upper == "/R")) c.ScanFileRemoval = true;
  if (rule(upper == "/D")) c.Delete = true;
  if (rule(upper == "/W")) c.WhatIf = true;
  if (rule(upper == "/U")) c.Undo = true, c.UndoRuns = "1";
  if (rule(StartsWith(upper, "/U:"))) c.Undo = true, c.UndoRuns = From(upper, 4);
  if (rule(StartsWith(upper, "/B="))) c.Bulletin = true, c.BulletinFile = From(upper, 4);
  if (rule(StartsWith(upper, "/E:"))) c.PrivateMail = true, c.PrivateMailDays = From(upper, 4);
  if (rule(StartsWith(upper, "/A="))) {
    c.Post = true;
    // A second /A= replaces the file and resets the area and both addresses, but keeps the names,
    // the subject and the type flags given before it.
    c.PostRequest.FileName = From(upper, 4);
    c.PostRequest.AreaName.clear();
    c.PostRequest.YourAddress = c.PostRequest.TheirAddress = "0:0/0.0";
  }
  // The switches that complete an auto-post request count only after /A=.
  if (!c.Post) return matched;
  // Before /A= these switches match no rule, so "-T=Sysop /A=NEWS.TXT" is refused as an invalid
  // parameter. Names and subject are taken from the typed text to keep their case; the area and
  // the addresses are upper-cased.
  AutoPostRequest& post = c.PostRequest;
  if (rule(StartsWith(upper, "-T="))) post.ToName = Blanks(From(typed, 4));
  if (rule(StartsWith(upper, "-F="))) post.FromName = Blanks(From(typed, 4));
  if (rule(StartsWith(upper, "-S="))) post.Subject = Blanks(From(typed, 4));
  // "/T=" passes this test too but takes none of the branches; its own rule below stores the
  // address. When several types are given the last one sets Type, yet the flags of the earlier
  // ones stay set.
  if (rule(StartsWith(upper, "/T"))) {
    if (upper.size() >= 3 && upper[2] == 'E') {
      post.Type = MessageType::Email, c.EmailGiven = true, post.AreaName = "EMAIL";
    } else if (upper.size() >= 3 && upper[2] == 'N') {
      post.Type = MessageType::Netmail, c.NetmailGiven = true, post.AreaName = "EMAIL";
    } else if (StartsWith(upper, "/TP=")) {
      post.Type = MessageType::Public, c.PublicGiven = true, post.AreaName = From(upper, 5);
    }
  }
  if (rule(StartsWith(upper, "/Y="))) post.YourAddress = From(upper, 4);
  if (rule(StartsWith(upper, "/T="))) post.TheirAddress = From(upper, 4);
  return matched;
}

}  // namespace

// The first help switch or unknown parameter ends the parse, so "/D /H" shows help and "/X /H"
// reports /X. No job starts until the whole line has been read, so a bad last parameter also holds
// back the jobs named before it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& parameters) {
  ParsedCommandLine result;
  if (parameters.empty()) return result;
  result.Action = CommandLineAction::Jobs;
  for (const std::string& parameter : parameters) {
    const std::string typed = CutText(parameter);
    const std::string upper = UpperCase(typed);
    if (upper == "-H" || upper == "/H" || upper == "-?" || upper == "/?" || upper == "--HELP") {
      result.Action = CommandLineAction::Help;
      return result;
    }
    if (!ApplyRules(typed, upper, result.Switches)) {
      result.Action = CommandLineAction::InvalidParameter;
      result.InvalidParameter = upper;
      return result;
    }
  }
  return result;
}

bool AsksForWhatIf(const std::vector<std::string>& parameters) {
  // Cut and upper-cased exactly as in ParseCommandLine, so that both recognise the same /W.
  return std::any_of(parameters.begin(), parameters.end(),
                     [](const std::string& p) { return UpperCase(CutText(p)) == "/W"; });
}

bool AutoPostIncomplete(const CommandLine& c) {
  return !MissingPostSwitch(c).empty();
}

// Names just the first gap found. An empty area after /TP= or an empty file name after /A= is not
// looked for here; the batch run checks those itself.
std::string MissingPostSwitch(const CommandLine& c) {
  const AutoPostRequest& post = c.PostRequest;
  if (!c.EmailGiven && !c.NetmailGiven && !c.PublicGiven)
    return "no message type (/TE, /TN or /TP=)";
  if (post.ToName.empty()) return "no to name (-T=)";
  if (post.FromName.empty()) return "no from name (-F=)";
  if (post.Subject.empty()) return "no subject (-S=)";
  // /A= preset both addresses to "0:0/0.0", so one is empty only when /Y= or /T= came with nothing
  // after it; leaving the switch out is accepted.
  if (c.NetmailGiven && post.YourAddress.empty()) return "no address of yours (/Y=)";
  if (c.NetmailGiven && post.TheirAddress.empty()) return "no address of theirs (/T=)";
  return {};
}

// ParseCommandLine has no rule for --version and would refuse it as invalid, so this has to be
// asked first.
bool AsksForVersion(const std::vector<std::string>& parameters) {
  for (const std::string& parameter : parameters) {
    if (UpperCase(parameter) == "--VERSION") return true;
  }
  return false;
}
