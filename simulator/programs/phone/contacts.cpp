// Contacts export: the web pages name a file, and wait for the marker that says how its writing went.
#include <cstring>

#include "platform/include/util/files.h"
#include "simulator/common/peer.h"

namespace {

constexpr const char* kPhoneBook = "/config/Phone/Contact/Contact.xml";

const sim::OnMessage kExport(Message::ExportContacts, [](const IPC_MSG& message) {
    const std::string target(message.data, strnlen(message.data, sizeof message.data));
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    std::string contacts = util::ReadFile(kPhoneBook).value_or("<Contacts/>");
    if (util::HasExtension(target, ".csv")) contacts = "Name,Number\n";
    if (util::HasExtension(target, ".vcf")) contacts = "";
    const bool written = !folder.empty() && util::ReplaceFile(target, contacts);
    util::ReplaceFile(folder + (written ? "Contacts.success" : "Contacts.failure"), "");
});

}  // namespace
