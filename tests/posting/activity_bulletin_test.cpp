#include "posting/activity_bulletin.h"

#include <gtest/gtest.h>

#include "bbsdata/message_header.h"
#include "console/text_file.h"
#include "posting_fixture.h"

namespace {

const std::string kRule = " " + std::string(78, char(0xCD)) + "\r\n";

// The five lines of the bulletin for a second line and a count.
// The count line of 63 characters gets 9 blanks, one of 60 gets 10.
std::string Bulletin(std::string_view moment, std::string_view count, size_t countBlanks = 9) {
  return kRule + std::string(9, ' ') + "Last Echomail Transfer Occured at " + std::string(moment) +
         "\r\n\r\n" + std::string(countBlanks, ' ') + "There are currently " + std::string(count) +
         " messages on the system for you to view\r\n" + kRule;
}

class ActivityBulletinTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    // Monday 6 March 1995, 07:05:09.
    Clock().Set({1995, 3, 6, 1, 7, 5, 9, 0});
    SetBackground(1);
    SetWindow(18, 9, 60, 20);  // inside the "Generating Activity Bulletin" frame
  }
  // n headers, the odd ones deleted but not yet packed away.
  void WriteHeaders(std::string_view fileName, int n, std::string_view tail = "") const {
    std::vector<MessageHeader> headers;
    headers.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
      headers.push_back(MakeHeader(789004800, static_cast<uint8_t>(i % 2)));
    WriteHeaderFile(bbs, fileName, headers);
    if (!tail.empty()) {
      bbs.WriteFile("Msgs/" + std::string(fileName) + ".Hdr",
                    bbs.ReadFile("Msgs/" + std::string(fileName) + ".Hdr") + std::string(tail));
    }
  }
  // 1000 + 2000 + 120 headers, one area without a header file, one header
  // file with a partial record at its end.
  void WriteBulletinAreas() const {
    WriteTestAreaFile(bbs, {LocalArea("|09General", "GENERAL"), LocalArea("Chit ^1Chat", "CHAT"),
                            LocalArea("Lost Area", "LOST"), LocalArea("|14Fido Echo", "ECHO")});
    WriteHeaders("General", 1000);
    WriteHeaders("Chat", 2000);
    WriteHeaders("Echo", 120, std::string(100, 'p'));
  }
};

TEST_F(ActivityBulletinTest, WorkedExampleCountsEveryAreaWhoseHeaderFileOpens) {
  WriteBulletinAreas();
  WriteActivityBulletin(context, "BULLETIN.TXT");
  EXPECT_EQ(bbs.ReadFile("BULLETIN.TXT"), Bulletin("07:05:09 on Mon Mar 06, 1995.", "3120"));
  // The first two areas share the first line; the lost one is not shown.
  EXPECT_EQ(ScreenText(9, 18, 60), "GeneralChit Chat" + std::string(27, ' '));
  EXPECT_EQ(ScreenText(10, 18, 60), "Fido Echo" + std::string(34, ' '));
  EXPECT_EQ(ScreenText(11, 18, 60), std::string(43, ' '));
  EXPECT_EQ(ScreenAttr(18, 9), 0x1F);
}

TEST_F(ActivityBulletinTest, RunningTwiceReplacesTheFile) {
  WriteBulletinAreas();
  bbs.WriteFile("BULLETIN.TXT", std::string(2000, 'o'));
  WriteActivityBulletin(context, "BULLETIN.TXT");
  WriteActivityBulletin(context, "BULLETIN.TXT");
  EXPECT_EQ(bbs.ReadFile("BULLETIN.TXT"), Bulletin("07:05:09 on Mon Mar 06, 1995.", "3120"));
}

TEST_F(ActivityBulletinTest, NoAreasMeansNoMessages) {
  bbs.WriteFile("Data/Mbases.Dat", "");
  WriteActivityBulletin(context, "BULLETIN.TXT");
  EXPECT_EQ(bbs.ReadFile("BULLETIN.TXT"), Bulletin("07:05:09 on Mon Mar 06, 1995.", "0", 10));
}

TEST_F(ActivityBulletinTest, WithoutAreaFileTheBulletinStaysEmpty) {
  std::filesystem::remove(bbs.HostPath("Data/Mbases.Dat"));
  WriteActivityBulletin(context, "BULLETIN.TXT");
  EXPECT_EQ(bbs.ReadFile("BULLETIN.TXT"), "");
  EXPECT_TRUE(OnScreen("Invalid Or Missing MBASES.DAT..."));
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
}

// The board of two areas of 20,000 headers, on a night after 2038.
TEST_F(ActivityBulletinTest, FortyThousandMessagesAfter2038) {
  WriteTestAreaFile(bbs, {LocalArea("First", "FIRST"), LocalArea("Second", "SECOND")});
  WriteHeaders("First", 20000);
  WriteHeaders("Second", 20000);
  Clock().Set({2040, 7, 4, DayOfWeek(2040, 7, 4), 23, 59, 58, 0});
  WriteActivityBulletin(context, "BULLETIN.TXT");
  EXPECT_EQ(bbs.ReadFile("BULLETIN.TXT"), Bulletin("23:59:58 on Wed Jul 04, 2040.", "40000", 8));
}

TEST(BulletinText, NamesTheMomentWithLeadingZeros) {
  TempDir dir;
  auto file = TextWriter::Create("B.TXT");
  ASSERT_TRUE(file);
  WriteBulletinText(*file, {1995, 1, 1, 0, 9, 5, 3, 0}, 7);  // Sunday 1 January 1995
  file->Close();
  EXPECT_EQ(dir.ReadFile("B.TXT"),
            kRule + std::string(9, ' ') +
                "Last Echomail Transfer Occured at 09:05:03 on Sun Jan 01, 1995.\r\n\r\n" +
                std::string(10, ' ') + "There are currently 7 messages on the system for you to " +
                "view\r\n" + kRule);
}

}  // namespace
