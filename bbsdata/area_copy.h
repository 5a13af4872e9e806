// MBASES.DA1 left behind: a delete of tagged areas was cut short (a power
// cut, kill -9). The copy is written whole before the delete erases anything,
// so it holds every area MBASES.DAT held when the delete began; what
// MBASES.DAT holds now depends on how far the delete got. This says both, so
// the editor's notice and the nightly run's refusal can tell the sysop what
// each choice keeps.
#pragma once

#include <cstdint>
#include <string>

class Bbs;

struct AreaCopyState {
  uint32_t CopyAreas = 0;  // whole records in MBASES.DA1
  uint32_t FileAreas = 0;  // whole records in MBASES.DAT now
  bool Same = false;       // the two hold the same records, byte for byte
};

AreaCopyState DescribeAreaCopy(const Bbs& bbs);

// In one line, for the log and standard error: what MBASES.DA1 holds, what
// MBASES.DAT holds, and what copying or removing the copy would keep.
std::string AreaCopyAdvice(const AreaCopyState& state);
