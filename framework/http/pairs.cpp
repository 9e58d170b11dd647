#include "framework/http/pairs.h"

#include "framework/http/escaping.h"
#include "platform/include/rl.h"
#include "platform/include/util/text.h"

namespace fcgiCom {

bool ParseNameValue(std::string_view& rest, std::string& name, std::string& value, std::string_view separators) {
    const std::string_view text = rest.substr(0, rest.find_first_of(separators));
    rest.remove_prefix(std::min(text.size() + 1, rest.size()));

    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        if (!text.empty()) rl_log_info("parse pq format wrong");
        return false;
    }
    name = text.substr(0, equals);
    value = text.substr(equals + 1);
    return true;
}

bool ParseRegularStr(std::string_view& rest, std::string& name, std::string& value) {
    if (!ParseNameValue(rest, name, value, "&")) return false;
    value = ReplaceSelfTrans(value);
    return true;
}

int ParseSplitStr(std::string_view& rest, std::string_view separators, std::string& token) {
    const size_t end = rest.find_first_of(separators);
    if (end == std::string_view::npos) {
        rl_log_info(rest.empty() ? "%s inStr is empty" : "%s parse str format wrong", __func__);
        token.clear();
        rest = "";
        return -1;
    }
    token = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return 0;
}

int GetIndexOfString(std::string_view text, int from, int& number) {
    if (from < 0) return -2;
    if (from >= std::ssize(text)) return -1;
    number = util::ToInt(text.substr(static_cast<size_t>(from)));
    return 0;
}

}  // namespace fcgiCom

std::vector<Pair> PostedPairs(std::string_view body) {
    std::vector<Pair> pairs = EscapedPairs(body);
    for (Pair& pair : pairs) pair.value = fcgiCom::ReplaceSelfTrans(pair.value);
    return pairs;
}

std::vector<Pair> EscapedPairs(std::string_view body) {
    std::vector<Pair> pairs;
    while (!body.empty()) {
        Pair pair;
        if (fcgiCom::ParseNameValue(body, pair.name, pair.value, "&")) pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::optional<std::string> PostedValue(std::string_view body, std::string_view name) {
    for (Pair pair; !body.empty();) {
        if (fcgiCom::ParseRegularStr(body, pair.name, pair.value) && pair.name == name) return pair.value;
    }
    return std::nullopt;
}

std::vector<std::string> PostedFields(std::string_view record, size_t count, std::string_view separator) {
    std::vector<std::string> fields(count);
    for (std::string& field : fields) fcgiCom::ParseSplitStr(record, separator, field);
    return fields;
}

std::vector<int> PostedIds(std::string_view list) {
    std::vector<int> ids;
    for (std::string token; !list.empty() && fcgiCom::ParseSplitStr(list, "/", token) == 0;) {
        if (const auto id = util::ParseInt(token)) ids.push_back(*id);
    }
    return ids;
}

std::optional<int> PostedRow(std::string_view name, std::string_view prefix, int rows) {
    if (!name.starts_with(prefix)) return std::nullopt;
    int row = 0;
    fcgiCom::GetIndexOfString(name, static_cast<int>(prefix.size()), row);
    if (row < 0 || row >= rows) return std::nullopt;
    return row;
}
