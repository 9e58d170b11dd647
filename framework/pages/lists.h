// What list pages share: the store's lists, paging, and rows as parallel columns.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/http/page_values.h"
#include "platform/include/util/text.h"

// A linked list from the store, as a range that gives it back:
//     const StoreList keys(cfg_get_ic_doorkey_list(), cfg_destory_doorkey_list);
template <class Record>
class StoreList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = const Record*;
        using reference = const Record&;

        explicit Iterator(const Record* node = nullptr) : m_node(node) {}
        const Record& operator*() const { return *m_node; }
        const Record* operator->() const { return m_node; }
        Iterator& operator++() { return *this = Iterator(m_node->next); }
        Iterator operator++(int) { return std::exchange(*this, Iterator(m_node->next)); }
        bool operator==(const Iterator&) const = default;

    private:
        const Record* m_node;
    };

    StoreList(Record* head, void (*destroy)(Record*)) : m_head(head, destroy) {}

    Iterator begin() const { return Iterator(m_head.get()); }
    Iterator end() const { return Iterator(); }
    bool Empty() const { return !m_head; }
    int Count() const { return static_cast<int>(std::distance(begin(), end())); }

    // The first `limit` records, for access by position. They live as long as the list.
    std::vector<const Record*> Table(size_t limit = SIZE_MAX) const {
        std::vector<const Record*> table;
        for (auto record = begin(); record != end() && table.size() < limit; ++record) table.push_back(&*record);
        return table;
    }

private:
    std::unique_ptr<Record, void (*)(Record*)> m_head;
};

// Which page of a list is shown. Pages count from 0; a page outside the list has no rows.
class Pager {
public:
    explicit constexpr Pager(int rowsPerPage) : m_rowsPerPage(rowsPerPage) {}

    int RowsPerPage() const { return m_rowsPerPage; }
    int Page() const { return m_page; }
    void TurnTo(int page) { m_page = page; }

    // An empty list has one page.
    int PageCount(int rows) const { return rows <= 0 ? 1 : (rows - 1) / m_rowsPerPage + 1; }
    void TurnToLast(int rows) { m_page = PageCount(rows) - 1; }
    void RewindIfPastEnd(int rows) { m_page = m_page < PageCount(rows) ? m_page : 0; }

    // The shown part of a table.
    template <class Row>
    std::span<const Row> Rows(const std::vector<Row>& table) const {
        if (m_page < 0 || m_page >= PageCount(static_cast<int>(table.size()))) return {};
        const auto rest = std::span(table).subspan(static_cast<size_t>(m_page) * static_cast<size_t>(m_rowsPerPage));
        return rest.first(std::min(rest.size(), static_cast<size_t>(m_rowsPerPage)));
    }

private:
    int m_rowsPerPage;
    int m_page = 0;
};

// One cell of an "&"-separated column. The page's script decodes every cell from the page escape scheme.
class Cell {
public:
    // Only "&" and the backtick are escaped, which is enough to keep the rows in their places.
    Cell(std::string_view text);
    Cell(const std::string& text) : Cell(std::string_view(text)) {}
    Cell(const char* text) : Cell(std::string_view(text)) {}
    Cell(std::integral auto number) : m_text(std::to_string(number)) {}

    // With all that the page escape scheme escapes.
    static Cell Escaped(std::string_view text);

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Rows as parallel page values, one for each column, with "&" after every cell:
//     Columns columns("ID", "Name");
//     for (const auto& user : users) columns.AddRow(user.id, user.name);
//     columns.PutInto(values);
template <size_t Count>
class Columns {
public:
    explicit Columns(const auto&... keys) : m_keys{keys...} {}

    void AddRow(const auto&... cells) {
        static_assert(sizeof...(cells) == Count, "a row has one cell for each column");
        size_t column = 0;
        (m_texts[column++].append(Cell(cells).Text()).push_back('&'), ...);
        ++m_rows;
    }

    int RowCount() const { return m_rows; }

    void PutInto(PageValueMap& values) const {
        for (size_t column = 0; column < Count; ++column) values.Put(m_keys[column], m_texts[column]);
    }

private:
    std::array<const char*, Count> m_keys;
    std::array<std::string, Count> m_texts;
    int m_rows = 0;
};

template <class... Keys>
Columns(const Keys&...) -> Columns<sizeof...(Keys)>;

// Cells with "&" between them, and none after the last.
std::string JoinCells(const std::vector<Cell>& cells);
