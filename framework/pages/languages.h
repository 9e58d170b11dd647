#pragma once

#include <string_view>

#include "framework/http/page_values.h"

// Puts "WebLanguageList" (each language's id and name, each followed by "&"), "WebLanguageNum" and "WebLanguage".
void PutWebLanguages(PageValueMap& values);

// The same for the display: "PhoneLanguageList", "PhoneLanguageNum" and "LCDLanguage".
void PutDisplayLanguages(PageValueMap& values);

// Whether a language of that id is listed, and so may be chosen.
bool IsWebLanguage(std::string_view id);
bool IsDisplayLanguage(std::string_view id);
