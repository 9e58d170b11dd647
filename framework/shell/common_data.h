#pragma once

#include <string>

// Carries the ping test's destination from the request's parameters to the page that runs the test.
class CCommonDataControl {
public:
    void SetPingDestination(const std::string& destination) { m_pingDestination = destination.substr(0, kMaxLength); }
    // Text from outside, unchecked.
    const std::string& GetPingDestination() const { return m_pingDestination; }

private:
    static constexpr size_t kMaxLength = 63;

    std::string m_pingDestination;
};

// For the request thread only.
inline CCommonDataControl* GetCommonDataControl() {
    static CCommonDataControl data;
    return &data;
}
