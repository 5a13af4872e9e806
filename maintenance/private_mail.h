// The private mail clean-up behind /E:N: every message of the EMAIL base
// (e-mail and netmail alike) older than N days is marked deleted, and its
// recipient's count of waiting mail in USERS.DAT goes down by one.
#pragma once

#include <cstdint>

#include "bbsdata/bbs.h"

// The caller has drawn the "Processing Areas" window, made its inside the
// output window, checked that days is at least 1, and ends the line after.
void CleanUpPrivateMail(Bbs& bbs, int16_t days);
