// Stop requests from a signal (console/platform/stop_request.h), for the jobs
// and the BBS's files: a StopHold keeps the writes of one unit together (a
// message's text and its header), so that a stop is acted on after them.
#pragma once

#include "console/platform/stop_request.h"
