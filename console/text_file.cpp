/*
 * Creates a text file for writing, turning a failure into a RunTimeError with the error number and
 * path.
 */
#include "console/text_file.h"

#include <string>

#include "console/platform/run_time_error.h"

TextWriter CreateTextFile(std::string_view dosPath, std::source_location where) {
  Opened<TextWriter> file = TextWriter::Create(dosPath);
  if (!file) throw RunTimeError(file.Error(), std::string(dosPath) + ": cannot be created", where);
  return std::move(*file);
}
