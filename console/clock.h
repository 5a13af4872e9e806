// The date and time the jobs read and print: DosDateTime and Now(), the
// day and month names, and Delay.
#pragma once

#include "console/platform/clock.h"
