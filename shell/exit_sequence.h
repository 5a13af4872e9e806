#pragma once

#include <cstdint>
#include <string>

// The last words of every run. Normal termination shows and logs
// "Exiting With Errorlevel N"; a run-time error shows its number and the
// address of the failing operation and logs the number. Returns the exit level.
int NormalExit(uint8_t errorLevel);
int RunTimeErrorExit(int number, uint32_t address);
// Run-time error numbers the runtime reports with number and address.
bool ReportedRunTimeError(int number);
// What a run-time error number means, for the line on standard error:
// " (access denied)"; empty for a number without a word of its own.
std::string RunTimeErrorName(int number);
