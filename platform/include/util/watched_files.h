// Whether files exist, for files that are asked about on every request and that seldom come or go.
#pragma once

#include <map>
#include <string>

#include "platform/include/util/handles.h"

namespace util {

// Answers as Exists does as of the last CatchUp, without looking again at a file whose name nothing has touched since:
// the folders of the files asked about are watched. What cannot be watched (a symbolic link, a missing folder) is
// looked up each time. One per thread.
//     markers.CatchUp();
//     const bool video = !markers.Exists("/tmp/no_video"), cards = !markers.Exists("/tmp/no_card");
class WatchedFiles {
public:
    void CatchUp();
    bool Exists(const std::string& path);

private:
    bool Watch(const std::string& folder);
    void Forget(const std::string& folder);

    Descriptor m_events;
    unsigned m_forks = 0;                  // of the process when the watch began
    std::map<int, std::string> m_folders;  // by watch
    std::map<std::string, bool> m_known;   // by path
};

}  // namespace util
