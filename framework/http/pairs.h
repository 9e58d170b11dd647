// Taking name=value pairs and separated lists apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fcgiCom {

// Takes the text up to the first separator off `rest`. False when that text is no pair, because it has no "=".
bool ParseNameValue(std::string_view& rest, std::string& name, std::string& value, std::string_view separators);

// The same for pairs joined by "&", with the value decoded from the page escape scheme.
bool ParseRegularStr(std::string_view& rest, std::string& name, std::string& value);

// Takes the first token off `rest` and returns 0. A last token without a separator after it is dropped: "" and -1.
int ParseSplitStr(std::string_view& rest, std::string_view separators, std::string& token);

// Reads the number that starts at `from`, as atoi does. 0; -1 when `from` is past the end, -2 when it is negative.
int GetIndexOfString(std::string_view text, int from, int& number);

}  // namespace fcgiCom

struct Pair {
    std::string name;
    std::string value;
};

// The pairs of a form or a query, in order, with their values decoded.
std::vector<Pair> PostedPairs(std::string_view body);

// The same with the values still escaped, for records whose fields are escaped one by one.
std::vector<Pair> EscapedPairs(std::string_view body);

// The value of the first pair of that name.
std::optional<std::string> PostedValue(std::string_view body, std::string_view name);

// The first `count` fields of "a/b/c/". A field without its separator is "", and so is every field after it.
std::vector<std::string> PostedFields(std::string_view record, size_t count, std::string_view separator = "/");

// The ids of "3/8/". A token that lacks its "/" or is no number names nothing.
std::vector<int> PostedIds(std::string_view list);

// The row that `name` names, for a `prefix` of "cLabel" and a name of "cLabel7", when it is one of `rows`.
std::optional<int> PostedRow(std::string_view name, std::string_view prefix, int rows);
