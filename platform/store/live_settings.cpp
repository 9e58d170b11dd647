#include "platform/store/live_settings.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"

namespace store::live {
namespace {

constexpr uint32_t kCapacity = 4096;
constexpr uint32_t kSlots = 2 * kCapacity;

// A writer fills the text that is not current and then counts the version up. So a reader needs no lock, and a writer
// that is killed half way leaves the old value whole.
struct Entry {
    Address address;
    std::atomic<uint32_t> version;
    char texts[2][CFG_VALUE_SIZE];
};

// A hash table with open addressing, from which nothing is ever removed.
struct Table {
    uint32_t count;
    std::atomic<uint32_t> slots[kSlots];  // an entry's index plus 1, or 0 when free
    Entry entries[kCapacity];
};

// Orders this process's own threads; writers of different processes take the file lock as well.
std::mutex g_mutex;
Table* g_table = nullptr;

Table* Map(const std::string& path, bool create) {
    return static_cast<Table*>(util::MapSharedFile(path, sizeof(Table), create));
}

Table* Attached() {
    if (g_table == nullptr) g_table = Map(RunPath("settings"), /*create=*/false);
    return g_table;
}

// The slot that holds `address`, or the free one where it belongs.
std::atomic<uint32_t>& SlotOf(Table& table, Address address) {
    const uint32_t name = static_cast<uint32_t>(address.section) << 16 ^ static_cast<uint32_t>(address.key);
    for (uint32_t slot = name * 2654435761U >> 16;; ++slot) {
        const uint32_t index = table.slots[slot % kSlots];
        if (index == 0 || table.entries[index - 1].address == address) return table.slots[slot % kSlots];
    }
}

void Read(const Entry& entry, std::span<char, CFG_VALUE_SIZE> text) {
    for (;;) {
        const uint32_t version = entry.version;
        util::CopyText(text, util::TextOf(entry.texts[version % 2]));
        std::atomic_thread_fence(std::memory_order_acquire);
        if (entry.version == version) return;
    }
}

bool Write(Table& table, Address address, std::string_view text) {
    std::atomic<uint32_t>& slot = SlotOf(table, address);
    uint32_t index = slot;
    if (index == 0) {
        if (table.count == kCapacity) return false;
        index = ++table.count;
        table.entries[index - 1].address = address;
    }
    Entry& entry = table.entries[index - 1];
    util::CopyText(entry.texts[(entry.version + 1) % 2], text);
    ++entry.version;
    slot = index;
    return true;
}

}  // namespace

bool Create(const Settings& settings) {
    const std::string staged = RunPath("settings.new");
    Table* table = Map(staged, /*create=*/true);
    const auto write = [&](const auto& setting) { return Write(*table, setting.first, setting.second); };
    return table != nullptr && std::ranges::all_of(settings, write) &&
           rename(staged.c_str(), RunPath("settings").c_str()) == 0;
}

bool IsUp() {
    const std::scoped_lock lock(g_mutex);
    return Attached() != nullptr;
}

bool Get(Address address, std::span<char, CFG_VALUE_SIZE> text) {
    const std::scoped_lock lock(g_mutex);
    Table* table = Attached();
    const uint32_t index = table != nullptr ? SlotOf(*table, address).load() : 0;
    if (index != 0) Read(table->entries[index - 1], text);
    return index != 0;
}

int Set(Address address, std::string_view text, const std::function<int()>& refusal) {
    const util::FileLock writers(RunPath("settings.lock"));
    if (!writers) return -1;
    if (const int refused = refusal ? refusal() : 0; refused != 0) return refused;
    const std::scoped_lock lock(g_mutex);
    Table* table = Attached();
    return table != nullptr && Write(*table, address, text) ? 0 : -1;
}

Settings All() {
    const std::scoped_lock lock(g_mutex);
    Settings settings;
    const Table* table = Attached();
    if (table == nullptr) return settings;
    for (const auto& slot : table->slots) {
        const uint32_t index = slot;
        if (index == 0) continue;
        char text[CFG_VALUE_SIZE];
        Read(table->entries[index - 1], text);
        settings.emplace(table->entries[index - 1].address, text);
    }
    return settings;
}

}  // namespace store::live
