// HTML templates and their server-side includes.
#pragma once

#include <optional>
#include <string>

// No page's template, with all that it includes, is longer.
constexpr size_t kMaxPageLength = 102399;

// A file of the template folder, by its whole name.
std::optional<std::string> ReadTemplateFile(const std::string& name);

// Replaces each <FCGI_INCLUDE FILE=name> by that template file, or for "langjs" by the language script, and then puts
// in the custom title. Included text is not searched for tags.
void SSIOfHtmlBuf(std::string& page);
