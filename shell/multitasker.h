// The "Multitasking" panel of the main menu: every environment the program
// knows, the one it runs under marked (always "None" on this host), and
// whether SHARE is loaded.
#pragma once

void DrawMultitaskingPanel(bool shareLoaded);
