/*
 * Checks AutoPost, which appends a text file as a message to a base: the text goes to the .DAT
 * file, then a header to the .HDR file. Depending on the type it also raises the recipient's
 * waiting mail or flags the area, and it ends with a log line. Most tests take a snapshot of the
 * tree, work out the bytes that should change, and compare everything, so a stray write fails too.
 * Later tests break into a post with a write error or a stop request, where the order of text and
 * header matters, and run posting together with the mail clean-up.
 */
#include "posting/auto_post.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/platform/run_time_error.h"
#include "console/platform/stop_request.h"
#include "console/platform/test_seam.h"
#include "console/program_exit.h"
#include "console/test_seam.h"
#include "posting_fixture.h"
#include "shell/startup.h"

namespace {

// A stored line of a message text: the length byte, then the characters.
std::string Line(std::string_view text) {
  // The length has to fit in one byte, so text may have at most 255 characters. An empty line is a
  // single zero byte.
  return std::string(1, char(text.size())) + std::string(text);
}

std::string Bytes(const MessageHeader& header) {
  return std::string(header.Raw.begin(), header.Raw.end());
}

// UserNumber is 0 for a party without a user record. Address holds zone, net, node and point in
// that order, so 2:999/20 is {2, 999, 20, 0}.
struct Party {
  uint16_t UserNumber;
  std::string Name, RealName;
  std::array<uint16_t, 4> Address;
};

// A header image laid out by hand, offset by offset, every other byte 0.
struct WantedHeader {
  // TextStart counts from 1: after the 10 bytes of old text in the fixture's bases, a new message
  // starts at 11.
  Party From, To;
  int32_t TextStart;
  uint16_t TextLength;
  uint8_t Status;
  std::string Subject, OriginDate;
};
// The offsets are written out as numbers and not taken from HeaderLayout, so that a wrong offset
// there cannot cancel itself out in the comparison.
std::string HeaderImage(const WantedHeader& w) {
  std::array<uint8_t, 326> b{};
  // Both parties have the same layout of 122 bytes, From at 0 and To at 122, which is why the next
  // field is at 244. The name is stored twice, at 3 and at 77, with the real name between them.
  for (auto [at, party] : {std::pair{size_t(0), &w.From}, std::pair{size_t(122), &w.To}}) {
    PutWord(b, at + 1, party->UserNumber);
    PutPString(b, at + 3, 36, party->Name);
    PutPString(b, at + 40, 36, party->RealName);
    PutPString(b, at + 77, 36, party->Name);
    for (size_t i = 0; i < 4; ++i) PutWord(b, at + 114 + 2 * i, party->Address[i]);
  }
  PutInt32(b, 244, w.TextStart);
  PutWord(b, 248, w.TextLength);
  // The stamp counts the day of the month itself, not the days before it: 56 years of 365 days, 14
  // leap days, 334 days before December and 22 make 20810 days. Times 86400, plus 32587 seconds
  // for the time of day, that is 1798016587, one day more than Unix time.
  PutInt32(b, 252, 1798016587);  // Tue 22 Dec 2026 09:03:07
  b[257] = w.Status;
  PutPString(b, 260, 40, w.Subject);
  PutPString(b, 301, 19, w.OriginDate);
  PutWord(b, 322, 0x1234);  // RENEGADE.DAT offset 6446 in the fixture
  return std::string(b.begin(), b.end());
}

const std::string kOldText(10, 'x');
// The stored text closes with an empty line. The bytes are 10 + 12 + 1 = 23, the text length that
// the cases below expect before any tear or origin line.
const std::string kNewsText = Line("Hello all") + Line("Second line") + Line("");
const std::string kTear = Line("--- Renegade v1-2 Exp");
const Party kHarbourMaster{1, "HARBOUR MASTER", "Eliza Quay", {0, 0, 0, 0}};

// A request that the fixture accepts for e-mail and public posts; tests change single fields of
// it. Netmail also needs both addresses filled in.
AutoPostRequest Post(MessageType type, std::string_view base, std::string_view to) {
  return {"NEWS.TXT", type, std::string(base), std::string(to), "harbour master", "Tide tables",
          "",         ""};
}

class AutoPostTest : public PostingTest {
 protected:
  std::string OldHeader() const { return Bytes(MakeHeader(StampDaysBefore(TestMoment(), 3))); }
  bool LoggedPost() const {
    for (const std::string& line : LogLines(bbs)) {
      if (line.find("Auto-Posted") != std::string::npos) return true;
    }
    return false;
  }
  // Reads the byte straight from user record 2, so the check does not depend on the code that
  // updates it. The cast keeps counts above 127 positive.
  uint8_t JohnsMailWaiting() const {
    return uint8_t(
        bbs.ReadFile("Data/Users.Dat").at(2 * UserRecord::Size + UserLayout::MailWaiting));
  }
  // A fresh fixture for the next row of a table.
  void Restart() {
    // Without this the messages, flags, pauses and screen of one row would still be there when the
    // next one is compared.
    TearDown();
    SetUp();
  }
};

struct PostCase {
  std::string Label;
  AutoPostRequest Post;
  std::string Base;  // host name of the base files
  std::string Text;  // the bytes appended to the .DAT file
  WantedHeader Header;
  std::string LogText;
};

// Each row starts from the tree as it is before the post and adds the exact bytes expected.
// Whatever else the post changed in the snapshot would show as a difference; the log line is
// checked on its own.
TEST_F(AutoPostTest, EachTypeAppendsItsTextAndThenItsHeader) {
  AutoPostRequest email = Post(MessageType::Email, "EMAIL", "john doe");
  email.FromName = "eliza quay";  // found by the real name; stored names go in the header
  AutoPostRequest netmail = Post(MessageType::Netmail, "EMAIL", "jean-luc o'neil");
  netmail.YourAddress = "2:999/10";
  netmail.TheirAddress = "2:999/20";
  const std::string netOrigin = Line(" * Origin: The Quiet Harbour BBS (2:999/10.0)");
  const std::string echoOrigin = Line(" * Origin: Quiet Harbour Echo (1:103/203.3)");
  // The netmail recipient is not looked up as a user: the number is 0, the typed name is
  // capitalised and stored in both name fields, and the address comes from the request.
  const Party party{0, "Jean-Luc O'neil", "Jean-Luc O'neil", {2, 999, 20, 0}};
  // Local mail carries neither tear nor origin line and has "Local" as its origin date; the other
  // two carry both lines and a date. For echomail the length is 23 + 22 + 44 = 89 bytes, each line
  // counted with its length byte.
  const std::vector<PostCase> cases = {
      {"e-mail",
       email,
       "Email",
       kNewsText,
       {kHarbourMaster,
        {2, "JOHN DOE", "Johnny Doe", {0, 0, 0, 0}},
        11,
        23,
        0x40,
        "Tide tables",
        "Local"},
       "Auto-Posted NEWS.TXT in Private Mail"},
      {"netmail",
       netmail,
       "Email",
       kNewsText + kTear + netOrigin,
       {{1, "HARBOUR MASTER", "Eliza Quay", {2, 999, 10, 0}},
        party,
        11,
        uint16_t(23 + kTear.size() + netOrigin.size()),
        0x60,
        "Tide tables",
        "22 Dec 26  09:03:07"},
       "Auto-Posted NEWS.TXT in Private Mail"},
      {"echomail",
       Post(MessageType::Public, "ECHO1", "all"),
       "Echo1",
       kNewsText + kTear + echoOrigin,
       {kHarbourMaster,
        {0, "All", "All", {0, 0, 0, 0}},
        11,
        uint16_t(23 + kTear.size() + echoOrigin.size()),
        0x00,
        "Tide tables",
        "22 Dec 26  09:03:07"},
       "Auto-Posted NEWS.TXT in Fido Chat"},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.Label);
    auto want = Snapshot();
    // Only e-mail is delivered to a user of this board, so only there does a count in the user
    // file go up.
    if (c.Post.Type == MessageType::Email) {
      want["Data/Users.Dat"][2 * UserRecord::Size + UserLayout::MailWaiting] += 1;
    }
    want["Msgs/" + c.Base + ".Dat"] += c.Text;
    want["Msgs/" + c.Base + ".Hdr"] += HeaderImage(c.Header);
    if (c.Post.Type == MessageType::Public) {
      std::vector<AreaRecord> areas = FixtureAreas();
      // The fixture's flags 0x8123 become 0x8523: the new bit is added and those already set must
      // survive.
      areas[1].SetBaseFlags(0x8123 | 0x0400);  // bit 10: auto-posted
      want["Data/Mbases.Dat"] = RecordImages(areas);
    }
    AutoPost(context, c.Post);
    EXPECT_EQ(Snapshot(), want);
    EXPECT_EQ(LogLines(bbs).back(), Logged(c.LogText));
    EXPECT_TRUE(Clock().Pauses().empty());
    Restart();
  }
}

