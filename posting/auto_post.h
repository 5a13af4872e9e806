// Auto-post: a text file becomes a message of the BBS, as private e-mail to
// a user, as netmail to a network address, or as a public message in an
// area. Run from the nightly event's command line or from the main menu.
#pragma once

#include <string>
#include <string_view>

#include "bbsdata/bbs.h"

enum class MessageType { Email = 0, Netmail = 1, Public = 2 };

struct AutoPostRequest {
  std::string FileName;  // the text file, relative to the main directory unless it has a path
  MessageType Type = MessageType::Email;
  std::string AreaName;  // the area's file name; "EMAIL" for e-mail and netmail
  std::string ToName, FromName, Subject;
  std::string YourAddress, TheirAddress;  // netmail only, zone:net/node.point
};

// Posts one message: the text is appended to the base first and the header
// last, so a header never points at text that is not there, and a failure
// after the text went in takes it out again. A stop (SIGTERM) waits until
// the message is whole. An e-mail raises the recipient's MailWaiting by one.
// Every refusal is shown on screen and leaves every file as it was.
void AutoPost(Bbs& bbs, const AutoPostRequest& post);

// The first character and every character after a blank or "-" upper-cased
// (a-z only); nothing is lowered: "jean-luc o'neil" -> "Jean-Luc O'neil".
std::string CapitaliseName(std::string_view name);

// The most bytes a message text may take: TextLength is 16 bits wide.
constexpr size_t kMaxTextLength = 65535;
