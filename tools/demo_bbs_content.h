// What make_demo_bbs writes: The Lakeside Lantern, a small hobby board on
// FidoNet and on its own LanternNet. Every person, board and place here is
// invented. The writer (make_demo_bbs.cpp) turns these tables into the BBS's
// files; keeping them apart keeps the writer short.
#pragma once

#include <array>
#include <cstdint>

#include "bbsdata/area_record.h"
#include "bbsdata/message_header.h"
#include "bbsdata/system_config.h"

namespace demo {

constexpr const char* kDefaultOrigin = "The Lakeside Lantern * Duck Pond Falls";
constexpr uint16_t kConfigFlags = 0x0005;

// RENEGADE.DAT's ten network addresses.
inline constexpr std::array<NetAddress, 10> kAddresses = {{
    {1, 3699, 42, 0},    // 0 FidoNet
    {1, 3699, 42, 7},    // 1 the sysop's point
    {1, 3698, 100, 0},   // 2 the old FidoNet node, kept while the net moves
    {77, 100, 1, 0},     // 3 LanternNet hub
    {77, 100, 1, 1},     // 4 LanternNet point
    {21, 4, 133, 0},     // 5 RetroNet
    {46, 46, 46, 0},     // 6 HamLink
    {90, 1, 12, 0},      // 7 ChessWeb
    {112, 8, 4, 0},      // 8 CookNet
    {1, 3699, 4242, 0},  // 9 a spare FidoNet node
}};

// USERS.DAT, record r = user number r. Record 0 is the BBS's new-user
// template and carries no name.
struct DemoUser {
  const char* Name;
  const char* RealName;
};
inline constexpr DemoUser kUsers[] = {
    {"", ""},
    {"Lantern Keeper", "Morgan Tallow"},  // the sysop
    {"Wren Ashdown", "Wren Ashdown"},
    {"PixelPusher", "Dale Quimby"},
    {"night owl", "Ona Fairbrook"},
    {"Captain Fathom", "Ezra Holloway"},
    {"BYTE BANDIT", "Tilda Marchetti"},
    {"Marigold Pennywhistle", "Marigold Pennywhistle"},
    {"Static", "Jory Vantongeren"},
    {"Rusty Sprocket", "Abel Crumley"},
    {"Sea Glass", "Perpetua Lund"},
    {"Old Salt", "Hollis Brandywine"},
    {"Quill", "Imogen Farrow"},
};
constexpr int kSysop = 1;

// Callers of other boards, who post in the echomail and groupmail areas.
inline constexpr const char* kRemotePeople[] = {
    "Circuit Sage", "Moss Gardener",        "Tin Whistle",    "Boreal Fox",      "Kettle Drum",
    "Ivory Gull",   "Barnaby Quillfeather", "Odessa Thimble", "Rook Takes Pawn", "Grumpy Modem",
};

// Their boards, named in the origin lines of the *.MSG files.
inline constexpr const char* kRemoteBoards[] = {
    "The Iron Kettle",
    "Boreal Outpost BBS",
    "Tin Can Telegraph",
    "Gull Point Node",
};

inline constexpr const char* kBodyLines[] = {
    "Has anyone else noticed the board is faster since the new modem went in?",
    "I will bring it up at the next meet at the diner on Saturday.",
    "Thanks for the tip, that did the trick.",
    "My 2400 baud days are long gone, but I still miss the squeal.",
    "Try ATZ as the init string and see if it settles down.",
    "Count me in, as long as somebody brings the coffee.",
    "That reminds me of the old days down on the lake shore.",
    "I put the file in the uploads area, look for it tomorrow.",
    "Not sure I agree, but I can see where you are coming from.",
    "The weather turned again, so the antenna project waits a week.",
    "Anyone have a spare floppy drive cable lying around?",
    "Good point. I had not thought of it that way.",
    "Keep the messages coming, folks: a board is only as good as its callers.",
    "I will test it tonight after work and report back here.",
    "Let us keep this thread friendly, please.",
    "Last call for the swap meet list: send me netmail.",
};

// How many of an area's messages, and which files its base has.
constexpr int kNoFiles = -1;  // no .HDR/.DAT at all (an area never posted in)
constexpr int kEmptyBase = 0;

struct DemoArea {
  const char* Description;
  const char* FileName;
  const char* HostName;  // the base's file names on the host (their case)
  int16_t Type;
  const char* MsgDir;  // host directory under RG/ECHO of its *.MSG files, or none
  const char* Acs;
  const char* PostAcs;
  uint16_t Flags;
  uint8_t Anonymous;
  uint8_t AddressIndex;
  std::array<uint8_t, 4> Colours;  // text, quote, tear, origin
  int16_t DaysToDelete;
  uint8_t ScanForTwits;
  int Messages;         // headers in the base, or kNoFiles
  int AgeOffset;        // days added to every message's age
  int PermanentOldest;  // how many of the oldest messages are Permanent
  int StoredMessages;   // numbered *.MSG files in MsgDir
  bool Scn;             // the base has an (empty) .SCN file
  bool OddBytes;        // non-zero reserved bytes and flag bits nobody names
  std::array<const char*, 4> Subjects;
  const char* Origin;
};

constexpr int16_t kLocal = 0, kEcho = 1, kGroup = 2;
namespace F = BaseFlag;
constexpr uint16_t kLocalFlags = F::VisibleWithoutAccess | F::AllowPrivate;
constexpr uint16_t kEchoFlags = F::StripKludges | F::StripSeenBy | F::AddTearOrigin;
constexpr std::array<uint8_t, 4> kColours = {1, 3, 9, 5};
constexpr std::array<const char*, 4> kNoSubjects = {"", "", "", ""};

// Each row: description, file name, host name, type, *.MSG directory;
// ACS, post ACS, flags, anonymous, address index, colours;
// days to delete, scan for twits, messages, age offset, permanent oldest,
// *.MSG files, .SCN, odd bytes; subjects; origin line.
// clang-format off
inline constexpr DemoArea kAreas[] = {
    {"|15General |07Chatter", "GENERAL", "general", kLocal, nullptr,
     "", "", kLocalFlags, 0, 0, kColours,
     30, 1, 40, 0, 0, 0, true, false,
     {"Welcome to the Lantern", "Saturday meet at the diner", "New modem!", "Lake ice report"}, ""},
    {"|11Sysop ^1Announcements", "ANNOUNCE", "ANNOUNCE", kLocal, nullptr,
     "", "s255", F::VisibleWithoutAccess | F::ForceRead, 0, 0, {2, 3, 9, 5},
     90, 1, 6, 30, 2, 0, true, false,
     {"Board rules", "New hours", "Hard disk upgrade", "Holiday downtime"}, ""},
    {"|10Tech Talk", "TECHTALK", "TechTalk", kLocal, nullptr,
     "s20", "s20", kLocalFlags | F::FilterAnsi, 0, 0, {1, 2, 9, 5},
     60, 1, 25, 0, 0, 0, false, false,
     {"IRQ conflicts", "Which disk cache?", "Null modem cable", "Monitor flicker"}, ""},
    {"|14Buy |07& |14Sell", "FORSALE", "FORSALE", kLocal, nullptr,
     "", "s20", kLocalFlags, 4, 0, {7, 3, 9, 5},
     14, 1, 18, 0, 0, 0, true, false,
     {"FS: 14.4 modem", "WTB: joystick", "FS: box of floppies", "Trade: sound card"}, ""},
    {"|09Grown-Ups |12(18+)", "ADULT", "ADULT", kLocal, nullptr,
     "s50", "s50", F::RealNamesForced | F::AllowPrivate, 0, 0, kColours,
     45, 1, 8, 0, 0, 0, false, false,
     {"Mortgage rates", "Taxes again", "Night shift stories", "Raising teenagers"}, ""},
    {"|13Poetry ^5Corner", "POETRY", "Poetry", kLocal, nullptr,
     "", "", kLocalFlags, 3, 0, {5, 6, 9, 5},
     0, 1, 12, 0, 3, 0, false, false,
     {"Ode to a modem", "Winter haiku", "Untitled", "The lake at dawn"}, ""},
    {"|12Sysop Only", "SYSOP", "SYSOP", kLocal, nullptr,
     "s255", "s255", F::AllowPrivate, 0, 0, kColours,
     0, 1, 5, 0, 0, 0, false, true,
     {"Backup log", "User 9 validation", "Door config", "Nodelist update"}, ""},
    {"^3Games ^7& Door Talk", "GAMES", "Games", kLocal, nullptr,
     "", "", kLocalFlags | F::FilterAnsi, 0, 0, kColours,
     60, 1, 20, 0, 0, 0, true, false,
     {"Trade wars strategy", "Top ten scores", "Door crashed again", "Tournament rules"}, ""},
    {"|03Fido|11News", "FIDONEWS", "FIDONEWS", kEcho, "FidoNews",
     "", "s255", kEchoFlags, 0, 0, kColours,
     21, 1, 30, 0, 0, 8, true, false,
     {"FidoNews 14-07", "FidoNews 14-08", "Zone elections", "Nodelist changes"},
     "The Lakeside Lantern * FidoNet gateway"},
    {"|03BBS Ads", "BBS_ADS", "BBS_ADS", kEcho, "BBS_ADS",
     "", "s20", kEchoFlags, 0, 0, kColours,
     7, 1, 22, 0, 0, 6, false, false,
     {"Call the Iron Kettle!", "New board in town", "Now with 6 nodes", "Files galore"},
     "The Lakeside Lantern * Duck Pond Falls"},
    {"|03Retro Computing", "RETROCMP", "RetroCmp", kEcho, "RetroCmp",
     "", "s20", kEchoFlags | F::StripOrigin, 0, 5, {1, 2, 8, 5},
     0, 1, 28, 0, 0, 10, false, false,
     {"8-bit memories", "Restoring a PET", "Tape loaders", "Cassette alignment"},
     "Lantern Retro Corner"},
    {"|03Amateur ^2Radio", "HAMRADIO", "hamradio", kEcho, "hamradio",
     "", "s20", kEchoFlags, 0, 6, kColours,
     45, 1, 15, 0, 0, 5, false, false,
     {"Field day plans", "Antenna tuner", "Packet on 2m", "QSL cards"}, "Lantern Shack"},
    {"|03Sci-Fi Discussion", "SCIFI", "SciFi", kEcho, "SciFi",
     "", "s20", kEchoFlags, 0, 0, kColours,
     30, 1, 20, 0, 0, 7, false, false,
     {"Best space opera", "Time travel rules", "Robots in fiction", "Book club pick"},
     "The Lakeside Lantern * Duck Pond Falls"},
    {"|03Weather Watch", "WEATHER", "WEATHER", kEcho, "WEATHER",
     "", "s20", kEchoFlags, 0, 2, kColours,
     3, 1, 16, 0, 0, 4, false, false,
     {"Storm warning", "Snow totals", "Barometer readings", "Heat wave"},
     "The Lakeside Lantern * Duck Pond Falls"},
    {"|03Chess Club", "CHESS", "Chess", kEcho, "Chess",
     "", "s20", kEchoFlags, 0, 7, kColours,
     0, 0, 10, 0, 0, 5, false, false,
     {"Correspondence game 12", "Openings for beginners", "Ladder results", "Endgame puzzle"},
     "Lantern Chess Corner"},
    {"|03Cooking ^6& Recipes", "COOKING", "COOKING", kEcho, "COOKING",
     "", "s20", kEchoFlags, 0, 8, kColours,
     30, 1, 14, 0, 0, 5, false, false,
     {"Walleye fry", "Sourdough starter", "Chili cook-off", "Pie crust secrets"},
     "The Lakeside Lantern Kitchen"},
    {"|03Renegade Support", "RGSUPP", "RgSupp", kEcho, "RgSupp",
     "s20", "s20", kEchoFlags, 0, 0, kColours,
     60, 1, 9, 0, 0, 3, false, false,
     {"Event setup", "Message base packing", "ACS strings", "Menu editor"},
     "The Lakeside Lantern * Duck Pond Falls"},
    {"|04Debate ^4Hall", "DEBATE", "Debate", kEcho, "Debate",
     "s20", "s30", kEchoFlags | F::FilterAnsi, 2, 0, kColours,
     10, 1, 35, 0, 0, 12, true, true,
     {"Tabs or spaces", "Best text editor", "Is BBSing dead?", "Pineapple on pizza"},
     "The Lakeside Lantern * Debate Hall"},
    {"|03Internet ^3Mail", "INETMAIL", "INETMAIL", kEcho, "INETMAIL",
     "s100", "s100", F::InternetBase | F::AllowPrivate, 0, 9, kColours,
     14, 1, kEmptyBase, 0, 0, 0, false, false,
     kNoSubjects, "The Lakeside Lantern * UUCP gateway"},
    {"|02LanternNet General", "LNGEN", "LnGen", kGroup, "LnGen",
     "", "", kEchoFlags, 0, 3, kColours,
     30, 1, 12, 0, 0, 3, false, false,
     {"LanternNet news", "Hub schedule", "New member boards", "Net meeting"},
     "LanternNet Hub * Duck Pond Falls"},
    {"|02LanternNet Sysops", "LNSYSOP", "LNSYSOP", kGroup, nullptr,
     "s100", "s100", kEchoFlags, 0, 4, kColours,
     90, 1, 7, 0, 0, 0, false, false,
     {"Routing table", "Poll times", "Echo rules", "Dues"}, "LanternNet Hub * Duck Pond Falls"},
    {"|02LanternNet Files", "LNFILES", "LNFILES", kGroup, nullptr,
     "", "", kEchoFlags, 0, 3, kColours,
     0, 1, kNoFiles, 0, 0, 0, false, false,
     kNoSubjects, "LanternNet Hub * Duck Pond Falls"},
    {"|08Old Archives ^81994", "ARCHIVE", "Archive", kLocal, nullptr,
     "s255", "s255", 0, 0, 0, {8, 8, 8, 8},
     365, 1, 50, 11500, 40, 0, false, false,
     {"Grand opening", "First hundred callers", "Lake festival", "Old door games"}, ""},
    {"<< New Message Area >>", "NEWBOARD", "NEWBOARD", kEcho, nullptr,
     "", "", kEchoFlags, 0, 0, kColours,
     0, 1, kNoFiles, 0, 0, 0, false, false, kNoSubjects, ""},
    {"<< New Message Area >>", "NEWBOARD", "NEWBOARD", kEcho, nullptr,
     "", "", kEchoFlags, 0, 0, kColours,
     0, 1, kNoFiles, 0, 0, 0, false, false, kNoSubjects, ""},
    {"<< New Message Area >>", "NEWBOARD", "NEWBOARD", kLocal, nullptr,
     "", "", kLocalFlags, 0, 0, kColours,
     0, 1, kNoFiles, 0, 0, 0, false, false, kNoSubjects, ""},
};
// clang-format on

// Echomail *.MSG files with names a sysop puts on the twit list, by
// directory and number; the other numbers get ordinary messages.
struct StoredMessage {
  const char* Dir;  // a DemoArea's MsgDir, or "NETMAIL"
  int Number;
  const char* From;
  const char* To;
  const char* Subject;
};
inline constexpr StoredMessage kSpecialMessages[] = {
    {"Debate", 1, "Flame Warrior", "All", "You are all wrong"},  // 1.MSG: below a first mark
    {"Debate", 3, "Flame Warrior", "All", "Tabs are for amateurs"},
    {"Debate", 5, "Wren Ashdown", "Flame Warrior", "Re: Tabs are for amateurs"},
    {"Debate", 7, "CAPS LOCK KID", "All", "WHY IS NOBODY ANSWERING"},
    {"Debate", 9, "flame warrior", "Tin Whistle", "Re: Best text editor"},
    {"Debate", 10, "Flame Warrior", "", "Open letter"},     // no to-name: kept
    {"Debate", 11, "Flame", "All", "Re: Is BBSing dead?"},  // first word only: kept
    {"FidoNews", 4, "CAPS LOCK KID", "All", "WHERE IS ISSUE 9"},
    {"BBS_ADS", 2, "Bargain Baron", "All", "CHEAP MODEMS CALL NOW"},
    {"BBS_ADS", 5, "Bargain Baron", "All", "LAST CHANCE CHEAP MODEMS"},
    {"SciFi", 2, "CAPS LOCK KID", "All", "STAR FLEET RULES"},  // below the mark: kept
    {"SciFi", 6, "caps lock kid", "Boreal Fox", "Re: Time travel rules"},
    {"RetroCmp", 8, "Kettle Drum", "CAPS LOCK KID", "Re: 8-bit memories"},
    {"Chess", 3, "Flame Warrior", "All", "Chess is boring"},    // area not scanned: kept
    {"LnGen", 2, "Flame Warrior", "All", "LanternNet stinks"},  // groupmail: never scanned
    {"NETMAIL", 1, "Circuit Sage", "Lantern Keeper", "RetroNet feed"},
    {"NETMAIL", 2, "CAPS LOCK KID", "Lantern Keeper", "UNBAN ME"},
    {"NETMAIL", 3, "Flame Warrior ", "Lantern Keeper", "Appeal"},  // trailing blank: kept
    {"NETMAIL", 4, "Lantern Keeper", "Moss Gardener", "Re: LanternNet node list"},
    {"NETMAIL", 5, "AreaFix", "Lantern Keeper", "Your echo list"},
};
constexpr int kNetmailMessages = 5;

// The twit list of TWITS.DAT (slots 0..9; empty slots are free).
inline constexpr const char* kTwits[10] = {
    "FLAME WARRIOR", "CAPS LOCK KID", "", "BARGAIN BARON", "", "", "", "", "", "",
};

// TARNBEK.SCN marks already left by an earlier twit filter run.
struct ScanMark {
  const char* Dir;
  const char* Text;
};
inline constexpr ScanMark kScanMarks[] = {{"RetroCmp", "6"}, {"SciFi", "  3"}};

// Private mail in the EMAIL base. From or To 0 is a netmail party from
// outside the BBS (named in Remote, at RemoteAddress).
struct DemoMail {
  int From;
  int To;
  const char* Subject;
  int Age;
  uint8_t Status;
  const char* Remote;
  NetAddress RemoteAddress;
};
namespace S = MessageStatus;
inline constexpr DemoMail kMail[] = {
    {3, 1, "Door game keeps hanging", 2, 0, "", {}},
    {4, 1, "Time limit request", 40, 0, "", {}},
    {1, 4, "Re: Time limit request", 39, 0, "", {}},
    {5, 7, "Poetry night", 12, 0, "", {}},
    {7, 5, "Re: Poetry night", 11, 0, "", {}},
    {1, 3, "Your upload", 65, 0, "", {}},
    {9, 11, "Fishing Saturday?", 1, 0, "", {}},
    {11, 9, "Re: Fishing Saturday?", 0, 0, "", {}},
    {2, 12, "Welcome aboard", 120, S::Permanent, "", {}},
    {1, 12, "Validation", 200, S::Deleted, "", {}},
    {6, 1, "Found a bug in the BBS list", 30, 0, "", {}},
    {0, 1, "RetroNet feed", 5, S::NetMail, "Circuit Sage", {21, 4, 7, 0}},
    {1, 0, "Re: LanternNet node list", 3, S::NetMail, "Moss Gardener", {77, 100, 3, 0}},
    {8, 2, "Chess rematch", 90, 0, "", {}},
    {10, 3, "Cookbook scan", 33, S::Deleted, "", {}},
};

// A sample AREAS.BBS for the import: the first line (the default origin, as
// mail processors keep it) is skipped by the import, then comments, then
// "path tag" lines, some with "/" separators or no trailing backslash.
inline constexpr const char* kAreasBbs[] = {
    "The Lakeside Lantern * Duck Pond Falls",
    "; Echomail areas of the Lakeside Lantern, fed by the LanternNet hub.",
    "; path                        tag              uplink",
    "C:\\RG\\ECHO\\GARDEN\\          GARDENING        77:100/1",
    "C:/RG/ECHO/PHOTO              PHOTOGRAPHY      77:100/1",
    "",
    "; the astronomy echo came from RetroNet",
    "C:\\RG\\ECHO\\ASTRO\\  ASTRONOMY_CHAT   21:4/1",
    "C:\\RG\\ECHO\\AQUARIUM\\        AQUARIUM         77:100/1",
};
// A weekly bulletin for trying the auto-post: NEWS.TXT in the main directory,
// posted by the sysop, Lantern Keeper.
inline constexpr const char* kNewsText[] = {
    "This week on the Lakeside Lantern:",
    "",
    "- The GARDENING echo is back after the hub's move.",
    "- Door games are closed on Sunday night for the backup.",
    "",
    "Lantern Keeper",
};
// The directories those lines name, made empty under RG/ECHO.
inline constexpr const char* kImportDirs[] = {"GARDEN", "PHOTO", "ASTRO", "AQUARIUM"};

// A few of the BBS's prompts, to give STRING.DAT some content.
inline constexpr const char* kStrings[] = {
    "|11Welcome to |15The Lakeside Lantern|11!", "|03Press |15[Enter]|03 to continue...",
    "|12You have no time left today.",           "|14Enter your name or handle: ",
    "|10New mail is waiting for you!",           "|03Thanks for calling. Come back soon!",
};

}  // namespace demo
