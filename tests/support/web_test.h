#pragma once

#include "host/library.h"
#include "tests/support/browser.h"
#include "tests/support/device.h"

// The library loaded as the host loads it, with a browser that has logged in.
class WebTest : public ::testing::Test {
protected:
    WebTest() { browser.LogIn(); }

    // Hands the library a message as the bus would, and returns when it has been handled.
    static void Receive(Message id, int param1 = 0, const std::string& text = "", Process sender = Process::Phone);

    LoadedLibrary library;
    Browser browser;
    BusTap bus;
};
