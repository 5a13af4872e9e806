#pragma once

// The two panels that list the switches; waits until a key is pressed and
// leaves that key waiting for the caller to take (headless: no wait).
void ShowHelpScreen();
// Clears the screen, writes the program's title and keeps output to the
// window columns 1-80, rows 5-24.
void ShowBanner();
