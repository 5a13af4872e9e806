#include "posting/auto_post.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/report.h"
#include "console/stop_request.h"
#include "console/test_seam.h"
#include "console/text_file.h"
#include "console/text_helpers.h"
#include "console/what_if_run.h"
#include "posting/net_address.h"

namespace {

constexpr std::string_view kTearLine = "--- Renegade v1-2 Exp";
constexpr int kAddressEntries = 10;

// What the checks found out, everything the message is built from.
struct Posting {
  FoundUser Sender;
  std::optional<FoundUser> Recipient;  // e-mail only
  ParsedNetAddress Yours, Theirs;      // netmail only
  std::optional<AreaFile> Areas;       // public only: MBASES.DAT, open
  uint32_t AreaNumber = 0;             // and the chosen record
  AreaRecord Area;                     // as read again before posting
  std::vector<std::string> Lines;      // the text file's lines, at most 255 characters each
  size_t TextBytes = 0;                // their stored size, counted up to just past the limit
  bool Network = false;                // tear and origin lines, a dated OriginDate
};

// The small title-less windows of the refusals: held for two seconds.
void RefusalWindow(int left, int right, int column, std::string_view text) {
  DrawStandardFrame({left, 11, right, 13});
  WritePipedAt(column, 12, text);
  Delay(2000);
}

// Every refusal is logged under "%" and makes the run's exit level 2, so a
// post that never happened is noticed in the log and by the event batch.
void Refuse(const AutoPostRequest& post, const std::string& reason) {
  RefuseJob('%', "Auto-Post " + post.FileName + " Refused - " + reason);
}

bool FindParties(const Bbs& bbs, const AutoPostRequest& post, Posting& posting) {
  std::optional<UserFile> users = bbs.RequireUsers();
  std::optional<FoundUser> sender = FindUserByName(*users, post.FromName);
  if (post.Type == MessageType::Email) posting.Recipient = FindUserByName(*users, post.ToName);
  users->Close();
  if (!sender) {
    RefusalWindow(28, 50, 30, "|17|03From User Not Found");
    Refuse(post, "From User Not Found: " + post.FromName);
    return false;
  }
  if (post.Type == MessageType::Email && !posting.Recipient) {
    RefusalWindow(28, 50, 31, "|17|03To User Not Found");
    Refuse(post, "To User Not Found: " + post.ToName);
    return false;
  }
  posting.Sender = *sender;
  return true;
}

// The whole text is read before anything is written, so that a text too
// long for one message is refused with the base untouched. Reading stops
// once the text is past the limit: it is refused whatever follows. Only an
// ordinary file is read (never a FIFO or device, which would never end),
// and no more of it than a message could hold, however long its lines.
bool ReadText(const AutoPostRequest& post, Posting& posting) {
  // Every stored line takes at least its length byte; a longer line is cut,
  // so a text of more raw bytes than this can never fit.
  constexpr uint64_t kMaxRawBytes = uint64_t{kMaxTextLength} * 16;
  auto text = TextReader::Open(post.FileName, kMaxRawBytes);
  if (!text) {
    MissingFileNotice(post.FileName);
    Refuse(post, "Text File " + FileMessage(post.FileName, post.FileName, text.Error(),
                                            text.Fault(), FileUse::Read));
    return false;
  }
  std::string line;
  while (posting.TextBytes <= kMaxTextLength && text->ReadLine(line)) {
    posting.TextBytes += line.size() + 1;
    posting.Lines.push_back(line);
  }
  if (text->Cut()) posting.TextBytes = kMaxTextLength + 1;  // longer than any message
  text->Close();
  return true;
}

bool FindArea(const Bbs& bbs, const AutoPostRequest& post, Posting& posting) {
  auto areas = bbs.OpenAreas();
  if (!areas) {
    MissingFileNotice(kAreaFileName);
    Refuse(post, FileMessage(kAreaFileName, bbs.AreaFilePath(), areas.Error(), FileUse::Write));
    return false;
  }
  AreaFile& opened = posting.Areas.emplace(std::move(*areas));
  const uint32_t count = opened.Count();
  for (uint32_t k = 0; k < count; ++k) {
    if (opened.Read(k).FileName() == post.AreaName) {
      posting.AreaNumber = k;
      return true;
    }
  }
  RefusalWindow(30, 48, 32, "|17|03Area Not Found.");
  Refuse(post, "Area Not Found: " + post.AreaName);
  return false;
}

bool CheckAddresses(const Bbs& bbs, const AutoPostRequest& post, Posting& posting) {
  for (auto [typed, parsed, whose] :
       {std::tuple{&post.YourAddress, &posting.Yours, "Your Address "},
        std::tuple{&post.TheirAddress, &posting.Theirs, "Their Address "}}) {
    *parsed = ParseNetAddress(*typed);
    if (!parsed->Error.empty()) {
      WriteText(parsed->Error);
      WriteLineEnd();
      Delay(1000);
      Refuse(post, whose + *typed + ": " + std::string(parsed->Error));
      return false;
    }
  }
  for (int i = 0; i < kAddressEntries; ++i) {
    if (bbs.Config.Address(i) == posting.Yours.Address) return true;
  }
  RefusalWindow(30, 48, 32, "|17|03Invalid Address");
  Refuse(post, "Invalid Address: " + FormatAddress(posting.Yours.Address) +
                   " is none of the BBS's network addresses");
  return false;
}

// The origin line of a public echomail or groupmail area. An AddressIndex
// the area editor does not offer (above 9) would point past the table: such
// an area speaks with the BBS's main address, entry 0.
std::string AreaOriginLine(const Bbs& bbs, const AreaRecord& area) {
  const int index = area.AddressIndex() < kAddressEntries ? area.AddressIndex() : 0;
  return " * Origin: " + area.OriginLine().Bytes() + " (" +
         FormatAddress(bbs.Config.Address(index)) + ")";
}

// The lines that follow the text: an empty line, and in a network message
// the tear line and the origin line.
std::vector<std::string> ClosingLines(const Bbs& bbs, const AutoPostRequest& post,
                                      const Posting& posting) {
  std::vector<std::string> lines{""};
  if (!posting.Network) return lines;
  lines.emplace_back(kTearLine);
  if (post.Type == MessageType::Netmail) {
    lines.push_back(" * Origin: " + bbs.Config.DefaultOrigin() + " (" +
                    TypedAddressText(posting.Yours) + ")");
  } else {
    lines.push_back(AreaOriginLine(bbs, posting.Area));
  }
  return lines;
}

size_t StoredSize(const std::vector<std::string>& lines) {
  size_t bytes = 0;
  for (const std::string& line : lines) bytes += std::min(line.size(), kMaxText) + 1;
  return bytes;
}

void TooLargeNotice(const AutoPostRequest& post) {
  std::string name(post.FileName);
  if (name.size() > 30) name = "..." + name.substr(name.size() - 27);
  DrawStandardFrame({14, 11, 66, 13});
  GotoXY(40 - int(name.size() + 19) / 2, 12);
  WritePiped("|15Too Large To Post: |14");
  WriteData(name);
  Delay(2000);
  Refuse(post, "Too Large To Post: more than " + std::to_string(kMaxTextLength) +
                   " bytes of text in one message");
}

void FillParty(MessageParty party, uint16_t userNumber, const std::string& name,
               const std::string& realName, const NetAddress& address) {
  party.SetUserNumber(userNumber);
  party.SetName(name);
  party.SetRealName(realName);
  party.SetAltName(name);
  party.SetAddress(address);
}

MessageHeader NewHeader(const Bbs& bbs, const AutoPostRequest& post, const Posting& posting,
                        int32_t textStart, uint16_t textLength) {
  const DosDateTime now = Now();
  const FoundUser& from = posting.Sender;
  const std::string to = CapitaliseName(post.ToName);
  MessageHeader header;  // all zero: the bytes and flags not set below
  const bool netmail = post.Type == MessageType::Netmail;
  FillParty(header.From(), uint16_t(from.RecordNumber), from.Name, from.RealName,
            netmail ? posting.Yours.Address : NetAddress{});
  if (post.Type == MessageType::Email && posting.Recipient) {  // a checked e-mail has one
    const FoundUser& user = *posting.Recipient;
    FillParty(header.To(), uint16_t(user.RecordNumber), user.Name, user.RealName, {});
  } else {
    FillParty(header.To(), 0, to, to, netmail ? posting.Theirs.Address : NetAddress{});
  }
  header.SetTextStart(textStart);
  header.SetTextLength(textLength);
  header.SetDateStamp(DateStamp(now));
  if (post.Type != MessageType::Public) header.SetFlag(MessageStatus::Private);
  if (netmail) header.SetFlag(MessageStatus::NetMail);
  header.SetSubject(post.Subject);
  header.SetOriginDate(posting.Network ? OriginDateText(now) : "Local");
  header.SetConfigFlags(bbs.Config.ConfigFlags());
  return header;
}

// Every check that can refuse a posting, in the order the sysop meets them;
// nothing has been written when one refuses.
bool CheckPosting(const Bbs& bbs, const AutoPostRequest& post, Posting& posting) {
  if (post.FileName.empty() || post.AreaName.empty() || post.ToName.empty() ||
      post.FromName.empty() || post.Subject.empty()) {
    return false;
  }
  if (!FindParties(bbs, post, posting)) return false;
  if (!ReadText(post, posting)) return false;
  if (post.Type == MessageType::Public && !FindArea(bbs, post, posting)) return false;
  if (post.Type == MessageType::Netmail && !CheckAddresses(bbs, post, posting)) return false;
  return true;
}

// The .DAT cut back to its length before the post. Its bytes past that are
// this post's text alone only while the file is no longer than before plus
// what was appended (a failing write may have taken part of a line); a
// longer file holds another node's message too, and stays.
void TakeBackText(MessageTextFile& text, uint64_t before, uint16_t appended) noexcept {
  try {
    const uint64_t size = text.Size();
    if (size > before && size <= before + appended + MessageTextFile::kMaxLine + 1) {
      text.Truncate(before);
    }
  } catch (...) {
    // The disk refuses even that: the post's own error is the one to report.
  }
}

// The message as the night's report tells it, and the two files it went to.
void ReportPosting(const AutoPostRequest& post, const Posting& posting, uint16_t textLength,
                   uint32_t number) {
  const std::string base = post.Type == MessageType::Public ? post.AreaName : "EMAIL";
  const std::string where =
      post.Type == MessageType::Public
          ? StripCodes(posting.Area.Description()).Bytes()
          : std::string(post.Type == MessageType::Netmail ? "Netmail" : "Private Mail");
  const std::string at = post.Type == MessageType::Netmail
                             ? " at " + FormatAddress(posting.Theirs.Address)
                             : std::string();
  ReportLine(post.FileName + ": " + Counted(posting.Lines.size(), "line") + ", from " +
             posting.Sender.Name + " to " + CapitaliseName(post.ToName) + at + ", subject " +
             post.Subject + ", in " + where);
  ReportAction("Wrote message " + std::to_string(number) + " of " + base + ": " +
               Counted(textLength, "byte") + " of text at the end of " + base +
               std::string(kTextExtension) + ", its header at the end of " + base +
               std::string(kHeaderExtension));
}

// The message as one unit: text, header, the recipient's count, the area's
// flag and the log line, with no stop between them (a SIGTERM is acted on
// after the log line). Text first, header last: a header never points at
// text that is not there, and a post that fails after its text went in
// takes the text out again, unless another node has appended after it.
uint16_t PostMessage(const Bbs& bbs, const AutoPostRequest& post, Posting& posting,
                     const std::vector<std::string>& closing, MessageTextFile& text,
                     MessageHeaderFile& headers, std::optional<UserFile>& users) {
  StopHold hold;
  const uint64_t before = text.Size();
  const int32_t textStart = text.NextTextStart();
  uint16_t textLength = 0;
  try {
    for (const std::string& line : posting.Lines) textLength += text.AppendLine(line);
    for (const std::string& line : closing) textLength += text.AppendLine(line);
    AtTestSeam("after-post-text");
    headers.Append(NewHeader(bbs, post, posting, textStart, textLength));
  } catch (...) {
    TakeBackText(text, before, textLength);
    throw;
  }
  ReportPosting(post, posting, textLength, headers.Count());
  if (users && posting.Recipient) {
    const uint16_t number = uint16_t(posting.Recipient->RecordNumber);
    if (RaiseMailWaiting(*users, number)) {
      ReportAction("Raised the mail waiting of " + posting.Recipient->Name + " (user " +
                   std::to_string(number) + ") by 1, to " +
                   std::to_string(users->Read(number).MailWaiting()));
    }
    users->Close();
  }
  if (post.Type == MessageType::Public && posting.Areas) {
    AreaRecord area = posting.Areas->Read(posting.AreaNumber);
    area.SetBaseFlags(area.BaseFlags() | BaseFlag::AutoPosted);
    posting.Areas->Write(posting.AreaNumber, area);
    ReportAction("Wrote " + std::string(kAreaFileName) + " record " +
                 std::to_string(posting.AreaNumber + 1) + " (" +
                 StripCodes(area.Description()).Bytes() + "): its auto-posted flag set");
    LogEntry('%', "Auto-Posted " + post.FileName + " in " + StripCodes(area.Description()).Bytes());
    posting.Areas->Close();
  } else {
    LogEntry('%', "Auto-Posted " + post.FileName + " in Private Mail");
  }
  return textLength;
}

}  // namespace

