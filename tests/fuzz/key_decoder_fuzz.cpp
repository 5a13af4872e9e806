// The key decoder of terminal and standard input on any bytes: it never
// crashes, every extended key comes whole (0 and a scan code), the bytes
// arriving one read at a time give the same keys as all at once, and a
// complete CSI or SS3 sequence is one key or none, never the Escape key,
// and leaves the keys after it alone.
//
// The first byte shapes a control sequence from the next ones (CSI or SS3,
// how many parameter and intermediate bytes); the rest of the input follows
// it. The whole input is also decoded as it is.
#include <algorithm>
#include <string>
#include <string_view>

#include "console/platform/key_decoder.h"
#include "support/fuzz_support.h"

namespace {

// Every 0 is followed by its scan code.
bool WholeExtendedKeys(std::string_view keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0 && ++i >= keys.size()) return false;
  }
  return true;
}

std::string OneReadAtATime(std::string_view bytes) {
  KeyDecoder decoder;
  KeyBuffer keys;
  for (char ch : bytes) {
    decoder.Add(std::string_view(&ch, 1));
    while (decoder.HasBytes() && decoder.DecodeOne(false, keys)) {
    }
  }
  while (decoder.HasBytes()) decoder.DecodeOne(true, keys);
  std::string read;
  while (!keys.Empty()) read += char(keys.Take());
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = FuzzText(data, size);
  std::string whole = DecodeKeys(input);
  FUZZ_CHECK(WholeExtendedKeys(whole));
  FUZZ_CHECK(OneReadAtATime(input) == whole);
  if (size < 2) return 0;

  // ESC [ parameters intermediates final, or ESC O parameters final.
  uint8_t shape = data[0];
  bool csi = shape & 1;
  size_t parameters = shape >> 1 & 7, intermediates = csi ? shape >> 4 & 3 : 0;
  size_t at = 1;
  std::string sequence = csi ? "\033[" : "\033O";
  for (size_t k = 0; k < parameters && at < size; ++k) sequence += char(0x30 + data[at++] % 16);
  // rxvt's ESC [ digits $ ends at the "$": no "$" after bare digits here.
  bool bareDigits = csi && sequence.size() > 2 &&
                    std::all_of(sequence.begin() + 2, sequence.end(),
                                [](char ch) { return ch >= '0' && ch <= '9'; });
  for (size_t k = 0; k < intermediates && at < size; ++k) {
    char ch = char(0x20 + data[at++] % 16);
    if (ch == '$' && bareDigits) ch = ' ';
    bareDigits = false;
    sequence += ch;
  }
  if (at >= size) return 0;
  sequence += char(0x40 + data[at++] % 63);
  // ESC [ [ begins the Linux console's F1-F5, not a sequence ended by "[".
  if (sequence == "\033[[") return 0;
  std::string_view rest = input.substr(at);

  std::string key = DecodeKeys(sequence);
  FUZZ_CHECK(key.find('\033') == std::string::npos);
  FUZZ_CHECK(key.empty() || key.size() == 1 || (key.size() == 2 && key[0] == 0));
  // Swallowed whole: what follows decodes as it would on its own.
  FUZZ_CHECK(DecodeKeys(sequence + std::string(rest)) == key + DecodeKeys(rest));
  return 0;
}
