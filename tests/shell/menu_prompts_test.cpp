/*
 * Scripts the answers to the auto-post and import prompts, then compares the returned request and
 * the text left on the screen. The message type decides which questions follow, so each script
 * must match its type: Public adds an area name before the recipient, Netmail adds two addresses
 * after the subject, and Email adds neither.
 */
#include "shell/menu_prompts.h"

#include "console/platform/keyboard.h"
#include "menu_fixture.h"

namespace {

using MenuPrompts = MenuTest;

TEST_F(MenuPrompts, EmailAsksNeitherAreaNorAddresses) {
  // The x is not a type and is passed over; the e is taken at once, without Enter, and shown as a
  // capital.
  Keys().Push("post.txt\rxeJohn Smith\rSysop\rHello There\r");
  AutoPostRequest request = AskAutoPostRequest();
  EXPECT_EQ(request.FileName, "POST.TXT");
  EXPECT_EQ(request.Type, MessageType::Email);
  EXPECT_EQ(request.AreaName, "EMAIL");
  EXPECT_EQ(request.ToName, "John Smith");  // the case typed
  EXPECT_EQ(request.FromName, "Sysop");
  EXPECT_EQ(request.Subject, "Hello There");
  EXPECT_EQ(request.YourAddress, "");
  EXPECT_EQ(request.TheirAddress, "");
  EXPECT_EQ(Keys().Left(), 0u);
  EXPECT_EQ(ScreenText(8, 13, 42), "\xB4 Automatically Post Text File");
  EXPECT_EQ(ScreenText(10, 13, 34), "File Name? :  POST.TXT");
  EXPECT_EQ(ScreenText(11, 13, 55), "Type Of Message? [Email,Netmail,Public] : E");
  EXPECT_EQ(ScreenText(12, 13, 27), "To:  John Smith");
  EXPECT_EQ(ScreenText(13, 13, 24), "From:  Sysop");
  EXPECT_EQ(ScreenText(14, 13, 33), "Subject:  Hello There");
}

TEST_F(MenuPrompts, PublicAsksTheAreaFileName) {
  Keys().Push("post.txt\rpgeneral\rAll\rSysop\rNews\r");
  AutoPostRequest request = AskAutoPostRequest();
  EXPECT_EQ(request.Type, MessageType::Public);
  EXPECT_EQ(request.AreaName, "GENERAL");
  EXPECT_EQ(request.ToName, "All");
  // The extra question takes row 12, so the recipient moves down to row 13, one lower than for
  // Email.
  EXPECT_EQ(ScreenText(12, 13, 55), "Message Area File Name (8 Chars) :  GENERAL");
  EXPECT_EQ(ScreenText(13, 13, 20), "To:  All");
}

TEST_F(MenuPrompts, NetmailAsksBothAddresses) {
  Keys().Push("post.txt\rNBob\rSysop\rHi\r1:100/200.0\r2:280/5.0\r");
  AutoPostRequest request = AskAutoPostRequest();
  EXPECT_EQ(request.Type, MessageType::Netmail);
  // Netmail shares the area name of Email, so only the type and the addresses tell the two
  // requests apart.
  EXPECT_EQ(request.AreaName, "EMAIL");
  EXPECT_EQ(request.YourAddress, "1:100/200.0");
  EXPECT_EQ(request.TheirAddress, "2:280/5.0");
  EXPECT_EQ(ScreenText(15, 13, 48), "Your Network Address  :  1:100/200.0");
  EXPECT_EQ(ScreenText(16, 13, 46), "Their Network Address :  2:280/5.0");
}

TEST_F(MenuPrompts, ImportPromptField) {
  Keys().Push("\r");
  RunImportPrompt(context);
  EXPECT_EQ(ScreenText(11, 13, 30), "\xB4 Import AREAS.BBS");
  EXPECT_EQ(ScreenText(12, 13, 25), "File Name? : ");
  EXPECT_EQ(ScreenAttr(13, 12), 0x19);
  // The prompt's 13 characters fill columns 13 to 25, so the input field starts at 26. It is 40
  // columns wide and ends at 65; column 66 already has the colour outside it.
  EXPECT_EQ(ScreenAttr(26, 12), 0x1F);
  EXPECT_EQ(ScreenAttr(65, 12), 0x1F);
  EXPECT_EQ(ScreenAttr(66, 12), 0x10);
}

}  // namespace
