/*
 * Feeds lists of parameters to ParseCommandLine and checks the three parts of its result: the
 * Action, the InvalidParameter text and the Switches. No job runs here. AutoPostIncomplete then
 * judges the parsed Switches, while AsksForWhatIf works on the raw list. Order matters in the
 * lists: -T, -F and -S belong to an /A= given ahead of them.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using Params = std::vector<std::string>;

TEST(CommandLine, ActionsAndJobs) {
  struct Case {
    Params params;
    CommandLineAction action;
    std::string invalid = "";
  };
  // Help wins over a job switch on either side of it, but an unknown parameter ahead of /? is
  // reported instead. -T=All is refused here because /A= comes after it. The reported text is
  // folded to upper case, so -T=All comes back as -T=ALL.
  for (const Case& c : {
           Case{{}, CommandLineAction::Menu},
           Case{{"/p", "/d"}, CommandLineAction::Jobs},
           Case{{"/?", "/P"}, CommandLineAction::Help},
           Case{{"/P", "-h"}, CommandLineAction::Help},
           Case{{"/H"}, CommandLineAction::Help},
           Case{{"-?"}, CommandLineAction::Help},
           Case{{"-T=All", "/A=NEWS.TXT"}, CommandLineAction::InvalidParameter, "-T=ALL"},
           Case{{"/P", "/x"}, CommandLineAction::InvalidParameter, "/X"},
           Case{{"/X", "/?"}, CommandLineAction::InvalidParameter, "/X"},
           Case{{"/PX"}, CommandLineAction::InvalidParameter, "/PX"},
           Case{{"/TE"}, CommandLineAction::InvalidParameter, "/TE"},
           Case{{"/N"}, CommandLineAction::Jobs},
       }) {
    ParsedCommandLine parsed = ParseCommandLine(c.params);
    EXPECT_EQ(parsed.Action, c.action) << testing::PrintToString(c.params);
    EXPECT_EQ(parsed.InvalidParameter, c.invalid) << testing::PrintToString(c.params);
  }
}

TEST(CommandLine, SwitchesAreCaseBlindAndOrderFree) {
  // Values of slash switches are folded to upper case, so echo.txt becomes ECHO.TXT, and the day
  // count stays text.
  CommandLine c = ParseCommandLine({"/d", "/p", "/n", "/r", "/e:14", "/b=echo.txt"}).Switches;
  EXPECT_TRUE(c.Delete);
  EXPECT_TRUE(c.TwitFilter);
  EXPECT_TRUE(c.Netmail);
  EXPECT_TRUE(c.ScanFileRemoval);
  EXPECT_TRUE(c.PrivateMail);
  EXPECT_EQ(c.PrivateMailDays, "14");
  EXPECT_TRUE(c.Bulletin);
  EXPECT_EQ(c.BulletinFile, "ECHO.TXT");

  CommandLine empty = ParseCommandLine({"/E:", "/B="}).Switches;
  EXPECT_TRUE(empty.PrivateMail);
  EXPECT_EQ(empty.PrivateMailDays, "");
  EXPECT_TRUE(empty.Bulletin);
}

TEST(CommandLine, PublicPostKeepsNameCase) {
  // Of these values only the dash ones keep their case: general becomes GENERAL but All stays All.
  // An underscore stands for a space in a name, so Sysop_Name arrives as Sysop Name.
  CommandLine c =
      ParseCommandLine({"/A=NEWS.TXT", "/TP=general", "-T=All", "-F=Sysop_Name", "-S=Hello"})
          .Switches;
  EXPECT_TRUE(c.Post);
  EXPECT_EQ(c.PostRequest.FileName, "NEWS.TXT");
  EXPECT_EQ(c.PostRequest.Type, MessageType::Public);
  EXPECT_EQ(c.PostRequest.AreaName, "GENERAL");
  EXPECT_EQ(c.PostRequest.ToName, "All");
  EXPECT_EQ(c.PostRequest.FromName, "Sysop Name");
  EXPECT_EQ(c.PostRequest.Subject, "Hello");
  EXPECT_FALSE(AutoPostIncomplete(c));
}

TEST(CommandLine, AutoPostCompleteness) {
  struct Case {
    Params params;
    bool incomplete;
  };
  const Params names = {"-T=All", "-F=Me", "-S=Hi"};
  // The names go behind the front switches, since -T= ahead of /A= would be refused as an invalid
  // parameter.
  auto with = [&](Params front) {
    front.insert(front.end(), names.begin(), names.end());
    return front;
  };
  for (const Case& c : {
           Case{with({"/A=X.TXT", "/TE"}), false},
           Case{with({"/A=X.TXT", "/TN"}), false},  // addresses default to 0:0/0.0
           Case{with({"/A=X.TXT", "/TN", "/Y="}), true},
           Case{with({"/A=X.TXT", "/TN", "/T="}), true}, Case{with({"/A=X.TXT"}), true},
           Case{{"/A=X.TXT", "/TE", "-T=All", "-F=Me"}, true},
           Case{with({"/A=X.TXT", "/TX"}), true},  // accepted, but sets no type
       }) {
    ParsedCommandLine parsed = ParseCommandLine(c.params);
    // An incomplete post still parses as Jobs; whether it can be posted is a separate question.
    ASSERT_EQ(parsed.Action, CommandLineAction::Jobs) << testing::PrintToString(c.params);
    EXPECT_EQ(AutoPostIncomplete(parsed.Switches), c.incomplete)
        << testing::PrintToString(c.params);
  }
}

TEST(CommandLine, NetmailAddressesAndLastTypeWins) {
  CommandLine c = ParseCommandLine({"/A=x", "/TN", "/y=1:2/3.4", "/T=5:6/7.0"}).Switches;
  EXPECT_EQ(c.PostRequest.YourAddress, "1:2/3.4");
  EXPECT_EQ(c.PostRequest.TheirAddress, "5:6/7.0");
  EXPECT_EQ(c.PostRequest.AreaName, "EMAIL");

  // The later type sets Type and AreaName, yet both Given flags stay set, so a caller can still
  // tell that two types were asked for.
  CommandLine last = ParseCommandLine({"/A=x", "/TE", "/TP=A"}).Switches;
  EXPECT_EQ(last.PostRequest.Type, MessageType::Public);
  EXPECT_EQ(last.PostRequest.AreaName, "A");
  EXPECT_TRUE(last.EmailGiven);
  EXPECT_TRUE(last.PublicGiven);

  // A second /A= starts the request afresh: the file becomes Y and the address from /Y= falls back
  // to 0:0/0.0.
  CommandLine fresh = ParseCommandLine({"/A=x", "/Y=1:1/1.0", "/A=y"}).Switches;
  EXPECT_EQ(fresh.PostRequest.FileName, "Y");
  EXPECT_EQ(fresh.PostRequest.YourAddress, "0:0/0.0");
}

}  // namespace

TEST(CommandLine, WhatIfSwitch) {
  EXPECT_TRUE(ParseCommandLine({"/w", "/D"}).Switches.WhatIf);
  EXPECT_EQ(ParseCommandLine({"/W"}).Action, CommandLineAction::Jobs);
  EXPECT_FALSE(ParseCommandLine({"/D"}).Switches.WhatIf);
  EXPECT_EQ(ParseCommandLine({"/WX"}).Action, CommandLineAction::InvalidParameter);
  // Start-up asks before anything is read, wherever the switch stands.
  EXPECT_TRUE(AsksForWhatIf({"/P", "/D", "/w"}));
  // The match is on the whole parameter, so /WX does not count as /W.
  EXPECT_FALSE(AsksForWhatIf({"/P", "/WX", "/D"}));
  EXPECT_FALSE(AsksForWhatIf({}));
}

TEST(CommandLine, UndoSwitch) {
  // /U with no count means one run, held as the text "1".
  CommandLine last = ParseCommandLine({"/u", "/D"}).Switches;
  EXPECT_TRUE(last.Undo);
  EXPECT_EQ(last.UndoRuns, "1");
  EXPECT_TRUE(last.Delete);
  EXPECT_EQ(ParseCommandLine({"/U:3"}).Switches.UndoRuns, "3");
  // A count that is no number is the undo's to refuse, as /E: is.
  CommandLine typo = ParseCommandLine({"/u:x"}).Switches;
  EXPECT_TRUE(typo.Undo);
  EXPECT_EQ(typo.UndoRuns, "X");
  EXPECT_FALSE(ParseCommandLine({"/D"}).Switches.Undo);
  EXPECT_EQ(ParseCommandLine({"/UX"}).Action, CommandLineAction::InvalidParameter);
}
