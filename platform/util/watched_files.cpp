/*
 * Remembers whether paths exist, so that repeated questions need no look at the file system.
 * Exists watches the path's folder through inotify and stores the answer; CatchUp reads the
 * waiting events and drops the answers they put in doubt. Stored answers are only as fresh as the
 * last CatchUp. Where no watch can be had, Exists looks each time and stores nothing.
 */
#include "platform/include/util/watched_files.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/include/util/files.h"

namespace util {
namespace {

constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kFolderMoves = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kFolderGone = kFolderMoves | IN_UNMOUNT | IN_IGNORED;

// A child made by fork shares its parent's watch, and the two would take each other's news: the child starts its own.
std::atomic<unsigned> g_forks = 0;

unsigned Forks() {
    // The handler runs in the child alone, so parent and child counts differ after a fork. If it
    // cannot be registered, ~0U keeps CatchUp from opening a queue.
    static const bool counted = pthread_atfork(nullptr, nullptr, [] { ++g_forks; }) == 0;
    return counted ? g_forks.load() : ~0U;
}

}  // namespace

bool WatchedFiles::Exists(const std::string& path) {
    if (const auto known = m_known.find(path); known != m_known.end()) return known->second;

    // The watch comes first, so that nothing that happens after the look is missed.
    if (!Watch(FolderOf(path))) return util::Exists(path);
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) return util::Exists(path);  // its target may change unseen
        return m_known[path] = true;
    }
    // Other errors, such as a denied search, may end without an event in this folder, so the
    // answer is not stored.
    if (errno != ENOENT) return util::Exists(path);
    return m_known[path] = false;
}

bool WatchedFiles::Watch(const std::string& folder) {
    if (!m_events) return false;
    if (std::ranges::any_of(m_folders, [&](const auto& watched) { return watched.second == folder; })) return true;
    const int watch = inotify_add_watch(m_events.Get(), folder.c_str(), kNameChanges | kFolderMoves | IN_ONLYDIR);
    if (watch < 0) return false;
    m_folders[watch] = folder;
    return true;
}

void WatchedFiles::CatchUp() {
    if (m_forks != Forks()) {
        *this = WatchedFiles();
        m_forks = Forks();
    }
    if (m_forks == ~0U) return;
    if (!m_events) m_events = Descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    alignas(inotify_event) char buffer[4096];
    ssize_t size = 0;
    while ((size = read(m_events.Get(), buffer, sizeof buffer)) > 0) {
        for (const char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Moves on before any continue below. The name's length, padding included, varies from
            // event to event.
            at += sizeof(inotify_event) + event->len;
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                // The queue ran over and events were lost, so any stored answer may be stale.
                m_known.clear();
                continue;
            }
            const auto folder = m_folders.find(event->wd);
            if (folder == m_folders.end()) continue;
            if ((event->mask & kFolderGone) != 0) {
                Forget(folder->second);
                // A folder that was moved keeps its watch under its new name, so the watch must be
                // ended here. IN_IGNORED says that it has already ended.
                if ((event->mask & IN_IGNORED) == 0) inotify_rm_watch(m_events.Get(), event->wd);
                m_folders.erase(folder);
            } else if (event->len > 0) {
                m_known.erase((std::filesystem::path(folder->second) / event->name).string());
            }
        }
    }
    // Only an empty queue proves that nothing else has changed.
    if (size < 0 && errno != EAGAIN) m_known.clear();
}

void WatchedFiles::Forget(const std::string& folder) {
    std::erase_if(m_known, [&](const auto& known) { return FolderOf(known.first) == folder; });
}

}  // namespace util
