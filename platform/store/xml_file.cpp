#include "platform/store/xml_file.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/include/cfg.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"
#include "platform/store/held_changes.h"

namespace store {

void XmlFields::operator()(const char* name, std::string& text) {
    if (!IsReading()) {
        m_element.append_attribute(name) = text.c_str();
    } else if (const pugi::xml_attribute attribute = m_element.attribute(name)) {
        text = attribute.value();
    }
}

void XmlFields::operator()(const char* name, std::span<char> text) {
    std::string value(util::TextOf(text));
    (*this)(name, value);
    util::CopyText(text, value);
}

void XmlFields::operator()(const char* name, int& number) {
    std::string value = std::to_string(number);
    (*this)(name, value);
    if (const auto parsed = util::ParseInt(util::Trim(value))) {
        number = *parsed;
    } else if (!value.empty()) {
        Reject();
    }
}

std::string FileVersion(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return "";
    return util::Format("%ju %jd %jd.%ld", uintmax_t{status.st_ino}, intmax_t{status.st_size},
                        intmax_t{status.st_ctim.tv_sec}, status.st_ctim.tv_nsec);
}

util::FileLock LockListFiles() { return util::FileLock(RunPath("lists.lock")); }

namespace {

thread_local HeldListChanges* t_held = nullptr;

}  // namespace

HeldListChanges::HeldListChanges() : m_lock(LockListFiles()) {
    m_failed = !m_lock;
    t_held = this;
}

HeldListChanges::~HeldListChanges() {
    for (const auto& [file, keep] : m_files) keep(false);
    t_held = nullptr;
}

bool HeldListChanges::Write() {
    for (const auto& [file, keep] : m_files) m_failed = keep(static_cast<bool>(m_lock)) != 0 || m_failed;
    m_files.clear();
    return !m_failed;
}

HeldListChanges* HeldListChanges::Current() { return t_held; }

void HeldListChanges::Note(const void* file, std::function<int(bool write)> keep) {
    if (PlaceOf(file) < 0) m_files.emplace_back(file, std::move(keep));
}

int HeldListChanges::PlaceOf(const void* file) const {
    const auto found = std::ranges::find(m_files, file, &std::pair<const void*, std::function<int(bool)>>::first);
    return found == m_files.end() ? -1 : static_cast<int>(found - m_files.begin());
}

}  // namespace store

namespace {

store::HeldChanges<store::HeldListChanges> g_heldChanges;

}  // namespace

void cfg_begin_list_changes() { g_heldChanges.Begin(); }

int cfg_end_list_changes() {
    return g_heldChanges.End([](store::HeldListChanges& changes) { return changes.Write(); });
}
