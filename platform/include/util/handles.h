// Owners for the resources of C libraries.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace util {

template <auto Release>
struct Releaser {
    void operator()(auto* resource) const { Release(resource); }
};

// A pointer that is given back through `Release`: Owned<X509, X509_free>.
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

using File = Owned<FILE, fclose>;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace util
