/*
 * Ties holding back stops to a scope, pairing each HoldStops with a ReleaseStops.
 */
#include "console/stop_request.h"

#include "console/platform/stop_request.h"

StopHold::StopHold() {
  HoldStops();
}
StopHold::~StopHold() {
  ReleaseStops();
}
