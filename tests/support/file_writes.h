// Counts how often a file is replaced whole, as the store writes its list files.
#pragma once

#include <string>

#include "platform/include/util/handles.h"

class FileWrites {
public:
    explicit FileWrites(std::string path);

    // The writes since the last call.
    int Count();

private:
    std::string m_name;
    util::Descriptor m_watch;
};
