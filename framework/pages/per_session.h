// What a page keeps for each browser apart: its one-shot results, and what the browser chose to look at.
#pragma once

#include <any>
#include <map>
#include <utility>

#include "framework/sessions/session_manager.h"

// Every value of every page has a number of its own.
unsigned NextPerSessionSlot();

// What the values hold for a request without a session. The road forgets them as each request begins and ends.
std::map<unsigned, std::any>& SessionlessValues();
void ForgetSessionlessValues();

// A page's value that each browser has its own of, kept in the session of the request's browser and gone with it.
// It reads and writes like the value itself:
//     PerSession<int> m_addResult;                  m_addResult = kAdded;
//     PerSession<Pager> m_pager{Pager(10)};         m_pager->TurnTo(0);
// For the request thread only. Without a session it starts from its first value, and what is written is kept to the
// end of the request, so that a page's rules and results hold for a browser that has not logged in too.
template <class T>
class PerSession {
public:
    explicit PerSession(T initial = T()) : m_initial(std::move(initial)) {}
    PerSession(const PerSession&) = delete;
    PerSession& operator=(const PerSession&) = delete;

    // The value of `session`'s browser; its first use gives it the first value.
    T& Of(CHttpSession& session) const { return In(session.PageValues()); }

    T& operator*() { return Current(); }
    const T& operator*() const { return Current(); }
    T* operator->() { return &Current(); }
    const T* operator->() const { return &Current(); }
    operator T&() { return Current(); }
    operator const T&() const { return Current(); }
    T& operator=(T value) { return Current() = std::move(value); }

private:
    T& In(std::map<unsigned, std::any>& values) const {
        auto [entry, added] = values.try_emplace(m_slot);
        if (added) entry->second.template emplace<T>(m_initial);
        return *std::any_cast<T>(&entry->second);
    }

    T& Current() const {
        CHttpSession* session = CurrentSession();
        return In(session != nullptr ? session->PageValues() : SessionlessValues());
    }

    const unsigned m_slot = NextPerSessionSlot();
    const T m_initial;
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