// The area's own type decides about tear and origin, not the message type: this is a public post
// like the echomail case above, yet it is stored like local mail.
TEST_F(AutoPostTest, LocalAreaGetsNeitherTearNorOriginAndIsLocal) {
  AutoPost(context, Post(MessageType::Public, "LOCAL1", "all"));
  EXPECT_EQ(bbs.ReadFile("Msgs/Local1.Dat"), kOldText + kNewsText);
  EXPECT_EQ(bbs.ReadFile("Msgs/Local1.Hdr"),
            OldHeader() + HeaderImage({kHarbourMaster,
                                       {0, "All", "All", {0, 0, 0, 0}},
                                       11,
                                       23,
                                       0x00,
                                       "Tide tables",
                                       "Local"}));
  EXPECT_EQ(ReadAreaFile(bbs)[0].BaseFlags(), uint16_t(FixtureAreas()[0].BaseFlags() | 0x0400));
  EXPECT_EQ(LogLines(bbs).back(), Logged("Auto-Posted NEWS.TXT in Local Chat"));
}

// A file without any line still gives the closing empty line, so the message has 1 + 22 + 44 = 67
// bytes, not just the two lines added to it.
TEST_F(AutoPostTest, EmptyTextInEchoAreaIsOneEmptyLineWithTearAndOrigin) {
  bbs.WriteFile("Empty.Txt", "");
  AutoPostRequest post = Post(MessageType::Public, "ECHO1", "all");
  post.FileName = "EMPTY.TXT";
  AutoPost(context, post);
  const std::string origin = Line(" * Origin: Quiet Harbour Echo (1:103/203.3)");
  EXPECT_EQ(bbs.ReadFile("Msgs/Echo1.Dat"), kOldText + Line("") + kTear + origin);
  EXPECT_EQ(ReadHeaderFile(bbs, "Echo1").back().TextLength(), 1 + kTear.size() + origin.size());
}

