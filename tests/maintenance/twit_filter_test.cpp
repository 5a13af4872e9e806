/*
 * Covers the twit filter from its name matching up to whole runs over netmail and echomail
 * directories. The job tests put two twits into TWITS.DAT, write message files, run the filter and
 * then look at which files are left, the scan marks, the log, the screen and the counters on disk.
 * Counters are saved during the run and cleared at its end, so tests that need to see them either
 * stop the job with a broken message or look at the file from inside a clock callback.
 */
#include "maintenance/twit_filter.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "bbsdata/settings_record.h"
#include "console/platform/run_time_error.h"
#include "console/program_exit.h"
#include "nightly_fixture.h"
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef RemoveDirectory

#include <filesystem>

#include "console/job_refusal.h"
#endif

namespace {

// Slot order decides, not whether the name stands in from or to. An empty name on either side
// rules out a match altogether: an empty from-name with JOE BLOW as addressee gives no slot,
// though slot 0 holds that name.
TEST(TwitMatch, ComparesWholeUpperCasedNamesAndTheLowestSlotWins) {
  SettingsRecord settings = DefaultSettings();
  settings.SetTwitName(0, "JOE BLOW");
  settings.SetTwitName(2, "MARY SMITH");
  settings.SetTwitName(5, "MARY SMITH");
  settings.SetTwitName(7, "BOB");
  struct Case {
    const char* from;
    const char* to;
    std::optional<int> slot;
  };
  const Case cases[] = {
      {"joe blow", "All", 0},         // only the case differs
      {"JOE BLOW ", "All", {}},       // a trailing blank
      {"JOE", "All", {}},             // the first word only
      {"", "JOE BLOW", {}},           // an empty from-name
      {"JOE BLOW", "", {}},           // an empty to-name
      {"Mary Smith", "Joe Blow", 0},  // both twits: the lower slot
      {"All", "mary smith", 2},       // the same name twice: the first slot
      {"Bob", "Sysop", 7},
      {"Nobody", "Else", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchingTwitSlot(TwitNamesOf(settings), {c.from, c.to}), c.slot)
        << c.from << " / " << c.to;
  }
  EXPECT_EQ(MatchingTwitSlot(TwitNamesOf(DefaultSettings()), {"JOE BLOW", "All"}), std::nullopt);
}

// The whole part before the extension has to be a number that fits 16 bits: 32767 is accepted,
// 32768 is not, and 12A is not cut down to 12. The short label is the last directory with its
// leading backslash, or the whole path if there is no earlier backslash.
TEST(MessageFileNames, NumbersAreSigned16Bit) {
  struct Case {
    const char* name;
    std::optional<int16_t> number;
  };
  const Case cases[] = {
      {"12.MSG", 12},          {"0012.MSG", 12}, {"32767.MSG", 32767}, {"32768.MSG", {}},
      {"-3.MSG", int16_t(-3)}, {"ABC.MSG", {}},  {"12A.MSG", {}},      {".MSG", {}}};
  for (const Case& c : cases) EXPECT_EQ(MessageNumber(c.name), c.number) << c.name;
  EXPECT_EQ(ShortDirectoryLabel("C:\\FIDO\\ECHO1\\"), "\\ECHO1\\");
  EXPECT_EQ(ShortDirectoryLabel("ECHO1\\"), "ECHO1\\");
}

class TwitFilterJob : public NightlyJobTest {
 protected:
  // The base SetUp has to run first, since it provides settings. Slots 1 and 2 stay empty on
  // purpose, so the filter has to step over a gap to reach SPAMMER in slot 3.
  void SetUp() override {
    NightlyJobTest::SetUp();
    settings->Record().SetTwitName(0, "JOE BLOW");
    settings->Record().SetTwitName(3, "SPAMMER");
    settings->Save();
  }
  // The table entry the twit-scan test looks up, by the area's file name.
  void ScanSetting(int k, std::string_view fileName, uint8_t scan) {
    settings->Record().SetArea(k, {std::string(fileName), scan, 0});
    settings->Save();
  }
  // Reads the file and not the record in memory, so it shows what a stopped run would leave
  // behind. The counters follow the ten 37-byte names, hence offset 370, low byte first: slot 3 is
  // at bytes 376 and 377. The casts keep a byte of 0x80 or more from being sign-extended into the
  // other half.
  int16_t SavedCount(int slot) const {
    const std::string raw = bbs.ReadFile("TWITS.DAT");
    return int16_t(uint8_t(raw[370 + 2 * size_t(slot)]) | uint8_t(raw[371 + 2 * size_t(slot)])
                                                              << 8);
  }
  std::string Twit(std::string_view text) const { return Logged('~', text); }
};

// Netmail is examined whatever the file is called, so NOTE.MSG goes, while README.MSG stays in the
// echo area because it has no number to set against the scan mark. Echo Two has its scan switched
// off, so its twit message stays and no mark is written there.
TEST_F(TwitFilterJob, NetmailFirstThenEchomailAboveTheScanMark) {
  WriteTestAreaFile(
      bbs, {EchoArea("|15Echo ^1One", "ECHO1", "C:\\BBS\\ECHO1\\"), LocalArea("Local", "LOCAL"),
            EchoArea("Echo Two", "ECHO2", "C:\\BBS\\ECHO2\\")});
  ScanSetting(0, "ECHO1", 1);
  ScanSetting(2, "ECHO2", 0);
  WriteMsgFile(bbs, "NetMail/1.MSG", "Joe Blow", "Sysop");
  WriteMsgFile(bbs, "NetMail/2.MSG", "Anna", "Bert");
  WriteMsgFile(bbs, "NetMail/NOTE.MSG", "SPAMMER", "Sysop");
  // With the mark at 10, message 5 is not looked at again and stays, although a twit wrote it; 11
  // and 12 are examined.
  bbs.WriteFile("Echo1/TARNBEK.SCN", "10");
  WriteMsgFile(bbs, "Echo1/5.MSG", "Joe Blow", "All");
  WriteMsgFile(bbs, "Echo1/11.MSG", "All", "Spammer");
  WriteMsgFile(bbs, "Echo1/12.MSG", "Anna", "All");
  WriteMsgFile(bbs, "Echo1/README.MSG", "Joe Blow", "All");
  WriteMsgFile(bbs, "Echo2/20.MSG", "Joe Blow", "All");

  RunTwitFilter(context, true);

  for (const char* gone : {"NetMail/1.MSG", "NetMail/NOTE.MSG", "Echo1/11.MSG"}) {
    EXPECT_FALSE(bbs.Exists(gone)) << gone;
  }
  for (const char* kept :
       {"NetMail/2.MSG", "Echo1/5.MSG", "Echo1/12.MSG", "Echo1/README.MSG", "Echo2/20.MSG"}) {
    EXPECT_TRUE(bbs.Exists(kept)) << kept;
  }
  // The mark moves to the highest number examined, including a message that was kept: 12, not 11.
  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "12");
  EXPECT_FALSE(bbs.Exists("Echo2/TARNBEK.SCN"));
  EXPECT_EQ(LogLines(bbs), (std::vector<std::string>{
                               Twit("Processing Area Private Netmail"),
                               Twit("   Removed 1.MSG By/To JOE BLOW(1)"),
                               Twit("   Removed NOTE.MSG By/To SPAMMER(1)"),
                               Twit("Processed Private Mail"),
                               Twit("Processing Area Echo One"),
                               Twit("   Removed 11.MSG By/To SPAMMER(2)"),
                           }));
  // The totals on the screen are those of the run, but the counters on disk are back at zero so
  // that the next run starts afresh.
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(SavedCount(slot), 0) << slot;

