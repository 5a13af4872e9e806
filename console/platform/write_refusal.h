// Why this run may not write a file of its own (WriteRefusal), as the host
// tells it.
#pragma once

#include <string_view>

#include "console/model/write_refusal.h"

WriteRefusal DescribeWriteRefusal(std::string_view dosPath);
