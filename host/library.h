#pragma once

#include <cstdio>
#include <string>

#include "platform/include/rl.h"
#include "platform/include/util/handles.h"

// Gives the library all that it expects of its host, and loads it; undoes it all when it goes out of scope.
class LoadedLibrary {
public:
    LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    ~LoadedLibrary();

private:
    util::Owned<RL_MUTEX, rl_mutex_destroy> m_statusMutex{rl_mutex_create()};
    util::Owned<RL_MUTEX, rl_mutex_destroy> m_sessionMutex{rl_mutex_create()};
};

// Binds standard input to a request's body, and collects standard output in `reply`, until it goes out of scope. Only
// the C streams are bound: descriptors 0 and 1 stay what they are.
class BoundStreams {
public:
    BoundStreams(void* body, cookie_read_function_t* readBody, std::string& reply);
    BoundStreams(const BoundStreams&) = delete;
    ~BoundStreams();

private:
    util::File m_input;
    util::File m_output;
    FILE* m_formerInput = stdin;
    FILE* m_formerOutput = stdout;
};
