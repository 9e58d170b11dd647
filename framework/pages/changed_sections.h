// Reading and storing a page's settings.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/pages/page_item.h"
#include "platform/include/settings.h"

namespace fcgiCom {

// The store's result, 0 on success. On failure `value` is "".
int GetCfgData(Address address, std::string& value);

// Stores the value as it is, and neither saves nor broadcasts: pages go through ChangedSections. A value longer than
// the store holds (511 bytes) is not stored at all: -1.
int SetCfgData(Address address, const std::string& value);

}  // namespace fcgiCom

// What one post has stored, so that all of it is saved and no failure is lost. A post with a value that its setting
// may not hold stores nothing at all.
class ChangedSections {
public:
    // Sections are saved in the order in which they were first changed, except that those of `order` come first.
    ChangedSections(std::initializer_list<Section> order = {});

    // A value that is not of `kind` is not stored, and refuses the whole post: Save then puts back what was set, and
    // saves and broadcasts nothing.
    void Set(Address address, const std::string& value, Kind kind = Kind::Line);
    bool Refused() const { return m_refused; }
    // Has a section saved although nothing was set in it through this object.
    void Touch(Section section);
    // Takes in the result of another store call, such as a delete: anything but 0 makes the post's result -1.
    void Note(int storeResult) { m_failed = m_failed || storeResult != 0; }

    bool Empty() const;
    // In the order of saving.
    std::vector<Section> Sections() const;

    // What puts a change in force at once, such as a message that has another process apply it: Save does it once the
    // whole post is saved, in the order given and before any broadcast, and never after a failure.
    void AfterSave(std::function<void()> action) { m_afterSave.push_back(std::move(action)); }

    // These return the post's result: 0, or -1 when anything failed or the post was refused. A section that cannot be
    // saved gets its old values back and is not broadcast, so that a failed post does not look as if it had worked.
    int Save();
    int SaveAndBroadcast(int flags = 0);
    // For a page that does something between the two.
    void Broadcast(int flags = 0) const;

private:
    struct Change {
        Section section;
        bool changed = false;
        bool lost = false;
        std::vector<std::pair<int, std::string>> before;  // by key, in the order of setting
    };

    Change& ChangeOf(Section section);
    static void PutBack(Change& change);

    std::vector<Change> m_changes;
    std::vector<std::function<void()>> m_afterSave;
    bool m_failed = false;
    bool m_refused = false;
};
