// The test keyboard, and the rule both scripted keyboards share for
// discarding type-ahead: a script's later keys are all meant.
#include <gtest/gtest.h>

#include <string>

#include "console/platform/keyboard.h"

namespace {

// Steps: 'w' WaitForKey, 'r' ReadByte (appended to the result), 'd' DiscardTypeAhead.
std::string RunSteps(ScriptedKeyboard& keys, std::string_view steps) {
  std::string read;
  for (char step : steps) {
    if (step == 'w') keys.WaitForKey();
    if (step == 'r') read += char(keys.ReadByte());
    if (step == 'd') keys.DiscardTypeAhead();
  }
  return read;
}

TEST(ScriptedKeyboard, DiscardDropsOnlyTheKeyWaitedFor) {
  struct Case {
    std::string_view steps;
    std::string want;  // the bytes read, then the bytes left
  };
  using namespace std::string_literals;
  // The script: 'A', Up (0, 72), 'B'.
  for (const Case& c : {
           Case{"d",
                "|A\0\x48"s
                "B"},  // not waited for: kept
           Case{"wd",
                "|\0\x48"s
                "B"},  // the "any key" is dropped
           Case{"wrd",
                "A|\0\x48"s
                "B"},               // read already: nothing to drop
           Case{"rwd", "A|B"},      // an extended key: both bytes
           Case{"rrd", "A\0|B"s},   // the scan code after its 0
           Case{"rwrd", "A\0|B"s},  // likewise after a wait
           Case{"wdwd", "|B"},
       }) {
    ScriptedKeyboard keys;
    keys.Push("A");
    keys.PushExtended(72);
    keys.Push("B");
    std::string got = RunSteps(keys, c.steps) + "|";
    while (keys.KeyWaiting()) got += char(keys.ReadByte());
    EXPECT_EQ(got, c.want) << "steps: " << c.steps;
  }
}

TEST(ScriptedKeyboard, EmptyScriptEndsInput) {
  ScriptedKeyboard keys;
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_THROW(keys.WaitForKey(), InputEnded);
  EXPECT_THROW(keys.ReadByte(), InputEnded);
  keys.Push("q");
  EXPECT_EQ(keys.Left(), 1u);
  EXPECT_EQ(keys.ReadByte(), 'q');
  EXPECT_THROW(keys.ReadByte(), InputEnded);
}

}  // namespace