  EXPECT_EQ(ScreenText(9, 18, 30), "\xB4 Twit Totals");
  EXPECT_EQ(ScreenText(10, 18, 28), "JOE BLOW(1)");
  EXPECT_EQ(ScreenAttr(27, 10), 0x1C);
  EXPECT_EQ(ScreenText(11, 18, 23), "UNUSED");
  // Slot n is shown on row 10 + n. The count of 2 joins one removal from netmail with one from an
  // echo area, so counting goes on across both passes.
  EXPECT_EQ(ScreenText(13, 18, 27), "SPAMMER(2)");
  EXPECT_EQ(ScreenText(14, 65, 66), "4 ");  // areas: netmail and three areas
  EXPECT_EQ(ScreenText(15, 65, 66), "3 ");  // removed
  EXPECT_EQ(ScreenText(18, 5, 15), std::string(11, '\xDB'));
  EXPECT_EQ(ScreenAttr(5, 18), 0x1E);
  EXPECT_EQ(Clock().Pauses(), (std::vector<int>{1000, 1500}));
}

// Without a TARNBEK.SCN the mark counts as 1, so message 1 stays even though a twit wrote it, and
// the new mark is 3.
TEST_F(TwitFilterJob, FirstRunStartsAboveMessageOne) {
  WriteTestAreaFile(bbs, {EchoArea("Echo", "ECHO1", "C:\\BBS\\ECHO1\\")});
  ScanSetting(0, "ECHO1", 1);
  for (const char* name : {"1", "2", "3"}) {
    WriteMsgFile(bbs, "Echo1/" + std::string(name) + ".MSG", "Joe Blow", "All");
  }
  RunTwitFilter(context, false);
  EXPECT_TRUE(bbs.Exists("Echo1/1.MSG"));
  EXPECT_FALSE(bbs.Exists("Echo1/2.MSG"));
  EXPECT_FALSE(bbs.Exists("Echo1/3.MSG"));
  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "3");
  EXPECT_EQ(ScreenText(8, 51, 66), std::string("...\\ECHO1\\3.MSG "));
}

