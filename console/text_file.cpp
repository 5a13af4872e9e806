#include "console/text_file.h"

#include <string>

#include "console/file_message.h"
#include "console/platform/run_time_error.h"

TextWriter CreateTextFile(std::string_view dosPath, std::source_location where) {
  Opened<TextWriter> file = TextWriter::Create(dosPath);
  if (!file) {
    throw RunTimeError(
        file.Error(),
        "cannot create " + FileMessage(dosPath, dosPath, file.Error(), FileUse::Create), where);
  }
  return std::move(*file);
}
