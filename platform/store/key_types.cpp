// The key types that this door station's firmware knows, by the kind of key.
#include <span>

#include "platform/include/cfg_keys.h"
#include "platform/store/linked_list.h"

namespace {

// Ids are set by hand and not by position. A name can have a different id in another table: "Hang
// Up" is 5 here and 13 among the function keys, so look an id up in the table of its own kind.
constexpr KEY_TYPE_DATA_T kLineKeyTypes[] = {
    {0, "N/A", nullptr},  {1, "Line", nullptr},  {2, "Speed Dial", nullptr},
    {3, "DTMF", nullptr}, {4, "Relay", nullptr}, {5, "Hang Up", nullptr},
};

// Leaves out 1, 3 and 5, so an id is no index into this array.
constexpr KEY_TYPE_DATA_T kSoftKeyTypes[] = {
    {0, "N/A", nullptr},        {2, "Speed Dial", nullptr}, {4, "Relay", nullptr},
    {6, "Phone Book", nullptr}, {7, "Call Log", nullptr},   {8, "Menu", nullptr},
};

constexpr KEY_TYPE_DATA_T kFunctionKeyTypes[] = {
    {0, "N/A", nullptr},       {2, "Speed Dial", nullptr},   {3, "DTMF", nullptr},  {4, "Relay", nullptr},
    {9, "Volume Up", nullptr}, {10, "Volume Down", nullptr}, {11, "OK", nullptr},   {12, "Cancel", nullptr},
    {13, "Hang Up", nullptr},  {14, "Redial", nullptr},      {15, "Mute", nullptr}, {16, "Transfer", nullptr},
};

}  // namespace

// Each call makes a new list, which the caller must free. The copies get their own `next`
// pointers.
KEY_TYPE_DATA_T* cfg_get_linekey_list() { return store::ToLinkedList(std::span(kLineKeyTypes)); }
KEY_TYPE_DATA_T* cfg_get_softkey_list() { return store::ToLinkedList(std::span(kSoftKeyTypes)); }
KEY_TYPE_DATA_T* cfg_get_funckey_list() { return store::ToLinkedList(std::span(kFunctionKeyTypes)); }
// Fits the lists of all three functions above, as they share one record type.
void cfg_destory_softkey_list(KEY_TYPE_DATA_T* list) { store::FreeLinkedList(list); }
