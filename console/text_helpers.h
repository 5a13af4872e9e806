// The helpers every job builds its lines with. Texts are CP437 bytes of up to
// 255 characters; helpers that build a text cut it at 255.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TextWriter;

constexpr size_t kMaxText = 255;

// The decimal form of n padded with pad to width on side "L" (in front) or
// "R" (behind), either case; a longer form keeps its first width characters.
std::string NumToText(int32_t n, int width, char pad, char side);
// As NumToText, starting from the given text.
std::string PadText(std::string_view text, int width, char pad, char side);
// The decimal form; a single digit gets a leading "0".
std::string TwoDigits(uint16_t n);
// The text without "|NN" colour codes (three characters) and "^N" codes (two).
std::string StripCodes(std::string_view text);
// 40 - length/2 blanks, the text and a line end (texts over 80 are cut to 80).
void CentreLine(TextWriter& file, std::string_view text);
std::string StripTrailingBackslash(std::string_view path);
std::string AddTrailingBackslash(std::string_view path);
// A DOS directory search with the archive attribute finds at least one
// ordinary file (read-only ones included; not hidden or directory entries).
bool FileExists(std::string_view nameOrPattern);

// The integer parser used for numbers typed or read from files: leading
// blanks and one sign are accepted, then decimal digits to the end of the
// text; anything else, an empty text, or a value outside [min, max] fails.
std::optional<int32_t> ParseInteger(std::string_view text, int32_t min = INT16_MIN,
                                    int32_t max = INT16_MAX);

// Upper case as DOS does it for these names: only a-z change.
std::string UpperCase(std::string_view text);
// Cuts a text to the longest text a field holds.
std::string CutText(std::string_view text, size_t max = kMaxText);

// "Sun" .. "Sat" (0 = Sunday) and "Jan" .. "Dec" (1 = January).
std::string_view DayName(int dayOfWeek);
std::string_view MonthName(int month);
