#include "tests/support/file_writes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <string_view>

#include "platform/include/util/files.h"

// Each write renames a new file onto the old one. The moves away from the staged names keep the kernel from merging
// the renames in a row into one event.
FileWrites::FileWrites(std::string path)
    : m_name(path.substr(path.rfind('/') + 1)), m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(m_watch.Get(), util::FolderOf(path).c_str(), IN_MOVED_FROM | IN_MOVED_TO);
}

int FileWrites::Count() {
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(m_watch.Get(), events, sizeof events)) > 0;) {
        for (const char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            count += (event->mask & IN_MOVED_TO) != 0 && std::string_view(event->name) == m_name ? 1 : 0;
            at += sizeof(inotify_event) + event->len;
        }
    }
    return count;
}
