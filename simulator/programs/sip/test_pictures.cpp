// Test pictures, which the web process asks for to try out an FTP or e-mail target. The simulated device has no
// network beyond its own, so it says so in the status file that the web process waits for.
#include "platform/include/util/files.h"
#include "simulator/common/peer.h"

namespace {

constexpr int kByFtp = 0x5401B;
constexpr int kByEmail = 0x5401C;

const sim::OnMessage kTestPicture(Message::SendTestPicture, [](const IPC_MSG& request) {
    const char* folder = request.param2 == kByFtp ? "/tmp/ftp" : request.param2 == kByEmail ? "/tmp/smtp" : nullptr;
    if (folder == nullptr || !util::MakeFolders(folder)) return;
    util::ReplaceFile(std::string(folder) + "/status", "Not sent: a simulated door station delivers nothing");
});

}  // namespace
