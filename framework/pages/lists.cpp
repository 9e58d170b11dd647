#include "framework/pages/lists.h"

#include "framework/http/escaping.h"

Cell::Cell(std::string_view text) {
    for (const char c : text) {
        if (c == '&' || c == '`') {
            m_text += fcgiCom::TransForShow({&c, 1});
        } else {
            m_text += c;
        }
    }
}

Cell Cell::Escaped(std::string_view text) {
    Cell cell("");
    cell.m_text = fcgiCom::TransForShow(text);
    return cell;
}

std::string JoinCells(const std::vector<Cell>& cells) {
    std::string list;
    for (const Cell& cell : cells) list.append(cell.Text()).push_back('&');
    if (!list.empty()) list.pop_back();
    return list;
}
