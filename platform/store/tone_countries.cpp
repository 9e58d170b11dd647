// The countries whose call progress tones the device knows.
#include <iterator>

#include "platform/include/cfg_directory.h"
#include "platform/store/linked_list.h"

namespace {

// The ids run from 0 to 25 but do not follow the alphabet throughout: Brazil is 3 and Belgium 4.
// Sorting the rows is harmless, but renumbering them would change which country an id means.
constexpr COUNTRY_LIST_T kCountries[] = {
    {0, "Custom", nullptr},       {1, "Australia", nullptr},      {2, "Austria", nullptr},
    {3, "Brazil", nullptr},       {4, "Belgium", nullptr},        {5, "China", nullptr},
    {6, "Czech", nullptr},        {7, "Denmark", nullptr},        {8, "Finland", nullptr},
    {9, "France", nullptr},       {10, "Germany", nullptr},       {11, "Great Britain", nullptr},
    {12, "Greece", nullptr},      {13, "Hungary", nullptr},       {14, "India", nullptr},
    {15, "Italy", nullptr},       {16, "Japan", nullptr},         {17, "Netherlands", nullptr},
    {18, "Norway", nullptr},      {19, "Poland", nullptr},        {20, "Portugal", nullptr},
    {21, "Russia", nullptr},      {22, "Spain", nullptr},         {23, "Sweden", nullptr},
    {24, "Switzerland", nullptr}, {25, "United States", nullptr},
};

}  // namespace

// Makes a new chained copy on every call, which the caller gives back to the function below.
COUNTRY_LIST_T* cfg_get_country_list() { return store::ToLinkedList(kCountries); }

void cfg_destory_country_list(COUNTRY_LIST_T* list) { store::FreeLinkedList(list); }
