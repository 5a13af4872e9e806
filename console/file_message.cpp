#include "console/file_message.h"

std::string FileTroubleText(std::string_view dosPath, int dosError, FileUse use) {
  const FileTrouble trouble = DescribeFileTrouble(dosPath, dosError, use);
  return trouble.Tried.empty() ? trouble.Reason : trouble.Reason + ": " + trouble.Tried;
}

std::string FileMessage(std::string_view name, std::string_view dosPath, int dosError,
                        FileUse use) {
  const std::string text = FileTroubleText(dosPath, dosError, use);
  return name.empty() ? text : std::string(name) + ": " + text;
}
