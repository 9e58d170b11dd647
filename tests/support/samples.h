// The files of tests/samples: one for each kind of upload, which the device accepts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/browser.h"

// The first line is "PATH KIND NAME", and the rest is the file. With a fourth word, the rest is packed into an archive
// under that name, so that a person can read it and a fuzzer gets past the compression.
struct Sample {
    static Sample Parse(std::string_view text);

    Reply UploadWith(Browser& browser) const { return browser.Upload(path, kind, name, data); }

    std::string file;  // its name in the folder
    std::string path;
    std::string kind;
    std::string name;
    std::string data;
};

// Every one of them, in the order of their names.
std::vector<Sample> AllSamples();

constexpr const char* kSampleFolder = "/samples/";

std::string TakeLine(std::string_view& text);
