#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

#include "platform/include/util/handles.h"
#include "platform/include/util/text.h"

namespace util {

class UnixAddress {
public:
    explicit UnixAddress(const std::string& path) { CopyText(m_address.sun_path, path); }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    static socklen_t Size() { return sizeof(sockaddr_un); }

private:
    sockaddr_un m_address{AF_UNIX, {}};
};

// A socket of `type` at `path`, in place of whatever was there; listening, unless it is for datagrams.
inline Descriptor BindUnixSocket(const std::string& path, int type) {
    Descriptor bound(socket(AF_UNIX, type | SOCK_CLOEXEC, 0));
    unlink(path.c_str());
    if (!bound || bind(bound.Get(), UnixAddress(path).Get(), UnixAddress::Size()) != 0) return Descriptor();
    if (type != SOCK_DGRAM && listen(bound.Get(), SOMAXCONN) != 0) return Descriptor();
    return bound;
}

}  // namespace util
