#include "console/line_editor.h"

#include <algorithm>

#include "console/crt.h"
#include "console/keys.h"
#include "console/platform/keyboard.h"
#include "console/platform/platform.h"

namespace {

// One edit in progress. The cursor sits at column + p; the screen always
// shows the text followed by fill characters up to the field's end.
struct Field {
  int Column = 1, Row = 1;
  size_t Max = 1;
  uint8_t NormalAttr = 0x07;
  uint8_t Fill = ' ';
  std::string Text;
  size_t P = 0;  // characters before the cursor
  bool Insert = true;
  bool FirstKey = true;  // the initial value is still highlighted
  bool Changed = false;  // a key has changed the text

  void PlaceCursor() const { GotoXY(Column + int(P), Row); }
  // Writes the text from character `from` on, then `fills` fill characters.
  void WriteTail(size_t from, size_t fills) const {
    GotoXY(Column + int(from), Row);
    // Glyphs, whatever the bytes: a control byte in a value never moves the
    // cursor out of the field or sounds the speaker.
    WriteData(std::string_view(Text).substr(std::min(from, Text.size())));
    for (size_t i = 0; i < fills; ++i) WriteGlyph(Fill);
  }
  void WriteFills() const {
    GotoXY(Column, Row);
    for (size_t i = 0; i < Max; ++i) WriteGlyph(Fill);
  }
  // The first edit shows the highlighted value in the normal colours.
  void EndHighlight() {
    if (!FirstKey) return;
    FirstKey = false;
    WriteTail(0, 0);
  }
};

void Clear(Field& f) {
  f.Text.clear();
  f.Changed = true;
  f.P = 0;
  f.FirstKey = false;
  f.WriteFills();
  f.PlaceCursor();
}

void Backspace(Field& f) {
  if (f.P == 0) {
    Beep();
    return;
  }
  f.EndHighlight();
  f.Text.erase(--f.P, 1);
  f.Changed = true;
  f.WriteTail(f.P, f.Max - f.Text.size());
  f.PlaceCursor();
}

void ToggleInsert(Field& f) {
  f.Insert = !f.Insert;
  // The BIOS flips its insert bit on every press of Ins.
  ThePlatform().InsertState = !ThePlatform().InsertState;
  if (f.Insert) {
    CursorNormal();
  } else {
    CursorBlock();
  }
}

void ExtendedKey(Field& f, uint8_t scan) {
  f.EndHighlight();
  switch (scan) {
    case ScanCode::kLeft:
      if (f.P > 0) {
        --f.P;
      } else {
        Beep();
      }
      break;
    case ScanCode::kRight:
      if (f.P < f.Text.size()) {
        ++f.P;
      } else {
        Beep();
      }
      break;
    case ScanCode::kHome:
      f.P = 0;
      break;
    case ScanCode::kEnd:
      f.P = f.Text.size();
      break;
    case ScanCode::kIns:
      ToggleInsert(f);
      break;
    case ScanCode::kDel:
      if (f.P < f.Text.size()) {
        f.Text.erase(f.P, 1);
        f.Changed = true;
        f.WriteTail(f.P, 1);
      }
      break;
    default:
      break;
  }
  f.PlaceCursor();
  DiscardKeys();
}

void EnterCharacter(Field& f, uint8_t c) {
  bool fits = f.FirstKey || f.Text.size() < f.Max || (!f.Insert && f.P < f.Text.size());
  if (!fits) return;
  if (f.FirstKey) Clear(f);  // the first typed character replaces the value
  f.Changed = true;
  if (f.Insert) {
    f.Text.insert(f.P, 1, char(c));
    f.WriteTail(f.P, 0);
    ++f.P;
  } else {
    if (f.P < f.Text.size()) {
      f.Text[f.P] = char(c);
    } else {
      f.Text += char(c);
    }
    GotoXY(f.Column + int(f.P), f.Row);
    WriteGlyph(c);
    ++f.P;
  }
  f.PlaceCursor();
}

void Start(Field& f, uint8_t normalAttr, int foreground, int background) {
  CursorNormal();
  ThePlatform().InsertState = true;  // the BIOS insert state matches insert mode
  SetTextAttr(normalAttr);
  f.WriteFills();
  // Swapped colours; a background has only three bits, so foreground 15
  // highlights on light grey.
  SetTextAttr(uint8_t((foreground & 0x07) << 4 | (background & 0x0F)));
  f.WriteTail(0, 0);
  f.P = f.Text.size();
  SetTextAttr(normalAttr);
  f.PlaceCursor();
}

}  // namespace

std::string EditLine(std::string_view initial, int maxLength, int column, int row, int background,
                     int foreground, uint8_t fill, bool upperCase) {
  Field f;
  f.Column = column;
  f.Row = row;
  f.Max = size_t(std::clamp(maxLength, 1, 255));
  f.NormalAttr = uint8_t((background & 0x07) << 4 | (foreground & 0x0F));
  f.Fill = fill;
  // Only the display is cut to the field: Enter on a value nobody edited
  // gives it back whole, so opening a field never changes what it holds.
  f.Text = std::string(initial.substr(0, f.Max));
  Start(f, f.NormalAttr, foreground, background);

  std::string result;
  for (;;) {
    WaitKey();
    uint8_t key = upperCase ? ReadKeyUpper() : ReadKey();
    if (key == KeyCode::kEnter) {
      result = f.Changed ? f.Text : std::string(initial);
      break;
    }
    if (key == KeyCode::kEscape) {
      result = std::string(initial);
      break;
    }
    if (key == KeyCode::kCtrlY) {
      Clear(f);
    } else if (key == KeyCode::kBackspace) {
      Backspace(f);
    } else if (key == 0) {
      ExtendedKey(f, ReadKey());
    } else {
      EnterCharacter(f, key);
    }
  }
  SetBackground(0);
  CursorHidden();
  return result;
}

std::string EditLine(const BbsText& initial, int maxLength, int column, int row, int background,
                     int foreground, uint8_t fill, bool upperCase) {
  return EditLine(std::string_view(initial.Bytes()), maxLength, column, row, background, foreground,
                  fill, upperCase);
}