// The 45 characters beyond 255 are dropped, not carried over to a new line. The stored lines take
// 256, 4 and 1 bytes.
TEST_F(AutoPostTest, LineOf300CharactersKeepsItsFirst255) {
  bbs.WriteFile("Long.Txt", std::string(255, 'a') + std::string(45, 'b') + "\r\nend\r\n");
  AutoPostRequest post = Post(MessageType::Email, "EMAIL", "john doe");
  post.FileName = "LONG.TXT";
  AutoPost(context, post);
  EXPECT_EQ(bbs.ReadFile("Msgs/Email.Dat"),
            kOldText + Line(std::string(255, 'a')) + Line("end") + Line(""));
  EXPECT_EQ(ReadHeaderFile(bbs, "Email").back().TextLength(), 256 + 4 + 1);
}

// An address index beyond the table does not stop the post; the origin line then shows address
// entry 0.
TEST_F(AutoPostTest, AddressIndexPastTheTableSpeaksWithTheMainAddress) {
  std::vector<AreaRecord> areas = FixtureAreas();
  areas[1].SetAddressIndex(12);
  WriteAreas(areas);
  AutoPost(context, Post(MessageType::Public, "ECHO1", "all"));
  const std::string text = bbs.ReadFile("Msgs/Echo1.Dat");
  EXPECT_TRUE(text.ends_with(Line(" * Origin: Quiet Harbour Echo (1:100/200.0)")));
}

// The To name keeps 36 characters and the subject 40, the sizes of their header fields. The first
// z is capitalised because a recipient who is not looked up gets a capitalised name.
TEST_F(AutoPostTest, LongSubjectAndToNameAreCutToTheirFields) {
  AutoPostRequest post = Post(MessageType::Public, "ECHO1", std::string(40, 'z'));
  post.Subject = std::string(45, 's');
  AutoPost(context, post);
  MessageHeader header = ReadHeaderFile(bbs, "Echo1").back();
  EXPECT_EQ(header.To().Name(), "Z" + std::string(35, 'z'));
  EXPECT_EQ(header.To().AltName(), "Z" + std::string(35, 'z'));
  EXPECT_EQ(header.Subject(), std::string(40, 's'));
}

// A text that fills TextLength exactly: 255 lines of 255 characters, one of
// 253, and the closing empty line make 65535 stored bytes.
std::string FullText(size_t lastLine) {
  std::string text;
  for (int i = 0; i < 255; ++i) text += std::string(255, 'q') + "\r\n";
  return text + std::string(lastLine, 'q') + "\r\n";
}

