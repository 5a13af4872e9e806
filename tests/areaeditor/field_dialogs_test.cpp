/*
 * Checks the small dialogs that edit one field, or one group of fields, of an area. Keys are
 * queued first, the dialog runs on them to its end, and then the record, the screen and sometimes
 * the keys left over are checked. Most tests need no more than a record in memory, but the network
 * address dialog takes its addresses from a session. Screen checks after a loop see what the last
 * case drew, so the order of the cases matters.
 */
#include "areaeditor/field_dialogs.h"

#include "console/keys.h"
#include "editor_fixture.h"

namespace {

using namespace ScanCode;

class FieldDialogs : public AreaEditorTest {};

TEST_F(FieldDialogs, Anonymous) {
  struct Case {
    uint8_t start;
    std::vector<uint8_t> arrows;
    std::string keys;
    uint8_t want;
  };
  // The modes 0 to 4 wrap at both ends. 7 is out of range: Up from it lands on 4 and Down on 0. A
  // typed digit is the number in the list, one more than the mode, so "4" gives 3, and "9" and "x"
  // change nothing. Escape keeps the mode reached so far, just as Enter does.
  const Case cases[] = {
      {4, {kDown}, "\r", 0}, {0, {kUp}, "\r", 4},      {7, {kUp}, "\r", 4},
      {7, {kDown}, "\r", 0}, {1, {kRight}, "\x1B", 2}, {3, {kLeft}, "\r", 2},
      {0, {}, "4\r", 3},     {2, {}, "9x\r", 2},       {0, {}, "H\r", 0},  // not Up
  };
  for (const Case& c : cases) {
    CompanionRecord record;
    record.SetAnonymous(c.start);
    for (uint8_t scan : c.arrows) Ext(scan);
    Keys().Push(c.keys);
    ChooseAnonymousMode(record);
    EXPECT_EQ(record.Anonymous(), c.want) << int(c.start) << " " << c.keys;
  }
  // The list: the field's value in blue on cyan, the others white on blue.
  EXPECT_EQ(ScreenText(13, 26, 52), " 3.  Forced" + std::string(16, ' '));
  // The last case ended on mode 0, which is choice 1 on row 11, two rows above choice 3.
  EXPECT_EQ(ScreenAttr(26, 11), 0x31);
  EXPECT_EQ(ScreenAttr(52, 11), 0x31);
  EXPECT_EQ(ScreenAttr(26, 12), 0x1F);
  EXPECT_EQ(ScreenText(16, 27, 49), "(<CR> Or \"Esc\" To Quit)");
}

TEST_F(FieldDialogs, FlagsFlipOnlyTheirBits) {
  CompanionRecord record;
  record.SetBaseFlags(0xF404);  // bits 2, 10, 12-15: never touched
  // The two K's cancel each other, so a third one read from the arrow would leave the box on row 9
  // ticked. Small letters flip a flag just as capitals do.
  Keys().Push("KK");
  Ext(kLeft);  // scan code 75 is "K", but an arrow is not a letter
  Keys().Push("sPu\r");
  ToggleAreaFlags(record);
  EXPECT_EQ(record.BaseFlags(), 0xF404 | BaseFlag::StripSeenBy | BaseFlag::AllowPrivate |
                                    BaseFlag::VisibleWithoutAccess);
  EXPECT_EQ(ScreenText(9, 20, 50), "[ ] (K) Strip IFNA Kludge Lines");
  EXPECT_EQ(ScreenChar(21, 10), 251);  // S
  EXPECT_EQ(ScreenAttr(21, 10) & 0x0F, 12);
  EXPECT_EQ(ScreenChar(21, 17), 251);  // P
  EXPECT_EQ(ScreenChar(21, 15), 251);  // U
  EXPECT_EQ(ScreenChar(21, 9), ' ');
  EXPECT_EQ(ScreenText(18, 20, 52), "[ ] (F) Force The Reading Of Base");
}

TEST_F(FieldDialogs, NetworkAddress) {
  WriteAreas(NumberedAreas(1));
  OpenSession();
  struct Case {
    uint8_t start;
    std::vector<uint8_t> arrows;
    std::string keys;
    uint8_t want;
  };
  // The ten addresses wrap like a ring. 12 lies past them, and from there Up gives 9 and Down
  // gives 0.
  const Case cases[] = {{0, {}, "7\r", 7},    {0, {kUp}, "\r", 9},    {9, {kDown}, "\x1B", 0},
                        {12, {kUp}, "\r", 9}, {12, {kDown}, "\r", 0}, {4, {kRight}, "\r", 5}};
  for (const Case& c : cases) {
    CompanionRecord record;
    record.SetAddressIndex(c.start);
    for (uint8_t scan : c.arrows) Ext(scan);
    Keys().Push(c.keys);
    ChooseNetworkAddress(*session, record);
    EXPECT_EQ(record.AddressIndex(), c.want) << int(c.start) << " " << c.keys;
  }
  EXPECT_EQ(ScreenText(14, 26, 52), " 5. 1:105/205.5" + std::string(12, ' '));
  EXPECT_EQ(ScreenAttr(27, 14), 0x31);
}

TEST_F(FieldDialogs, ColoursTakeFourKeys) {
  CompanionRecord record;
  record.SetTextColour(1);
  record.SetQuoteColour(2);
  record.SetTearColour(3);
  record.SetOriginColour(4);
  // One key answers for each colour, in the order text, quote, tear, origin. "x" is no digit, so
  // the quote colour stays 2.
  Keys().Push("3x55Z");  // the fifth key is not read
  ChooseColours(context.Scheme, record);
  EXPECT_EQ(record.TextColour(), 3);
  EXPECT_EQ(record.QuoteColour(), 2);
  EXPECT_EQ(record.TearColour(), 5);
  EXPECT_EQ(record.OriginColour(), 5);
  EXPECT_EQ(Keys().Left(), 1u);
  EXPECT_EQ(ScreenText(12, 23, 55), "Text=3  Quote=2  Tear=5  Origin=5");
  // Column 28 is the 3 after "Text=", drawn in the colour it selects, while the label keeps 0x13.
  EXPECT_EQ(ScreenAttr(28, 12), context.Scheme.Attr(3));
  EXPECT_EQ(ScreenAttr(23, 12), 0x13);

  // An extended key is two answers; its zero leaves the colour alone. The
  // "Z" left over is the first answer.
  Keys().Push(std::string("\0H", 2));
  // "Z", the zero and "H" use up the first three answers, so "8" is the fourth and sets the origin
  // colour.
  Keys().Push("8");
  ChooseColours(context.Scheme, record);
  EXPECT_EQ(record.TextColour(), 3);
  EXPECT_EQ(record.QuoteColour(), 2);
  EXPECT_EQ(record.TearColour(), 5);
  EXPECT_EQ(record.OriginColour(), 8);
}

TEST_F(FieldDialogs, YesNo) {
  struct Case {
    uint8_t start;
    std::vector<uint8_t> arrows;
    std::string keys;
    uint8_t want;
    size_t left;
  };
  // Escape does not end this dialog: in the first case the Enter behind it is read too. "N" and
  // "Y" answer at once, without Enter. With two choices, Up and then Left lead back to the start.
  const Case cases[] = {
      {1, {}, "\x1B\r", 1, 0},
      {1, {}, "n", 0, 0},
      {0, {}, "Y", 1, 0},
      {1, {kDown}, "\r", 0, 0},
      {0, {kUp, kLeft}, "\r", 0, 0},
      {1, {}, "xN", 0, 0},
  };
  for (const Case& c : cases) {
    CompanionRecord record;
    record.SetScanForTwits(c.start);
    for (uint8_t scan : c.arrows) Ext(scan);
    Keys().Push(c.keys);
    ChooseScanForTwits(record);
    EXPECT_EQ(record.ScanForTwits(), c.want) << c.keys;
    EXPECT_EQ(Keys().Left(), c.left) << c.keys;
  }
  EXPECT_EQ(ScreenText(18, 31, 35), " Yes ");
  EXPECT_EQ(ScreenText(19, 31, 35), " No  ");
  // Drawn last before the "N" of the last case, with the field still Yes.
  EXPECT_EQ(ScreenAttr(31, 18), 0x31);
  EXPECT_EQ(ScreenAttr(31, 19), 0x1F);
  EXPECT_EQ(ScreenChar(36, 18), 0xB3);  // the frame is not overwritten
}

}  // namespace
