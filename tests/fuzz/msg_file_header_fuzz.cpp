// The header of a FidoNet *.MSG file, as the twit filter reads it: the two
// NUL-terminated names of the 190-byte header, and a name field of any
// length on its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "bbsdata/msg_file_header.h"
#include "support/fuzz_support.h"

namespace {

void CheckName(const std::string& name, std::span<const uint8_t> field) {
  FUZZ_CHECK(name.find('\0') == std::string::npos);
  FUZZ_CHECK(name.size() < std::max<size_t>(field.size(), 1));
  FUZZ_CHECK(std::equal(name.begin(), name.end(), field.begin(),
                        [](char a, uint8_t b) { return uint8_t(a) == b; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace MsgFileLayout;
  std::array<uint8_t, HeaderSize> header{};
  std::copy_n(data, std::min(size, HeaderSize), header.begin());
  MsgFileNames names = ReadMsgFileNames(header);
  CheckName(names.From, std::span(header).subspan(FromName, NameField));
  CheckName(names.To, std::span(header).subspan(ToName, NameField));
  // A field of any length, the input itself.
  std::span<const uint8_t> field(data, size);
  CheckName(MsgFileName(field), field);
  return 0;
}
