// What the directory's tests share.
#pragma once

#include <initializer_list>
#include <string>

#include "framework/http/escaping.h"

// A posted record: each field in the page escape scheme, each followed by a plain "/".
inline std::string Fields(std::initializer_list<std::string> fields) {
    std::string record;
    for (const std::string& field : fields) record += fcgiCom::TransForShow(field) + '/';
    return record;
}

// A WAV header and a little sound, as a ring tone or a voice prompt would be.
std::string MakeWave(unsigned rate, unsigned bits, unsigned channels = 1, size_t samples = 800);
