#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>

// What a model hands to a view: values by page key, in key order. The first value put under a key stays.
class PageValueMap {
public:
    PageValueMap() = default;
    PageValueMap(const PageValueMap&) = delete;

    void Put(std::string_view key, std::string_view value) { m_values.emplace(key, value); }
    void Put(std::string_view key, std::integral auto number) { Put(key, std::to_string(number)); }

    auto begin() const { return m_values.begin(); }
    auto end() const { return m_values.end(); }

private:
    // A page puts some sixty values and drops them all at once, so they take their memory from one block.
    std::array<std::byte, 8 << 10> m_block;
    std::pmr::monotonic_buffer_resource m_memory{m_block.data(), m_block.size()};
    std::pmr::map<std::pmr::string, std::pmr::string> m_values{&m_memory};
};
