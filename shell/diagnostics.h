#pragma once

#include <string>
#include <vector>

// Messages for standard error, kept until the terminal has been given back
// so they do not land in the middle of the screen.
void Diagnose(const std::string& message);
std::vector<std::string> TakeDiagnostics();
