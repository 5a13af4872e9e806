// The address of a run-time error as the exit line and TARNDOC show it.
#include "console/platform/run_time_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(RunTimeErrorAddress, ShowsFourUpperCaseDigitsEachSide) {
  struct Case {
    uint32_t Address;
    std::string Shown;
  };
  for (const Case& c : {Case{0x5E3A00C4, "5E3A:00C4"}, Case{0x000A0007, "000A:0007"},
                        Case{0, "0000:0000"}, Case{0xFFFFFFFF, "FFFF:FFFF"}}) {
    EXPECT_EQ(RunTimeError::ShownAddress(c.Address), c.Shown);
  }
}
