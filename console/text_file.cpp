#include "console/text_file.h"

#include <string>

#include "console/platform/run_time_error.h"

TextWriter CreateTextFile(std::string_view dosPath, std::source_location where) {
  int error = 0;
  std::optional<TextWriter> file = TextWriter::Create(dosPath, &error);
  if (!file) throw RunTimeError(error, std::string(dosPath) + ": cannot be created", where);
  return std::move(*file);
}