TEST_F(TwitFilterJob, UnreadableScanMarkAndMissingDirectoryCountAsMarkOne) {
  WriteTestAreaFile(bbs, {EchoArea("Echo", "ECHO1", "C:\\BBS\\ECHO1\\"),
                          EchoArea("Gone", "GONE", "C:\\BBS\\NOWHERE\\")});
  ScanSetting(0, "ECHO1", 1);
  ScanSetting(1, "GONE", 1);
  // The text has to be a number as a whole. Were it read as 25, message 2 would lie below the mark
  // and not be examined; read as mark 1, it is, and the new mark is 2.
  bbs.WriteFile("Echo1/TARNBEK.SCN", "25x");
  WriteMsgFile(bbs, "Echo1/2.MSG", "Anna", "All");
  RunTwitFilter(context, false);
  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "2");
  EXPECT_EQ(ScreenChar(5, 20), 0xDB);  // the missing directory's bar is full
}

TEST_F(TwitFilterJob, CountsAreOnDiskAfterEveryMessage) {
  WriteTestAreaFile(bbs, {});
  WriteMsgFile(bbs, "NetMail/1.MSG", "Joe Blow", "Sysop");
  // A file too short for a message header stops the job with an error before it can clear the
  // counters. The 1 still on disk shows that the count was saved before the next message was
  // opened.
  bbs.WriteFile("NetMail/2.MSG", "too short");
  EXPECT_THROW(RunTwitFilter(context, true), RunTimeError);
  EXPECT_EQ(SavedCount(0), 1);
}

// TWITS.DAT keeps 16-bit counters: one at its largest value stays there
// instead of wrapping to a negative count.
TEST_F(TwitFilterJob, CounterAtItsLargestValueStaysThere) {
  settings->Record().SetTwitCount(0, INT16_MAX);  // left by an interrupted run
  settings->Save();
  WriteTestAreaFile(bbs, {});
  WriteMsgFile(bbs, "NetMail/1.MSG", "Joe Blow", "Sysop");
  bbs.WriteFile("NetMail/2.MSG", "too short");
  EXPECT_THROW(RunTwitFilter(context, true), RunTimeError);
  EXPECT_EQ(SavedCount(0), INT16_MAX);
  EXPECT_EQ(LogLines(bbs).back(), Twit("   Removed 1.MSG By/To JOE BLOW(32767)"));
}

