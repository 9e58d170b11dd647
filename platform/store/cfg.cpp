#include "platform/include/cfg.h"

#include "platform/include/util/archives.h"
#include "platform/include/util/text.h"
#include "platform/store/database.h"
#include "platform/store/saved_settings.h"

namespace {

int StatusThatForbidsUpgrade() {
    const DeviceStatus status = GetDeviceStatus();
    const bool busy = status == DeviceStatus::Talking || status == DeviceStatus::Provisioning || IsUpgrading(status);
    return busy ? static_cast<int>(status) : 0;
}

}  // namespace

int cfg_get_string(int section, int key, char* buffer, int size, const char* fallback) {
    if (size <= 0) return -1;
    char text[CFG_VALUE_SIZE];
    const bool found = store::live::Get({static_cast<Section>(section), key}, text);
    util::CopyText({buffer, static_cast<size_t>(size)}, found ? text : fallback);
    return found || store::live::IsUp() ? 0 : -1;
}

int cfg_get_default_string(int section, int key, char* buffer, int size, const char* fallback) {
    if (size <= 0) return -1;
    const store::Settings defaults = store::Defaults();
    const auto found = defaults.find({static_cast<Section>(section), key});
    util::CopyText({buffer, static_cast<size_t>(size)}, found != defaults.end() ? found->second : fallback);
    return 0;
}

int cfg_get_int(int section, int key, int fallback) {
    char text[CFG_VALUE_SIZE];
    const bool found = store::live::Get({static_cast<Section>(section), key}, text);
    return found && text[0] != '\0' ? util::ToInt(text) : fallback;
}

int cfg_set_string(int section, int key, const char* text) {
    const Address address{static_cast<Section>(section), key};
    const bool startsUpgrade =
        address == setting::kDeviceStatus && util::ToInt(text) == static_cast<int>(DeviceStatus::UpgradingFromWeb);
    return store::live::Set(address, text, startsUpgrade ? StatusThatForbidsUpgrade : nullptr);
}

int cfg_set_int(int section, int key, int value) { return cfg_set_string(section, key, std::to_string(value).c_str()); }

int cfg_save(int section) {
    if (!store::live::IsUp()) return -1;
    // Read inside the transaction, so that of two processes saving at once the later one writes the later values.
    store::Transaction transaction;
    store::Settings settings = store::live::All();
    std::erase_if(settings,
                  [&](const auto& setting) { return setting.first.section != static_cast<Section>(section); });
    store::WriteSaved(settings);
    return transaction.Commit() ? 0 : -1;
}

int cfg_compress_file(const char* source, const char* target) { return util::PackArchive(source, target) ? 0 : -1; }

int cfg_compress_contact(const char* source, const char* target) { return cfg_compress_file(source, target); }
