#pragma once

#include "tests/support/web_test.h"

// The library with servlet trees of the test's own, whose page at kPath shows what the framework handed it.
class ProbeTest : public WebTest {
protected:
    static constexpr const char* kPath = "id=4&id=4";

    ProbeTest();

    // Both trees from the same elements, in which "%s" stands for "Model" or "View".
    static void LoadTrees(const std::string& elements);
};

struct Probe {
    static inline int made = 0;
    static inline std::string fileName;
    static inline std::string fileData;
    static inline std::string filePath;
    static inline size_t fileSize = 0;
    static inline std::string fileKind;
};