// A clock that calls back whenever the job reads it: the job reads it before
// every examined message (the time taken) and for every log line, so the
// callback sees TWITS.DAT between messages.
class CallbackClock : public FixedClock {
 public:
  // The callback runs before the time is returned. It must not read this clock itself, as Now
  // would then call it again without end.
  CallbackClock(DosDateTime now, std::function<void()> callback)
      : FixedClock(now), callback_(std::move(callback)) {}
  DosDateTime Now() override {
    if (callback_) callback_();
    return FixedClock::Now();
  }

 private:
  std::function<void()> callback_;
};

class TwitFilterBetweenMessages : public TwitFilterJob {
 protected:
  // The clock is handed over when the platform starts, so the platform is stopped and started
  // again to replace it. Call this after the files and settings are prepared, or reads made by the
  // preparation could count as the job's.
  void OnClockRead(std::function<void()> callback) {
    StopPlatform();
    StartPlatformForTests(std::make_unique<MemoryDisplay>(false), nullptr,
                          std::make_unique<CallbackClock>(TestMoment(), std::move(callback)));
    ResetConsole();
  }
  // Six netmail messages, every other one from a twit.
  void SixMessages() {
    // Messages 2, 4 and 6 come from Joe Blow. Number 4 is also addressed to Spammer and still
    // counts for slot 0 alone, the lower of the two.
    WriteTestAreaFile(bbs, {});
    for (int n = 1; n <= 6; ++n) {
      WriteMsgFile(bbs, "NetMail/" + std::to_string(n) + ".MSG", n % 2 ? "Anna" : "Joe Blow",
                   n == 4 ? "Spammer" : "All");
    }
  }
};

