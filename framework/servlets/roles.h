// What the framework needs of particular pages. A model takes on a role by deriving from it.
#pragma once

// Answers the polls that follow an upgrade, a reboot or provisioning, and so is asked without a log-in.
class StatusPollTarget {
public:
    virtual ~StatusPollTarget() = default;
};

// Changes web passwords, and so gets "ModifyPwd" without a log-in, once the current password has been checked.
class PasswordChangeTarget {
public:
    virtual ~PasswordChangeTarget() = default;
};

// The model at kDoorUsersPath. Called on the message bus's thread.
class CardReaderListener {
public:
    virtual ~CardReaderListener() = default;
    virtual int SetRFCardCode(const char* code) = 0;
    virtual void SetAdminActive(bool active) = 0;
};

// The model at kPhoneSimulatorPath. Called on the message bus's thread.
class PhoneLedListener {
public:
    virtual ~PhoneLedListener() = default;
    virtual void OnLedBits(unsigned char bits) = 0;
};

// The model at kPacketCapturePath.
class PacketCapturer {
public:
    virtual ~PacketCapturer() = default;
    virtual int OnStartPCAP(const char* device, const char* filter) = 0;
};

constexpr const char* kDoorUsersPath = "id=130&id=18";
constexpr const char* kPhoneSimulatorPath = "id=11";
constexpr const char* kPacketCapturePath = "id=8";
