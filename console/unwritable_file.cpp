#include "console/unwritable_file.h"

#include "console/job_refusal.h"

std::string UnwritableFileText(std::string_view name, const WriteRefusal& refusal) {
  std::string text(name);
  text += refusal.Exists ? " exists but cannot be written" : " cannot be created";
  if (!refusal.Why.empty()) text += ": " + refusal.Why;
  text += " (" + refusal.HostPath + ")";
  if (!refusal.WhatToDo.empty()) text += "; " + refusal.WhatToDo;
  return text;
}

void RefuseUnwritableFile(std::string_view name, std::string_view dosPath) {
  RefuseRun('-', UnwritableFileText(name, DescribeWriteRefusal(dosPath)));
}
