#pragma once

#include <span>
#include <string>

#include "framework/http/page_values.h"
#include "framework/http/pairs.h"
#include "framework/pages/changed_sections.h"
#include "framework/pages/page_item.h"
#include "framework/pages/per_session.h"
#include "framework/servlets/servlet.h"

class CHttpRequest;
struct UploadedFile;

// What a save or an upload returns, for the phone-in-use page to show. Pages have further codes of their own.
namespace result {

constexpr int kOk = 0;
constexpr int kFailed = -1;
constexpr int kNeedsReboot = 100;
// An upload that its page could not take, whatever the page: larger than any it takes, or more than the room left on
// the device. As the system's error numbers of the two, negated, so that no page's own code is the same.
constexpr int kTooLarge = -27;
constexpr int kNoRoom = -28;

}  // namespace result

// The name of a posted pair that asks for a reboot, and the label under which a save sends no broadcast.
constexpr const char* kNeedReboot = "NeedReboot";

// The base of every page model: it shows the items of its table, and knows the roads by which they are stored.
class CModelBase : public CLeafServlet {
public:
    // Where TransToCfgFun's name comes from. A posted name carries a type letter before the page key: "cServerIP".
    enum class Road { Save, Read };

    explicit CModelBase(int pageNumber, std::span<const PageItem> items = {})
        : CLeafServlet(pageNumber), m_items(items) {}

    // Takes a posted form. Here: StoreChecked, with nothing saved; 0 when anything was stored, else -1.
    virtual int SetCfgData(std::string& body);
    // The road's way in to SetCfgData: a post with a value that is not of its item's kind is refused with -1 before
    // the page sees it, so that it stores nothing and starts nothing.
    int SavePost(std::string& body);
    // Fills a page. Here: the items that are not write-only, so an override puts its own values first and then calls
    // it.
    virtual int GetCfgData(PageValueMap& values);
    virtual int GetDivCfgData(PageValueMap& values, const std::string& divName);
    // Takes an upload of the page's `kind`, as the road wrote it to disk. Here: refuses it with -1.
    virtual int SaveUploadFile(const UploadedFile& file, const std::string& kind);
    // The largest file of `kind` that the page takes, in bytes: the road refuses a longer one with result::kTooLarge,
    // before it reads it. Here: 0.
    virtual size_t LargestUpload(const std::string& kind) const;

    // An item's address. Here: the one in the table.
    virtual std::optional<Address> TransToCfgFun(Road road, std::string_view name);
    // May change a value before it is shown. Here: escapes those marked Item::Escaped.
    virtual void TransForShow(std::string_view name, std::string& value);
    // 0 when the posted value may be stored. Only StoreChecked and CheckCfgDataComplete ask.
    virtual int CheckDataFormat(const std::string& name, const std::string& value);

    // The page's table.
    std::span<const PageItem> Table() const { return m_items; }

    // The upload road: writes the request's file to disk as it arrives, and hands it to SaveUploadFile.
    int UploadFile(CHttpRequest& request, const std::string& kind);
    // The firmware road: streams the request's file to the upgrader, and waits for its answer. 0 when one came.
    static int UpgradePhone(CHttpRequest& request);

protected:
    // Stores one posted pair at its item's address. False when the page has no such item.
    bool Store(const std::string& name, const std::string& value, ChangedSections& changed);

    // Stores the pairs that pass CheckDataFormat.
    void StoreChecked(std::string_view body, ChangedSections& changed);

    // The full save: stores, saves and, unless `label` is kNeedReboot, broadcasts. 0, or -1.
    // `afterSave` is done once the post is saved, before the broadcasts (ChangedSections::AfterSave).
    int SetCfgDataComplete(std::string_view label, std::string_view body, int broadcastFlags = 0,
                           std::function<void()> afterSave = {});

    // Checks without storing: -1 when a value fails CheckDataFormat or is not of its kind. Names and pairs are joined
    // by "&".
    int CheckCfgDataComplete(std::string_view body, std::string& rejectedNames, std::string& mappedPairs);

private:
    const PageItem* FindItem(Road road, std::string_view name) const;
    // The kind of the item that a posted name stores, and the value as it would be stored.
    Kind KindOf(const std::string& name) const;
    std::string StoredForm(const std::string& name, const std::string& value) const;
    bool IsAcceptable(const std::string& name, const std::string& value) const;

    const std::span<const PageItem> m_items;
};

// A page that is its table: a post stores the items it names, then saves and broadcasts their sections.
class CTableModel : public CModelBase {
public:
    using CModelBase::CModelBase;

    int SetCfgData(std::string& body) override;
};

// A one-shot result code, which only the browser whose request set it is shown.
using PageResult = PerSession<int>;

// Shows a one-shot result code: on the page view that follows its post it is `code`, on any other 0.
void SetResultCodeOfPage(std::string_view key, PageResult& code, PageValueMap& values);
