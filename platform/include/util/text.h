// Small operations on text that the standard library lacks.
#pragma once

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// The number at the start of `text`, as atoi reads it (0 when there is none), but saturating.
int ToInt(std::string_view text);

// The number that is the whole of `text`, if it is one and fits.
std::optional<int> ParseInt(std::string_view text);

// The number that `text` writes in decimal digits alone; 0 for any other text, and for one too large for 64 bits.
long long DigitsValue(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Turns the letters a to z of a record's text field into capitals, up to its end; all else stays.
void ToUpperCase(std::span<char> field);
std::string_view Trim(std::string_view text);

// Every piece between separators, empty ones too. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The value of a settings file's line: "\n" and "\r" stand for the line breaks, and a backslash makes any other
// character stand for itself.
std::string UnescapeLine(std::string_view value);

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Hex(std::span<const unsigned char> bytes);

// Fills a record's text field: cut to fit, though never inside a UTF-8 character, and always terminated.
void CopyText(std::span<char> field, std::string_view text);

// The text of a record's field, whether or not it is terminated.
inline std::string_view TextOf(std::span<const char> field) {
    return {field.data(), strnlen(field.data(), field.size())};
}

}  // namespace util
