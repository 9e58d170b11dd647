#include "tests/support/device.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <openssl/evp.h>

#include "platform/include/util/process.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"
#include "platform/store/saved_settings.h"

using namespace std::chrono_literals;

std::string SavedSetting(Address address) { return store::Saved()[address]; }

std::string Log() {
    return util::ReadFile("/tmp/Messages.0").value_or("") + util::ReadFile("/tmp/Messages").value_or("");
}

void AdvanceClock(int seconds) {
    timeval now{};
    rl_gettimeofday(&now);
    now.tv_sec += seconds;
    rl_settimeofday(&now);
}

namespace {

void Fill(const std::string& folder) {
    const util::Descriptor filler(open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
    for (const std::string block(1 << 16, 'x'); util::WriteAll(filler.Get(), block);) continue;
}

}  // namespace

void FillConfig() { Fill("/config"); }

void FillTmp() { Fill("/tmp"); }

bool Eventually(const std::function<bool()>& condition) {
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; !condition(); std::this_thread::sleep_for(5ms)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

void StartProcess(const std::string& name) {
    util::SpawnShell("exec /app/bin/" + name);
    ASSERT_TRUE(Eventually([&] { return util::Exists(RunPath(name + ".control")); })) << name << " does not start";
}

std::string Shell(const std::string& command) {
    EXPECT_EQ(rl_system_ex(("(" + command + ") >/var/tmp/output").c_str(), 60, RL_ERR), 0) << command;
    return util::ReadFile("/var/tmp/output").value_or("");
}

std::string Base64(std::string_view text) {
    std::string encoded(text.size() * 4 / 3 + 4, '\0');
    encoded.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                   reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())));
    return encoded;
}

std::string MakeArchive(const std::map<std::string, std::string>& files) {
    const util::Scratch path("/var/tmp/archive.tgz");
    const util::Owned<archive, archive_write_free> writer(archive_write_new());
    archive_write_add_filter_gzip(writer.get());
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_open_filename(writer.get(), path.Path().c_str());
    for (const auto& [name, content] : files) {
        const util::Owned<archive_entry, archive_entry_free> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_mode(entry.get(), AE_IFREG | 0777);
        archive_entry_set_size(entry.get(), std::ssize(content));
        archive_write_header(writer.get(), entry.get());
        archive_write_data(writer.get(), content.data(), content.size());
    }
    archive_write_close(writer.get());
    return util::ReadFile(path.Path()).value_or("");
}

BusTap::BusTap()
    : m_thread([this](const std::stop_token& stop) {
          for (; !stop.stop_requested(); std::this_thread::sleep_for(2ms)) Drain();
      }) {}

void BusTap::Drain() {
    const std::scoped_lock lock(m_mutex);
    for (IPC_MSG message{}; m_monitor.Receive(message, 0ms);) {
        m_lines.push_back(bus::Describe(message) + (message.data[0] != '\0' ? " " : "") + message.data);
    }
}

std::vector<std::string> BusTap::Take() {
    Drain();
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_lines, {});
}
