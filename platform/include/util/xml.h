#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace util {

// Parses `text` into `document` and returns its root element, or an empty node unless the text is well-formed and its
// one root is named `root`.
pugi::xml_node ParseXml(pugi::xml_document& document, std::string_view text, std::string_view root);

std::string XmlText(const pugi::xml_document& document);

}  // namespace util
