// The device's processes, and the messages that they send each other.
#pragma once

#include <string>

#include "platform/include/ipc.h"

enum class Process : int { Sip = 1, Phone = 2, Provisioning = 3, Web = 4, Upgrader = 5, Syslog = 8 };

enum class Message : int {
    // Between any processes
    SectionChanged = 1,  // the section, and the page's broadcast flags
    SystemEvent = 2,     // what happened
    ReleaseResources = 3,
    UpgraderState = 4,  // an UpgraderReport
    ProvisionNow = 5,
    ProvisioningState = 6,  // a ProvisioningReport; with Failed, the reason as text
    LogLevelChanged = 8,    // the level
    RemoteLogChanged = 26,

    // To the SIP process
    SendTestPicture = 0x1018,
    EchoSuppressionChanged = 0x1027,
    SipWebLanguageChanged = 0x102B,
    WebSessionAnswer = 0x270001,  // 0 and the session's id, or -1

    // To the phone process
    ContactsFileReady = 0xA0014,
    ExportContacts = 0xA0015,
    ScreensaverStored = 0xA0016,
    DisplayLanguageChanged = 0xA0030,
    WebLanguageChanged = 0xA0031,
    CardKeysChanged = 0xA0050,
    PrivateKeysChanged = 0xA0060,
    AccessLogChanged = 0xA0065,
    ContactAdded = 0xA0070,
    LightSensorChanged = 0xA0091,
    SensorsChanged = 0xA0092,
    StopAlarm = 0xA0093,
    SyncDiscovery = 0xA0094,
    WiegandChanged = 0xA0097,
    LedsChanged = 0xA009A,
    DisplayTypeChanged = 0xA009B,
    PowerOutputChanged = 0xA00A0,
    SchedulesDeleted = 0xA00A3,
    ActionRequest = 0xA00A5,  // the request's query as text
    KeyReleased = 0xE0001,
    KeyPressed = 0xE0002,

    // To the web process
    ActionAnswer = 0xB0002,  // the result
    DisplayChanged = 0xF0001,
    LedBitsChanged = 0xF0002,    // one byte of data
    AdminCardChanged = 0xF0003,  // not 0 while the admin card is active
    WebSessionQuestion = 0x260001,
    CardLearned = 0x50D001,  // the card's code as text
};

enum class UpgraderReport : int { PrepareFailed = 1, Accepted = 2, BadImage = 3, WriteFailed = 4, Aborted = 5 };
enum class ProvisioningReport : int { Applied = 0, Failed = 1, Unchanged = 3, Running = 4 };

inline int Send(Process to, Message message, int param1 = 0, int param2 = 0) {
    return ipc_send(static_cast<int>(to), static_cast<int>(message), param1, param2, nullptr, 0);
}

// The text travels with its terminating zero.
inline int SendText(Process to, Message message, const std::string& text, int param1 = 0, int param2 = 0) {
    return ipc_send(static_cast<int>(to), static_cast<int>(message), param1, param2, text.c_str(),
                    static_cast<int>(text.size()) + 1);
}

inline void TellPhone(Message message, int param1 = 0) { Send(Process::Phone, message, param1); }

inline void Broadcast(Message message, int param1 = 0, int param2 = 0) {
    ipc_broadcast(static_cast<int>(message), param1, param2, nullptr, 0);
}