TEST_F(AutoPostTest, TextOfExactly65535StoredBytesIsPosted) {
  bbs.WriteFile("Full.Txt", FullText(253));
  AutoPostRequest post = Post(MessageType::Email, "EMAIL", "john doe");
  post.FileName = "FULL.TXT";
  AutoPost(context, post);
  EXPECT_EQ(bbs.ReadFile("Msgs/Email.Dat").size(), 10u + 65535u);
  EXPECT_EQ(ReadHeaderFile(bbs, "Email").back().TextLength(), 65535);
}

// Prepare, where given, damages the tree or adds a file before the post; rows without it run on
// the fixture as it stands.
struct Refusal {
  std::string Label;
  AutoPostRequest Post;
  std::string Shown;  // text on the screen afterwards; empty: the screen stays blank
  std::vector<int> Pauses;
  std::function<void(TempBbs&)> Prepare = nullptr;
};

// A refusal must come before the first write, since nothing may differ afterwards, not even a
// count or a flag. A missing subject or file name is refused silently; the other cases show a
// window and pause.
TEST_F(AutoPostTest, EveryRefusalLeavesEveryFileAsItWas) {
  auto netmail = [](std::string_view yours, std::string_view theirs) {
    AutoPostRequest post = Post(MessageType::Netmail, "EMAIL", "someone");
    post.YourAddress = yours;
    post.TheirAddress = theirs;
    return post;
  };
  auto withFile = [](AutoPostRequest post, std::string_view name) {
    post.FileName = name;
    return post;
  };
  auto noSubject = Post(MessageType::Public, "ECHO1", "all");
  noSubject.Subject = "";
  auto unknownSender = Post(MessageType::Public, "ECHO1", "all");
  unknownSender.FromName = "nobody";
  // Area names must match in case, while user names need not. Both netmail addresses are parsed,
  // and an empty part counts as a bad one. A well-formed sender address is still refused when it
  // is not one of the board's own. FULL.TXT fits as e-mail, but the tear and origin lines of an
  // echo area add 66 bytes and take it to 65601.
  const std::vector<Refusal> cases = {
      {"no subject", noSubject, "", {}},
      {"no file name", withFile(Post(MessageType::Email, "EMAIL", "john doe"), ""), "", {}},
      {"sender unknown", unknownSender, "From User Not Found", {2000}},
      {"recipient unknown",
       Post(MessageType::Email, "EMAIL", "nobody"),
       "To User Not Found",
       {2000}},
      {"text file missing",
       withFile(Post(MessageType::Email, "EMAIL", "john doe"), "MISSING.TXT"),
       "Invalid Or Missing MISSING.TXT...",
       {2000}},
      {"area file missing",
       Post(MessageType::Public, "ECHO1", "all"),
       "Invalid Or Missing MBASES.DAT...",
       {2000},
       [](TempBbs& tree) { std::filesystem::remove(tree.HostPath("Data/Mbases.Dat")); }},
      {"area name differs in case",
       Post(MessageType::Public, "echo1", "all"),
       "Area Not Found.",
       {2000}},
      {"area without base files",
       Post(MessageType::Public, "NOFILES", "all"),
       "Invalid Or Missing NOFILES...",
       {2000}},
      {"e-mail text file missing",
       Post(MessageType::Email, "EMAIL", "john doe"),
       "Invalid Or Missing EMAIL...",
       {2000},
       [](TempBbs& tree) { std::filesystem::remove(tree.HostPath("Msgs/Email.Dat")); }},
      {"bad zone", netmail("x:999/10", "2:999/20"), "Zone Messed", {1000}},
      {"bad net", netmail("2:99x/10", "2:999/20"), "Net Messed", {1000}},
      {"empty net", netmail("2:/10", "2:999/20"), "Net Messed", {1000}},
      {"bad node, their address", netmail("2:999/10", "2:999/2x"), "Node Messed", {1000}},
      {"address ends in a full stop", netmail("2:999/10.", "2:999/20"), "Point Messed", {1000}},
      {"point not in the table", netmail("2:999/10.5", "2:999/20"), "Invalid Address", {2000}},
      {"address without a colon", netmail("999/10", "2:999/20"), "Invalid Address", {2000}},
      {"text over 65535 bytes",
       withFile(Post(MessageType::Email, "EMAIL", "john doe"), "BIG.TXT"),
       "Too Large To Post: BIG.TXT",
       {2000},
       [](TempBbs& tree) { tree.WriteFile("Big.Txt", FullText(254)); }},
      {"tear and origin push it over",
       withFile(Post(MessageType::Public, "ECHO1", "all"), "FULL.TXT"),
       "Too Large To Post: FULL.TXT",
       {2000},
       [](TempBbs& tree) { tree.WriteFile("Full.Txt", FullText(253)); }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.Label);
    if (c.Prepare) c.Prepare(bbs);
    // Taken after Prepare, so that the row's own change is not counted against the post.
    const auto before = Snapshot();
    const std::vector<std::string> screen = Screen();
    AutoPost(context, c.Post);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(LoggedPost());
    EXPECT_EQ(Clock().Pauses(), c.Pauses);
    // A silent refusal must leave the screen exactly as it was, not merely without a known
    // message.
    if (c.Shown.empty()) {
      EXPECT_EQ(Screen(), screen);
    } else {
      EXPECT_TRUE(OnScreen(c.Shown));
    }
    Restart();
  }
}

