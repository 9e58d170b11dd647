// The lists that the store hands out: copies of its records, chained by `next`, which the caller gives back whole.
#pragma once

#include <iterator>
#include <utility>

namespace store {

template <class Records>
auto* ToLinkedList(const Records& records) {
    using Record = std::iter_value_t<decltype(std::begin(records))>;
    Record* head = nullptr;
    Record** tail = &head;
    for (const Record& record : records) {
        *tail = new Record(record);
        tail = &(*tail)->next;
    }
    *tail = nullptr;
    return head;
}

template <class Record>
void FreeLinkedList(Record* head) {
    while (head != nullptr) delete std::exchange(head, head->next);
}

}  // namespace store
