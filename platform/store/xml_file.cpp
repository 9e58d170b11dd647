#include "platform/store/xml_file.h"

#include <sys/stat.h>

#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"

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

}  // namespace store
