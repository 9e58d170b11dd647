// Changes that the store holds from a begin call of its interface to the end call.
#pragma once

#include <optional>

namespace store {

// `Held` lives from Begin to End, and one at a time: a second Begin joins the first.
template <class Held>
class HeldChanges {
public:
    void Begin() {
        if (!m_held) m_held.emplace();
    }

    // 0 when `write` wrote what was held, else -1.
    template <class Write>
    int End(Write write) {
        const bool written = m_held && write(*m_held);
        m_held.reset();
        return written ? 0 : -1;
    }

private:
    std::optional<Held> m_held;
};

}  // namespace store
