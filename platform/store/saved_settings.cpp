/*
 * Builds the settings that a boot starts with and hands them to the shared live table. Layers are
 * laid over one another, the later winning: the firmware's defaults, the unit's own file and
 * password, the saved rows of the database, and last what the hardware environment holds. Before
 * that, Boot carries out a pending factory reset and then a pending import, so both take effect in
 * the same boot. A reset is only asked for here by leaving a marker file and rebooting.
 */
#include "platform/store/saved_settings.h"

#include "platform/include/devctrl.h"
#include "platform/include/rl.h"
#include "platform/include/util/files.h"
#include "platform/include/util/settings_file.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"
#include "platform/store/backup.h"
#include "platform/store/database.h"

namespace store {
namespace {

// The primary key over section and key is what makes the REPLACE in WriteSaved overwrite a value
// instead of adding a second row.
const Schema kSchema(R"(
    CREATE TABLE IF NOT EXISTS settings (
        section INTEGER NOT NULL, key INTEGER NOT NULL, value TEXT NOT NULL, PRIMARY KEY (section, key)
    ) WITHOUT ROWID)");

// A reset is carried out by the next boot, when nobody has a file open; the marker stays until it is complete.
std::string ResetMarker() { return NvramPath("factory-reset"); }

// The marker goes last, after the commit. A reset that is cut short or fails at any step therefore
// starts over at the next boot.
bool ResetToFactory() {
    for (const std::string& name : util::ListFolder("/config")) {
        if (!util::Remove("/config/" + name)) return false;
    }
    if (!CreateTables()) return false;
    Transaction transaction;
    WriteSaved({{setting::kFactoryResetFlag, "1"}});
    return transaction.Commit() && util::Remove(ResetMarker());
}

void Overlay(Settings& settings, const Settings& above) {
    for (const auto& [address, value] : above) settings[address] = value;
}

// What the hardware remembers outlives every reset and import.
void TakeFromEnvironment(Settings& settings, Address address, const char* name) {
    char value[CFG_VALUE_SIZE];
    if (devctrl_get_value_from_env(name, value, sizeof value) == 0) settings[address] = value;
}

}  // namespace

std::optional<Settings> ParseSettings(std::string_view text) {
    const auto lines = util::ParseSettingsFile(text);
    if (!lines) return std::nullopt;
    Settings settings;
    for (const auto& [section, key, value] : *lines) settings[{static_cast<Section>(section), key}] = value;
    return settings;
}

Settings Defaults() {
    Settings defaults;
    for (const char* path : {"/app/etc/defaults.conf", "/app/factory/unit.conf"}) {
        const auto text = util::ReadFile(path);
        const auto settings = text ? ParseSettings(*text) : std::nullopt;
        if (settings) {
            Overlay(defaults, *settings);
        } else {
            // A file that cannot be read or parsed is logged and passed over. Boot itself insists
            // only on the password.
            rl_log_crit("store: cannot read %s", path);
        }
    }
    // A file of its own, so that it can hold any character.
    if (const auto password = util::ReadFile("/app/factory/password")) {
        // Both web accounts start with the same password, which replaces any that the two files
        // above gave.
        defaults[setting::kFirstWebAccount + 1] = defaults[setting::kSecondWebAccount + 1] = *password;
    }
    return defaults;
}

// A query that fails looks here like one without rows, so Boot first runs a query of its own on
// the table.
Settings Saved() {
    Settings saved;
    for (Query rows("SELECT section, key, value FROM settings"); rows.Next();) {
        saved[{static_cast<Section>(rows.Int(0)), rows.Int(1)}] = rows.Text(2);
    }
    return saved;
}

bool IsDurable(Address address) { return address.section != Section::Status || address == setting::kHostName; }

void WriteSaved(const Settings& settings) {
    const Settings saved = Saved();
    for (const auto& [address, value] : settings) {
        const auto before = saved.find(address);
        // Values that are already saved as they are cause no write. Rows for addresses that
        // `settings` does not name stay untouched.
        if (!IsDurable(address) || (before != saved.end() && before->second == value)) continue;
        Query("REPLACE INTO settings VALUES (?, ?, ?)", static_cast<int>(address.section), address.key, value).Run();
    }
}

bool Boot() {
    if (util::Exists(ResetMarker()) && !ResetToFactory()) return false;
    if (!CarryOutImport()) return false;
    // Without its saved settings the device would come up with its first password, so it rather stays down.
    if (!CreateTables() || !Query("SELECT * FROM settings").Run()) return false;

    Settings settings = Defaults();
    // With neither a default nor a unit password there would be nothing to log in against, so the
    // boot fails.
    if (!settings.contains(setting::kFirstWebAccount + 1)) return false;
    // The saved values must come after the defaults and before the environment, whose firmware
    // version and product name would otherwise be hidden by older saved ones.
    Overlay(settings, Saved());
    TakeFromEnvironment(settings, setting::kFirmwareVersion, DEVCTRL_ENV_FIRMWARE);
    TakeFromEnvironment(settings, setting::kProductName, DEVCTRL_ENV_MODEL);
    return live::Create(settings);
}

}  // namespace store

int cfg_reset_to_factory() {
    if (!util::ReplaceFile(store::ResetMarker(), "", util::kPrivateFile)) return -1;
    if (devctrl_reboot_safe() == 0) return 0;
    // When the reboot is refused, the marker is withdrawn; otherwise some later, ordinary boot
    // would wipe the device.
    util::Remove(store::ResetMarker());
    return -1;
}