std::string CapitaliseName(std::string_view name) {
  std::string text(name);
  for (size_t i = 0; i < text.size(); ++i) {
    const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-';
    if (wordStart && text[i] >= 'a' && text[i] <= 'z') text[i] = char(text[i] - 'a' + 'A');
  }
  return text;
}

void AutoPost(Bbs& bbs, const AutoPostRequest& post) {
  Posting posting;
  if (!CheckPosting(bbs, post, posting)) return;

  auto headers = bbs.OpenHeaders(post.AreaName);
  auto text = bbs.OpenTexts(post.AreaName);
  if (!headers || !text) {
    MissingFileNotice(post.AreaName);
    const std::string_view extension = headers ? kTextExtension : kHeaderExtension;
    Refuse(post,
           "Message Base " + FileMessage(post.AreaName + std::string(extension),
                                         bbs.BaseFilePath(post.AreaName, extension),
                                         headers ? text.Error() : headers.Error(), FileUse::Write));
    return;
  }
  // Netmail always travels the network; a public area does when it is not local.
  if (post.Type == MessageType::Public && posting.Areas) {  // a checked public post has it open
    posting.Area = posting.Areas->Read(posting.AreaNumber);
  }
  posting.Network = post.Type == MessageType::Netmail ||
                    (post.Type == MessageType::Public && posting.Area.BaseType() != 0);
  const std::vector<std::string> closing = ClosingLines(bbs, post, posting);
  if (posting.TextBytes + StoredSize(closing) > kMaxTextLength) {
    TooLargeNotice(post);
    return;
  }

  // E-mail raises the recipient's count of waiting mail right after its
  // header, so USERS.DAT is opened first: one that cannot be opened stops
  // the post before anything is written.
  std::optional<UserFile> users;
  if (post.Type == MessageType::Email) users = bbs.RequireUsers();
  const uint16_t textLength = PostMessage(bbs, post, posting, closing, *text, *headers, users);
  text->Close();
  headers->Close();
  if (WhatIfRun()) {
    WritePipedLine("|03Would Post " + std::to_string(posting.Lines.size()) + " Lines, " +
                   std::to_string(textLength) + " Bytes, To " + CapitaliseName(post.ToName) +
                   " In " +
                   (post.Type == MessageType::Public ? post.AreaName : std::string("EMAIL")));
  }
}
