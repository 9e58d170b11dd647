#include "tests/support/web_test.h"

#include "framework/messages/msg_action.h"
#include "platform/include/util/text.h"

void WebTest::Receive(Message id, int param1, const std::string& text, Process sender) {
    IPC_MSG message{static_cast<int>(Process::Web), static_cast<int>(id), static_cast<int>(sender), param1, 0, {}};
    util::CopyText(message.data, text);
    CIPCMsgAction::ipc_handle(&message, CIPCMsgAction::GetInstance());
}
