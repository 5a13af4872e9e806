#pragma once

// The two panels that list the switches; waits until a key is pressed and
// leaves that key waiting for the caller to take (headless: no wait).
void ShowHelpScreen();
// The help run of the command line (/?, -h, --help): the backdrop, the help
// screen, then the key taken away. Needs no file of the BBS.
void RunHelpScreen();
// Clears the screen, writes the program's title and keeps output to the
// window columns 1-80, rows 5-24.
void ShowBanner();
