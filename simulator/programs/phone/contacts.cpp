// Contacts export: the web pages name a file, and wait for the marker that says how its writing went. The file holds
// every contact, in the form that its extension names: the contact file itself, CSV, or vCard.
#include <cstring>

#include "platform/include/cfg_directory.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "simulator/common/peer.h"

namespace {

// A text value of a vCard, with what would end or split it escaped.
std::string VcardText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == ',' || c == ';') escaped += '\\';
        if (c == '\n') {
            escaped += "\\n";
        } else if (c != '\r') {
            escaped += c;
        }
    }
    return escaped;
}

std::string Vcards(const CONTACT_SUMMARY_T* list) {
    std::string cards;
    for (const CONTACT_SUMMARY_T* contact = list; contact != nullptr; contact = contact->next) {
        const std::string name = VcardText(util::TextOf(contact->name));
        cards.append("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:").append(name).append("\r\nN:").append(name).append(";;;;\r\n");
        for (const auto& [type, number] : {std::pair{"WORK", contact->office}, std::pair{"CELL", contact->mobile},
                                           std::pair{"OTHER", contact->other}}) {
            if (number[0] != '\0') cards += util::Format("TEL;TYPE=%s:", type) + VcardText(number) + "\r\n";
        }
        cards += "END:VCARD\r\n";
    }
    return cards;
}

bool Export(const std::string& target) {
    // The store has written no file while the list has always been empty.
    if (util::HasExtension(target, ".xml")) {
        return util::ReplaceFile(target, util::ReadFile(kContactFile).value_or("<Contacts/>"));
    }
    CONTACT_SUMMARY_T* contacts = cfg_get_contact_summary(kAllContacts);
    bool written = false;
    if (util::HasExtension(target, ".csv")) written = cfg_write_export_contact(target.c_str(), contacts) == 0;
    if (util::HasExtension(target, ".vcf")) written = util::ReplaceFile(target, Vcards(contacts));
    cfg_destory_contact_summary(contacts);
    return written;
}

const sim::OnMessage kExport(Message::ExportContacts, [](const IPC_MSG& message) {
    const std::string target(message.data, strnlen(message.data, sizeof message.data));
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    const bool written = !folder.empty() && Export(target);
    util::ReplaceFile(folder + (written ? "Contacts.success" : "Contacts.failure"), "");
});

}  // namespace
