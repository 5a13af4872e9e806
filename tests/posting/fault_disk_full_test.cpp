// Auto-post on a full disk: the text or the header does not fit. The run
// ends with run-time error 101, and the header file keeps whole headers
// only, so the BBS never reads a header that was cut off.
#include <gmock/gmock.h>

#include "posting_fixture.h"
#include "shell/startup.h"
#include "support/fault_run.h"

namespace {

class DiskFullPost : public PostingTest {
 protected:
  int PostWithLimit(uint64_t bytes) {
    return RunWithFileSizeLimit(bytes, [] {
      return RunTarnbek(
          {"/A=NEWS.TXT", "/TP=LOCAL1", "-T=All", "-F=harbour_master", "-S=Tide_tables"});
    });
  }
};

TEST_F(DiskFullPost, TextThatDoesNotFitLeavesTheHeadersAsTheyWere) {
  bbs.WriteFile("Msgs/Local1.Dat", std::string(8190, 'x'));
  const std::string headers = bbs.ReadFile("Msgs/Local1.Hdr");
  const std::string areas = bbs.ReadFile("Data/MBASES.DAT");

  EXPECT_EQ(PostWithLimit(8192), 1);

  EXPECT_EQ(bbs.ReadFile("Msgs/Local1.Hdr").size(), headers.size());
  EXPECT_TRUE(bbs.ReadFile("Msgs/Local1.Hdr") == headers);
  EXPECT_TRUE(bbs.ReadFile("Data/MBASES.DAT") == areas)
      << "no auto-posted flag without the message";
  // The part of the text that went in was taken out again.
  EXPECT_EQ(bbs.ReadFile("Msgs/Local1.Dat"), std::string(8190, 'x'));
  EXPECT_TRUE(::Logged(bbs, "- Exiting With Run-Time Error 101"));
  EXPECT_FALSE(::Logged(bbs, "% Auto-Posted NEWS.TXT in Local Chat"));
}

TEST_F(DiskFullPost, HeaderThatDoesNotFitLeavesNoPartOfIt) {
  std::vector<MessageHeader> old(25, MakeHeader(StampDaysBefore(TestMoment(), 3)));
  WriteHeaderFile(bbs, "Local1", old);  // 8150 bytes: the next header crosses 8192
  const std::string headers = bbs.ReadFile("Msgs/Local1.Hdr");
  const std::string texts = bbs.ReadFile("Msgs/Local1.Dat");
  const std::string areas = bbs.ReadFile("Data/MBASES.DAT");

  EXPECT_EQ(PostWithLimit(8192), 1);

  EXPECT_EQ(bbs.ReadFile("Msgs/Local1.Hdr").size(), headers.size());
  EXPECT_TRUE(bbs.ReadFile("Msgs/Local1.Hdr") == headers);
  // The text had gone in whole; with no header to point at it, it goes again.
  EXPECT_EQ(bbs.ReadFile("Msgs/Local1.Dat"), texts);
  EXPECT_TRUE(bbs.ReadFile("Data/MBASES.DAT") == areas);
  EXPECT_TRUE(::Logged(bbs, "- Exiting With Run-Time Error 101"));
}

}  // namespace
