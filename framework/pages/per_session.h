// What a page keeps for each browser apart: its one-shot results, and what the browser chose to look at.
#pragma once

#include <any>
#include <utility>

#include "framework/sessions/session_manager.h"

// Every value of every page has a number of its own.
unsigned NextPerSessionSlot();

// A page's value that each browser has its own of, kept in the session of the request's browser and gone with it.
// It reads and writes like the value itself:
//     PerSession<int> m_addResult;                  m_addResult = kAdded;
//     PerSession<Pager> m_pager{Pager(10)};         m_pager->TurnTo(0);
// For the request thread only. Without a session it reads as its first value, and what is written is kept by nobody.
template <class T>
class PerSession {
public:
    explicit PerSession(T initial = T()) : m_initial(std::move(initial)) {}
    PerSession(const PerSession&) = delete;
    PerSession& operator=(const PerSession&) = delete;

    // The value of `session`'s browser; its first use gives it the first value.
    T& Of(CHttpSession& session) const {
        auto [entry, added] = session.PageValues().try_emplace(m_slot);
        if (added) entry->second.template emplace<T>(m_initial);
        return *std::any_cast<T>(&entry->second);
    }

    T& operator*() { return Current(); }
    const T& operator*() const { return Current(); }
    T* operator->() { return &Current(); }
    const T* operator->() const { return &Current(); }
    operator T&() { return Current(); }
    operator const T&() const { return Current(); }
    T& operator=(T value) { return Current() = std::move(value); }

private:
    T& Current() const {
        CHttpSession* session = CurrentSession();
        return session != nullptr ? Of(*session) : m_unkept = m_initial;
    }

    const unsigned m_slot = NextPerSessionSlot();
    const T m_initial;
    mutable T m_unkept = m_initial;
};

// Tells each browser once that a list it pages through has changed, so that its page can be fitted to the list.
class ListChanges {
public:
    void Note() { ++m_changes; }
    // True at each browser's first look after a change.
    bool NewToThisBrowser() { return std::exchange(*m_seen, m_changes) != m_changes; }

private:
    unsigned m_changes = 0;
    PerSession<unsigned> m_seen;
};
