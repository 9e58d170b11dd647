#include "platform/include/util/xml.h"

namespace util {

pugi::xml_node ParseXml(pugi::xml_document& document, std::string_view text, std::string_view root) {
    // As a fragment, so that stray text and further roots are kept and can be refused.
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment)) return {};
    const pugi::xml_node element = document.first_child();
    if (element.type() != pugi::node_element || element.next_sibling() || element.name() != root) return {};
    return element;
}

std::string XmlText(const pugi::xml_document& document) {
    struct Writer : pugi::xml_writer {
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
        std::string text;
    } writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.text);
}

}  // namespace util
