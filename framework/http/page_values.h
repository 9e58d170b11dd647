#pragma once

#include <concepts>
#include <map>
#include <string>
#include <string_view>

// What a model hands to a view: values by page key, in key order. The first value put under a key stays.
class PageValueMap {
public:
    void Put(std::string_view key, std::string_view value) { m_values.emplace(key, value); }
    void Put(std::string_view key, std::integral auto number) { Put(key, std::to_string(number)); }

    auto begin() const { return m_values.begin(); }
    auto end() const { return m_values.end(); }

private:
    std::map<std::string, std::string> m_values;
};
