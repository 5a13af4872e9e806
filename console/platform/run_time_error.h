// The one exception of the program: a fatal run-time error, numbered as the
// DOS runtime numbered it. The file layer throws it where an operation fails;
// the shell's entry point catches it once and runs the exit sequence.
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

struct RunTimeError : std::runtime_error {
  RunTimeError(int number, const std::string& detail,
               std::source_location where = std::source_location::current())
      : std::runtime_error(detail), Number(number), Address(AddressOf(where)) {}

  int Number;        // a DosError number: kFileNotFound, kDiskReadError ...
  uint32_t Address;  // segment in the high word, offset in the low word

  // The address shown as SSSS:OOOO names the place in the code that ran the
  // failing operation: the segment is a CRC-16 of that source file's name
  // (without directories), the offset is its line number.
  static uint32_t AddressOf(const std::source_location& where);
  // The address as SSSS:OOOO, in upper-case hexadecimal digits.
  static std::string ShownAddress(uint32_t address);
};

// DOS and runtime error numbers the program is written against.
namespace DosError {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kNotSameDevice = 17;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;
// The runtime's number for memory that ran out.
constexpr int kHeapOverflow = 203;
// The runtime's number for a misused buffer: a record operation handed bytes
// that are not whole records, a fault of the program, not of the disk.
constexpr int kInvalidPointerOperation = 204;
}  // namespace DosError
