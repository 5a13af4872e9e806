/*
 * Builds the one-line message for a failed file operation from the reason and tried path of
 * DescribeFileTrouble, dropping the separator along with an empty name or path.
 */
#include "console/file_message.h"

#include "console/platform/file_trouble.h"

std::string FileTroubleText(std::string_view dosPath, int dosError, FileUse use) {
  const FileTrouble trouble = DescribeFileTrouble(dosPath, dosError, use);
  return trouble.Tried.empty() ? trouble.Reason : trouble.Reason + ": " + trouble.Tried;
}

std::string FileMessage(std::string_view name, std::string_view dosPath, int dosError,
                        FileUse use) {
  const std::string text = FileTroubleText(dosPath, dosError, use);
  return name.empty() ? text : std::string(name) + ": " + text;
}

std::string FileMessage(std::string_view name, std::string_view dosPath, int dosError,
                        FileFault fault, FileUse use) {
  switch (fault) {
    // These faults leave the reason to DescribeFileTrouble. A fault such as Link goes on below and
    // reads "a symbolic link, not followed", with only the tried path taken from that look.
    case FileFault::None:
    case FileFault::NotFound:
    case FileFault::Denied:
    case FileFault::Other:
      return FileMessage(name, dosPath, dosError, use);
    default:
      break;
  }
  const FileTrouble trouble = DescribeFileTrouble(dosPath, dosError, use);
  std::string text = std::string(FaultText(fault));
  if (!trouble.Tried.empty()) text += ": " + trouble.Tried;
  return name.empty() ? text : std::string(name) + ": " + text;
}
