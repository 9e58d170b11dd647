/*
 * Converts, compares, splits and formats text. Trim and Split return views into the text they are
 * given, which must outlive them, while Format, Hex and UnescapeLine build new strings.
 */
#include "platform/include/util/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace util {

int ToInt(std::string_view text) {
    // Reads as far as the digits go: "12abc" gives 12 and "abc" gives 0. Numbers beyond the range
    // of int end at its limits.
    const long long number = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

std::optional<int> ParseInt(std::string_view text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

long long DigitsValue(std::string_view text) {
    long long number = 0;
    const char* end = text.data() + text.size();
    // from_chars would take a minus sign, so "-5" has to be refused here. It gives 0, as do empty
    // text and a number too large for long long.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return digitsOnly && error == std::errc() && stop == end ? number : 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return tolower(x) == tolower(y); });
}

void ToUpperCase(std::span<char> field) {
    for (char& c : field) {
        if (c == '\0') return;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return "";
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // Neighbouring separators give empty pieces: "a,,b" splits into "a", "" and "b", and empty
    // text into one empty piece.
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    // The first vsnprintf, which only measured, has used up the argument list, so it is started
    // again.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::string Hex(std::span<const unsigned char> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

void CopyText(std::span<char> field, std::string_view text) {
    if (field.empty()) return;
    size_t length = std::min(text.size(), field.size() - 1);
    const auto continuesCharacter = [&](size_t at) { return at < text.size() && (text[at] & 0xC0) == 0x80; };
    // Steps back to the start of a UTF-8 character that would be cut. With a field of 4 bytes and
    // "abé", which also has 4, length starts at 3; the byte there continues the é, so length
    // becomes 2 and "ab" is stored. A character has at most three such bytes, which bounds the
    // steps.
    for (int step = 0; step < 3 && length > 0 && continuesCharacter(length); ++step) --length;
    text.copy(field.data(), length);
    field[length] = '\0';
}

std::string UnescapeLine(std::string_view value) {
    std::string text;
    for (size_t at = 0; at < value.size(); ++at) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[at] != '\\' || at + 1 == value.size()) {
            text += value[at];
            continue;
        }
        const char next = value[++at];
        text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return text;
}

}  // namespace util
