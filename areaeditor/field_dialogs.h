// The small pop-up dialogs for the area settings that are not free text:
// anonymous mode, the lettered flags, the network address, the four colours
// and Yes/No. Each changes its field of the record in memory only (the
// caller writes the record); there is no cancel.
#pragma once

#include "areaeditor/editor_session.h"
#include "bbsdata/colour_scheme.h"
#include "bbsdata/companion_record.h"

// "Anonymous": choices 1-5 or the arrows; Enter or Escape ends it.
void ChooseAnonymousMode(CompanionRecord& record);
// "Message Area Stats": the letters flip their bits, the other bits stay;
// Enter or Escape ends it.
void ToggleAreaFlags(CompanionRecord& record);
// "Network Addresses": digits 0-9 or the arrows; Enter or Escape ends it.
void ChooseNetworkAddress(const EditorSession& session, CompanionRecord& record);
// "Colours": exactly four keys, one per colour; a digit sets the colour.
void ChooseColours(const ColourScheme& scheme, CompanionRecord& record);
// Yes/No of "Scan For Twits": Y, N or Enter ends it, the arrows flip it.
void ChooseScanForTwits(CompanionRecord& record);
