// Up to five remote phone books that the door station fetches by URL, and how it searches them.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"

namespace {

constexpr PageItem kItems[] = {
    {"SearchRemotePhonebookNameEnable", {Section::RemoteDirectory, 80}},
    {"SearchFlashInterval", {Section::RemoteDirectory, 81}},
};

constexpr int kBooks = 5;
constexpr int kKeysPerBook = 16;
constexpr const char* kUrlPrefix = "cRemotePhoneBookURL";
constexpr const char* kNamePrefix = "cRemotePhoneBookName";

constexpr Address NameKey(int book) { return {Section::RemoteDirectory, kKeysPerBook * book}; }
constexpr Address UrlKey(int book) { return NameKey(book) + 1; }

// The book that a posted entry names, when there is such a book.
std::optional<int> BookOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    return PostedRow(name, prefix, kBooks);
}

class CRemoteBookModel : public CModelBase {
public:
    CRemoteBookModel() : CModelBase(0, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("RemotePhoneBookCnt", kBooks);
        Columns columns("RemotePhoneBookURL", "RemotePhoneBookName");
        for (int book = 0; book < kBooks; ++book) {
            columns.AddRow(Cell::Escaped(ReadSetting(UrlKey(book))), ReadSetting(NameKey(book)));
        }
        columns.PutInto(values);
        return CModelBase::GetCfgData(values);
    }

    // The entries are saved and announced first; the search settings then go the common way, so a form with both
    // announces the section twice.
    int SetCfgData(std::string& body) override {
        ChangedSections entries;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (const auto book = BookOf(name, kUrlPrefix)) {
                entries.Set(UrlKey(*book), value);
            } else if (const auto named = BookOf(name, kNamePrefix)) {
                entries.Set(NameKey(*named), value);
            }
        }
        if (!entries.Empty()) {
            const int saved = entries.SaveAndBroadcast();
            if (saved != result::kOk) return saved;
        }
        return SetCfgDataComplete("CRemoteBookModel", body);
    }
};

using CRemoteBookView = PlainView<0, "remoteBook">;

}  // namespace

EXPORT_SERVLET(createRemoteBookModel, CRemoteBookModel)
EXPORT_SERVLET(createRemoteBookView, CRemoteBookView)
