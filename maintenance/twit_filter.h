// The twit filter behind /P: deletes the FidoNet *.MSG files written by or
// to a user on the twit list. With /N it first looks at every message of
// the netmail directory; then, in each echomail area whose "Scan For Twits"
// is on, at the messages numbered above the directory's scan mark
// (TARNBEK.SCN), so each echomail message is looked at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/bbs.h"
#include "bbsdata/msg_file_header.h"

// Runs the whole job on its progress screen; the caller has drawn the
// backdrop and restores the full screen afterwards.
void RunTwitFilter(Bbs& bbs, bool netmail);

// The twit slot (0-9) that removes a message with these names, if any:
// either name, upper-cased (a-z), equal to a non-empty twit name; the
// lowest slot wins. A message with an empty name stays.
using TwitNames = std::array<std::string, SettingsRecord::kTwits>;
TwitNames TwitNamesOf(const SettingsRecord& settings);
std::optional<int> MatchingTwitSlot(const TwitNames& twits, const MsgFileNames& names);

// The message number of a *.MSG file name (the name without its last four
// characters) as a signed 16-bit number, or nothing when it is not one.
std::optional<int16_t> MessageNumber(std::string_view fileName);

// The directory label of the progress screen: the path from its
// second-to-last backslash on ("C:\FIDO\ECHO1\" gives "\ECHO1\").
std::string ShortDirectoryLabel(std::string_view directory);