TEST_F(AutoPostTest, RefusalWindowsSitWhereTheSysopExpectsThem) {
  AutoPostRequest post = Post(MessageType::Email, "EMAIL", "nobody");
  AutoPost(context, post);
  EXPECT_EQ(ScreenText(12, 31, 47), "To User Not Found");
  EXPECT_EQ(ScreenAttr(31, 12), 0x13);
  Restart();
  AutoPost(context, Post(MessageType::Public, "GONE", "all"));
  EXPECT_EQ(ScreenText(12, 32, 46), "Area Not Found.");
}

// Without the user file no sender can be looked up, and the whole run ends with ProgramExit. This
// differs from the refusals above, which return to the caller.
TEST_F(AutoPostTest, MissingUserFileEndsTheRunAndChangesNothing) {
  std::filesystem::remove(bbs.HostPath("Data/Users.Dat"));
  const auto before = Snapshot();
  EXPECT_THROW(AutoPost(context, Post(MessageType::Email, "EMAIL", "john doe")), ProgramExit);
  EXPECT_EQ(Snapshot(), before);
}

// A disk that fills up while the text is written: the fatal error comes
// before the header, so the base never holds a header without its text.
TEST_F(AutoPostTest, WriteErrorInTheTextLeavesNoHeader) {
  std::string text;
  // 20 lines of 101 stored bytes make over 2000, well past the limit of 1000 set below.
  for (int i = 0; i < 20; ++i) text += std::string(100, 't') + "\r\n";
  bbs.WriteFile("News.Txt", text);
  const std::string headersBefore = bbs.ReadFile("Msgs/Email.Hdr");
  // The file size limit holds for a whole process and its hard value cannot normally be raised
  // again, so the post runs in a child.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal would end the child at the limit. Ignored, it lets the write fail
    // with an error that the program can report.
    signal(SIGXFSZ, SIG_IGN);
    // The .HDR file would grow to 2 × 326 = 652 bytes and still fit, so a header written before
    // the text would be found by the checks below.
    const rlimit limit{1000, 1000};  // room for a header, not for the text
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      AutoPost(context, Post(MessageType::Email, "EMAIL", "john doe"));
    } catch (const RunTimeError& error) {
      // The exit code carries the result to the parent: 42 for the expected error, 1 for another
      // run-time error, 0 for none. _exit runs no destructors or exit handlers, so the child
      // cleans up nothing that the parent still needs.
      _exit(error.Number == DosError::kDiskWriteError ? 42 : 1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(bbs.ReadFile("Msgs/Email.Hdr"), headersBefore);
  EXPECT_EQ(bbs.ReadFile("Msgs/Email.Dat"), kOldText);  // what went in was taken out
  EXPECT_FALSE(LoggedPost());
}

// SIGTERM from cron while the text is being written: the stop waits until
// the message is whole, header and count included, and comes after it.
TEST_F(AutoPostTest, AStopWhileTheTextIsWrittenComesAfterTheHeader) {
  const uint8_t waiting = JohnsMailWaiting();
  // The seam calls back at a named point between text and header, which places the request at the
  // one moment where stopping would leave a text without its header.
  ScopedTestSeam seam([](std::string_view at) {
    if (at == "after-post-text") RequestStop(SIGTERM);
  });
  AutoPost(context, Post(MessageType::Email, "EMAIL", "john doe"));
  // The request was held back and not lost: the first check after the post throws. It is then
  // reset, so that it does not reach the tests that follow.
  EXPECT_THROW(StopIfRequested(), StopRequested);
  ResetStopRequest();
  EXPECT_EQ(bbs.ReadFile("Msgs/Email.Dat"), kOldText + kNewsText);
  std::vector<MessageHeader> headers = ReadHeaderFile(bbs, "Email");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[1].TextStart(), 11);
  EXPECT_EQ(JohnsMailWaiting(), waiting + 1);
  EXPECT_TRUE(LoggedPost());
}