TEST_F(TwitFilterBetweenMessages, FileHoldsWhatWholeRecordSavesLeaveAtEveryPoint) {
  SixMessages();
  settings->Record().SetTwitCount(3, 7);  // left by an interrupted run
  settings->Save();
  int reads = 0, mismatches = 0;
  std::vector<int16_t> slot0;
  OnClockRead([&] {
    ++reads;
    const std::string file = bbs.ReadFile("TWITS.DAT");
    const auto& memory = settings->Record().Raw;
    // Compares the whole file with the record in memory, so a change that was made but not yet
    // saved at any clock read counts as a mismatch.
    if (file != std::string(memory.begin(), memory.end())) ++mismatches;
    slot0.push_back(SavedCount(0));
  });
  RunTwitFilter(context, true);
  // Proves that the callback was really called during the run; with no reads at all, zero
  // mismatches would mean nothing.
  EXPECT_GT(reads, 6);
  EXPECT_EQ(mismatches, 0);
  // Slot 0 on disk, read by read: 0, then 1, 2, 3 as the removals come.
  slot0.erase(std::unique(slot0.begin(), slot0.end()), slot0.end());
  EXPECT_EQ(slot0, (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(LogLines(bbs)[2], Twit("   Removed 4.MSG By/To JOE BLOW(2)"));
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(SavedCount(slot), 0) << slot;
}

TEST_F(TwitFilterBetweenMessages, ChangesMadeElsewhereDuringTheRunSurvive) {
  SixMessages();
  // Another node, after the filter has begun: a new twit in slot 9, the
  // auto-post log toggle on, and a byte of the reserved block.
  int reads = 0;
  OnClockRead([&] {
    // Acts once, at the third read, when messages are still to come. The copy is taken from the
    // file as it stands, so counts the job has saved so far are kept.
    if (++reads != 3) return;
    SettingsRecord other;
    const std::string now = bbs.ReadFile("TWITS.DAT");
    std::copy(now.begin(), now.end(), other.Raw.begin());
    other.SetTwitName(9, "NEW TWIT");
    other.SetLogToggle(4, 0);
    other.Raw[SettingsLayout::Reserved + 5] = 0x5A;
    bbs.WriteFile("TWITS.DAT", std::string(other.Raw.begin(), other.Raw.end()));
  });
  RunTwitFilter(context, true);
  // A removal after the change means that a counter was saved after it too. Writing the whole
  // record from memory at that moment would have wiped out the other node's changes.
  EXPECT_FALSE(bbs.Exists("NetMail/6.MSG")) << "messages were removed after the change";
  SettingsRecord after;
  const std::string file = bbs.ReadFile("TWITS.DAT");
  ASSERT_EQ(file.size(), SettingsRecord::Size);
  std::copy(file.begin(), file.end(), after.Raw.begin());
  EXPECT_EQ(after.TwitName(9), "NEW TWIT");
  EXPECT_EQ(after.LogToggle(4), 0);
  EXPECT_EQ(after.Raw[SettingsLayout::Reserved + 5], 0x5A);
  EXPECT_EQ(after.TwitName(0), "JOE BLOW");
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(after.TwitCount(slot), 0) << slot;
}

// The area file is needed only after the netmail pass, so the netmail message is already gone when
// the missing file ends the run with level 1.
TEST_F(TwitFilterJob, MissingAreaFileEndsTheRunAfterTheNetmailPass) {
  WriteMsgFile(bbs, "NetMail/1.MSG", "Joe Blow", "Sysop");
  try {
    RunTwitFilter(context, true);
    ADD_FAILURE() << "the job went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Level, 1);
  }
  EXPECT_FALSE(bbs.Exists("NetMail/1.MSG"));
  EXPECT_EQ(LogLines(bbs).back(), Logged('-', "File MBASES.DAT Invalid OR Missing..."));
}

// An empty slot matches nobody, and the ten rows from 10 to 19 belong to slots 0 to 9.
TEST_F(TwitFilterJob, WithoutTwitsEveryMessageStaysAndEverySlotIsUnused) {
  for (int slot = 0; slot < 10; ++slot) settings->Record().SetTwitName(slot, "");
  settings->Save();
  WriteTestAreaFile(bbs, {});
  WriteMsgFile(bbs, "NetMail/1.MSG", "Joe Blow", "Sysop");
  RunTwitFilter(context, true);
  EXPECT_TRUE(bbs.Exists("NetMail/1.MSG"));
  for (int row = 10; row <= 19; ++row) EXPECT_EQ(ScreenText(row, 18, 24), "UNUSED ") << row;
}

}  // namespace

#ifdef _WIN32
// A twit's message that another program holds open without delete sharing
// (a tosser, an editor) is passed over as if already gone, named in the log
// and as a refusal (exit level 2); the scan mark stays below it, so the
// next night, once it is free, removes it.
TEST_F(TwitFilterJob, AMessageHeldByAnotherProgramIsLeftForALaterNight) {
  WriteTestAreaFile(bbs, {EchoArea("Echo One", "ECHO1", "C:\\BBS\\ECHO1\\")});
  ScanSetting(0, "ECHO1", 1);
  for (const char* name : {"2.MSG", "3.MSG", "4.MSG"}) {
    WriteMsgFile(bbs, std::string("Echo1/") + name, "Joe Blow", "All");
  }
  const std::wstring held = std::filesystem::path(bbs.HostPath("Echo1/3.MSG")).wstring();
  // FILE_SHARE_DELETE is left out, which makes Windows refuse the deletion, while read sharing
  // still lets the job open the message and recognise the twit.
  HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  ResetJobRefusals();
  RunTwitFilter(context, false);
  CloseHandle(handle);
  EXPECT_FALSE(bbs.Exists("Echo1/2.MSG"));
  EXPECT_TRUE(bbs.Exists("Echo1/3.MSG"));
  EXPECT_FALSE(bbs.Exists("Echo1/4.MSG"));
  EXPECT_TRUE(AnyJobRefused());
  const std::vector<std::string> lines = LogLines(bbs);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      Twit("   Passed Over C:\\BBS\\ECHO1\\3.MSG: held by another program; left "
                           "for a later night")),
            lines.end());
  // Message 4 was examined and removed, yet the mark stops at 2, one below the held message. A
  // mark of 4 would hide message 3 from the next run.
  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "2");
  // Clears the refusal of the first run, so the last check speaks for the second run alone.
  ResetJobRefusals();
  RunTwitFilter(context, false);  // the next night
  EXPECT_FALSE(bbs.Exists("Echo1/3.MSG"));
  EXPECT_FALSE(AnyJobRefused());
}
#endif
