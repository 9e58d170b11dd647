// What the fuzzers share: one device for the whole run, and the way that an input becomes a request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/browser.h"

// Each fuzzer's own.
void Fuzz(std::string_view input);

// A browser with a session, whatever earlier inputs did to the sessions and the passwords.
Browser& LoggedInBrowser();

// An input is three lines (query, cookies, content type) and then the body. Without a content type it is a GET.
Reply SendInput(Browser browser, std::string_view input);