// A posted e-mail is waiting mail: the recipient's count goes up by one
// (never past 255); netmail and public messages change no user record.
TEST_F(AutoPostTest, PostedMailRaisesTheRecipientsWaitingMail) {
  struct Case {
    const char* what;
    MessageType type;
    const char* base;
    const char* to;
    uint8_t before, after;  // John Doe's count
  };
  // The count is one byte, so 255 stays and does not wrap to 0. Netmail and public posts leave the
  // count alone even though the name they give belongs to a user.
  const Case cases[] = {
      {"e-mail", MessageType::Email, "EMAIL", "john doe", 4, 5},
      {"e-mail, count at its top", MessageType::Email, "EMAIL", "johnny doe", 255, 255},
      {"netmail", MessageType::Netmail, "EMAIL", "john doe", 4, 4},
      {"public", MessageType::Public, "ECHO1", "john doe", 4, 4},
  };
  for (const Case& c : cases) {
    std::string users = bbs.ReadFile("Data/Users.Dat");
    // The rows share one tree, and only the user file is set back for each. That is enough, as
    // nothing else is compared here.
    users[2 * UserRecord::Size + UserLayout::MailWaiting] = char(c.before);
    bbs.WriteFile("Data/Users.Dat", users);
    AutoPostRequest post = Post(c.type, c.base, c.to);
    post.YourAddress = "2:999/10";
    post.TheirAddress = "2:999/20";
    AutoPost(context, post);
    std::string want = users;
    want[2 * UserRecord::Size + UserLayout::MailWaiting] = char(c.after);
    // Comparing inside EXPECT_TRUE makes a failure print the row's label and not two binary files.
    EXPECT_TRUE(bbs.ReadFile("Data/Users.Dat") == want) << c.what;
  }
}

// Mail posted one night to John Doe, and /E:30 that night and 31 days
// later: the count goes up with the post and down once when the message
// ages out, and ends where it began.
TEST_F(AutoPostTest, PostedMailAndTheMailCleanUpKeepTheCountEven) {
  const uint8_t waiting = JohnsMailWaiting();
  // Underscores stand for the blanks in names. The post runs through the command line, so the
  // switches are covered as well.
  ASSERT_EQ(RunTarnbek({"/A=NEWS.TXT", "/TE", "-T=john_doe", "-F=harbour_master", "-S=Tide"}), 0);
  EXPECT_EQ(JohnsMailWaiting(), waiting + 1);
  ASSERT_EQ(RunTarnbek({"/E:30"}), 0);
  EXPECT_EQ(JohnsMailWaiting(), waiting + 1) << "a new message is not old";
  // From 22 December to 22 January is 31 days, the first date on which a message from the first
  // night is past a limit of 30.
  Clock().Set({2027, 1, 22, 5, 3, 0, 0, 0});
  ASSERT_EQ(RunTarnbek({"/E:30"}), 0);
  EXPECT_EQ(JohnsMailWaiting(), waiting);
  std::vector<MessageHeader> headers = ReadHeaderFile(bbs, "Email");
  ASSERT_EQ(headers.size(), 2u);
  // The header is still in the file and only carries the deleted mark; removing it is not part of
  // this clean-up.
  EXPECT_TRUE(headers[1].Raw[HeaderLayout::Status] & MessageStatus::Deleted);
}

TEST(CapitaliseName, UpperCasesWordStartsAndLowersNothing) {
  struct Case {
    std::string_view typed, want;
  };
  // A word starts after a blank or a hyphen but not after an apostrophe, hence O'neil. Letters
  // typed in upper case stay so, and bytes above 127 pass through unchanged.
  for (const Case& c :
       {Case{"jean-luc o'neil", "Jean-Luc O'neil"}, Case{"ALL", "ALL"},
        Case{"mcDONALD", "McDONALD"}, Case{" lead", " Lead"}, Case{"a--b  c", "A--B  C"},
        Case{"1st place", "1st Place"}, Case{"\x82t\xE9 x", "\x82t\xE9 X"}, Case{"", ""}}) {
    EXPECT_EQ(CapitaliseName(c.typed), c.want) << "typed: " << c.typed;
  }
}

}  // namespace
