// Lists whose storage is an XML file, which pages may also pack or replace directly.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/include/util/files.h"
#include "platform/include/util/xml.h"

namespace store {

// Carries a record's fields to or from an element's attributes, so that one function describes both directions:
//     void Fields(XmlFields& field, DOOR_KEY_T& key) { field("ID", key.id); field("Name", key.name); }
// Reading leaves a field alone when its attribute is missing, and cuts a text to its field.
class XmlFields {
public:
    enum Direction { Reading, Writing };
    XmlFields(pugi::xml_node element, Direction direction) : m_element(element), m_direction(direction) {}

    void operator()(const char* name, int& number);
    void operator()(const char* name, std::span<char> text);
    void operator()(const char* name, std::string& text);

    bool IsReading() const { return m_direction == Reading; }
    // Makes the whole file unacceptable, as a number that is none does.
    void Reject() { m_rejected = true; }
    bool Rejected() const { return m_rejected; }

private:
    pugi::xml_node m_element;
    Direction m_direction;
    bool m_rejected = false;
};

// The elements of one name below a root, as records.
template <class Record>
struct XmlRecords {
    const char* element;
    void (*fields)(XmlFields&, Record&);

    std::optional<std::vector<Record>> Read(pugi::xml_node root) const {
        std::vector<Record> records;
        for (const pugi::xml_node node : root.children(element)) {
            XmlFields reader(node, XmlFields::Reading);
            fields(reader, records.emplace_back());
            if (reader.Rejected()) return std::nullopt;
        }
        return records;
    }

    void Write(pugi::xml_node root, const std::vector<Record>& records) const {
        for (Record record : records) {
            XmlFields writer(root.append_child(element), XmlFields::Writing);
            fields(writer, record);
        }
    }
};

// Tells one state of a file from the next, without reading it. Empty when there is no such file.
std::string FileVersion(const std::string& path);
// Excludes every other writer of a list file.
util::FileLock LockListFiles();

// While one lives, what its thread changes in list files is kept, and each changed file is written once: at Write,
// or never without it. It holds every other writer of list files off meanwhile, and its thread reads what it keeps.
class HeldListChanges {
public:
    HeldListChanges();
    HeldListChanges(const HeldListChanges&) = delete;
    ~HeldListChanges();

    // Writes each changed file, in the order in which they were first changed. False when one could not be written,
    // now or at an earlier Write.
    bool Write();

    // This thread's, or null.
    static HeldListChanges* Current();

    // For XmlFile: `keep(true)` writes what it keeps of `file` and forgets it, and `keep(false)` only forgets it.
    void Note(const void* file, std::function<int(bool write)> keep);
    // The place of a file among those to be written, or -1.
    int PlaceOf(const void* file) const;

private:
    util::FileLock m_lock;
    std::vector<std::pair<const void*, std::function<int(bool)>>> m_files;
    bool m_failed = false;
};

// A file that is kept parsed until it changes, and rewritten in one step. `Format` has Read and Write, as XmlRecords.
// While a HeldListChanges lives, its thread's changes are kept in memory instead, and written once at its end.
template <class Format>
class XmlFile {
public:
    using Content = typename decltype(std::declval<Format>().Read({}))::value_type;

    XmlFile(std::string path, const char* root, Format format)
        : m_path(std::move(path)), m_root(root), m_format(format) {}

    // A missing file is an empty list; null when the file cannot be understood.
    std::shared_ptr<const Content> Read() {
        const std::scoped_lock lock(m_mutex);
        if (m_held && HeldListChanges::Current() != nullptr) return m_held;
        if (std::string version = FileVersion(m_path); version != m_version || !m_content) {
            auto content = version.empty() ? Content() : Load(m_path);
            m_content = content ? std::make_shared<const Content>(std::move(*content)) : nullptr;
            m_version = std::move(version);
        }
        return m_content;
    }

    // Lets `edit` change a copy, and keeps it when `edit` returns 0: an edit that fails, even after it has changed
    // its copy, leaves the list as it was. The result is `edit`'s, or -1 when the file could not be read or written.
    // While held, the copy is made into memory that is kept from one change to the next.
    int Change(const std::function<int(Content&)>& edit) {
        if (HeldListChanges* held = HeldListChanges::Current()) {
            const std::shared_ptr<Content> kept = Kept(*held);
            if (!kept) return -1;
            m_draft = *kept;
            const int result = edit(m_draft);
            if (result == 0) {
                std::swap(*kept, m_draft);
                m_heldChanged = true;
            }
            return result;
        }
        const util::FileLock lock = LockListFiles();
        const auto current = Read();
        if (!lock || !current) return -1;
        Content content = *current;
        const int result = edit(content);
        return result != 0 ? result : Export(content, m_path);
    }

    // Whatever the file held before, even if it could not be understood. 0, or -1.
    int Replace(const Content& content) {
        if (HeldListChanges* held = HeldListChanges::Current()) return Keep(*held, content);
        const util::FileLock lock = LockListFiles();
        return lock ? Export(content, m_path) : -1;
    }

    // Keeps `content` to be written at the end of `held`. 0.
    int Keep(HeldListChanges& held, Content content) {
        const std::shared_ptr<Content> kept = Kept(held);
        if (!kept) return -1;
        *kept = std::move(content);
        m_heldChanged = true;
        return 0;
    }

    // Another file of the same format.
    std::optional<Content> Load(const std::string& path) const {
        pugi::xml_document document;
        const pugi::xml_node root = util::ParseXml(document, util::ReadFile(path).value_or(""), m_root);
        return root ? m_format.Read(root) : std::nullopt;
    }

    int Export(const Content& content, const std::string& path) const {
        pugi::xml_document document;
        m_format.Write(document.append_child(m_root), content);
        return util::ReplaceFile(path, util::XmlText(document), util::kPrivateFile) ? 0 : -1;
    }

private:
    // What `held` keeps of the file, from the file at first. Null when the file cannot be read.
    std::shared_ptr<Content> Kept(HeldListChanges& held) {
        if (held.PlaceOf(this) >= 0) return m_held;
        const auto current = Read();
        if (!current) return nullptr;
        {
            const std::scoped_lock lock(m_mutex);
            m_held = std::make_shared<Content>(*current);
        }
        held.Note(this, [this](bool write) {
            std::shared_ptr<Content> kept;
            {
                const std::scoped_lock lock(m_mutex);
                kept = std::exchange(m_held, nullptr);
            }
            const bool changed = std::exchange(m_heldChanged, false);
            m_draft = Content();
            return write && changed ? Export(*kept, m_path) : 0;
        });
        return m_held;
    }

    const std::string m_path;
    const char* const m_root;
    const Format m_format;

    std::mutex m_mutex;
    std::string m_version;
    std::shared_ptr<const Content> m_content;
    // What a HeldListChanges keeps to be written, for its thread alone.
    std::shared_ptr<Content> m_held;
    Content m_draft;  // what a held change edits
    bool m_heldChanged = false;
};

//     XmlList<DOOR_KEY_T> g_cardKeys("/config/Door/Key/ICKey.xml", "ICKeys", {"Key", Fields});
template <class Record>
using XmlList = XmlFile<XmlRecords<Record>>;

}  // namespace store
