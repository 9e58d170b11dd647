// Mutexes, semaphores and shared memory.
#include <map>
#include <mutex>

#include "platform/include/rl.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"

struct RL_MUTEX : std::mutex {};

namespace {

std::mutex g_heldMutex;
std::map<int, util::FileLock> g_heldSemaphores;

}  // namespace

RL_MUTEX* rl_mutex_create() { return new RL_MUTEX; }
void rl_mutex_destroy(RL_MUTEX* mutex) { delete mutex; }
void rl_mutex_lock(RL_MUTEX* mutex) { mutex->lock(); }
void rl_mutex_unlock(RL_MUTEX* mutex) { mutex->unlock(); }

int rl_sem_lock(int id) {
    util::FileLock semaphore(RunPath(util::Format("sem-%x", id)));
    if (!semaphore) return -1;
    const std::scoped_lock lock(g_heldMutex);
    g_heldSemaphores.insert_or_assign(id, std::move(semaphore));
    return 0;
}

int rl_sem_unlock(int id) {
    const std::scoped_lock lock(g_heldMutex);
    return g_heldSemaphores.erase(id) == 1 ? 0 : -1;
}

void* rl_shm_get(int key, int size, int create, int /*flags*/) {
    if (size <= 0) return nullptr;
    return util::MapSharedFile(RunPath(util::Format("shm-%x", key)), static_cast<size_t>(size), create != 0);
}
