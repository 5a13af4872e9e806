// The viewer's text area: screen rows 2 to 24, showing 23 lines of the
// manual. Single lines scroll through the BIOS scroll service and draw only
// the new line; a page is cleared and drawn whole.
#pragma once

#include <string>
#include <vector>

inline constexpr int kPageLines = 23;
inline constexpr int kTextTop = 2, kTextBottom = 24;  // screen rows of the text area

class ManualPager {
 public:
  explicit ManualPager(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // Indexes of the first and last line shown; the last is always first + 22.
  int First() const { return first_; }
  int Last() const { return last_; }
  // The index of the manual's last line (-1 for an empty manual).
  int LastLine() const { return int(lines_.size()) - 1; }

  // Makes the text area the output window, light grey on black.
  static void SelectTextArea();
  // Clears the text area and shows the 23 lines from index first on.
  void ShowPage(int first);
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();

 private:
  void ShowLine(int index);
  std::vector<std::string> lines_;
  int first_ = 0;
  int last_ = kPageLines - 1;
};
