// Standard error, the one place it is written: every line shows control bytes
// escaped (as \x1B), so a name or path from the BBS's files can never drive the
// sysop's terminal, and lines meant for after a full-screen run wait until
// the terminal has been given back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Writes the line now, with a line end.
void WriteErrorLine(std::string_view line);
// The line as WriteErrorLine writes it, without the line end.
std::string EscapedErrorLine(std::string_view line);

// Keeps a message until the terminal has been restored.
void Diagnose(std::string_view message);
std::vector<std::string> TakeDiagnostics();
// Writes every kept message as "<program>: <message>".
void PrintDiagnostics(std::string_view program);
