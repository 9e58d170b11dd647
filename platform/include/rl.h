// The runtime library: log, locks, shared memory, clock and commands.
#pragma once

#include <sys/time.h>

#include <ctime>

extern "C" {

// The log is "/tmp/Messages". A line is written when its level is at most the process's own, which starts at RL_ERR.
enum { RL_EMERG = 0, RL_CRIT = 2, RL_ERR = 3, RL_WARN = 4, RL_INFO = 6, RL_DEBUG = 7 };
void rl_log_reset_level(int level);
void rl_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define rl_log_emerg(...) rl_log(RL_EMERG, __VA_ARGS__)
#define rl_log_crit(...) rl_log(RL_CRIT, __VA_ARGS__)
#define rl_log_err(...) rl_log(RL_ERR, __VA_ARGS__)
#define rl_log_warn(...) rl_log(RL_WARN, __VA_ARGS__)
#define rl_log_info(...) rl_log(RL_INFO, __VA_ARGS__)
#define rl_log_debug(...) rl_log(RL_DEBUG, __VA_ARGS__)

// Mutexes between the threads of one process. Not recursive.
struct RL_MUTEX;
RL_MUTEX* rl_mutex_create();
void rl_mutex_destroy(RL_MUTEX* mutex);
void rl_mutex_lock(RL_MUTEX* mutex);
void rl_mutex_unlock(RL_MUTEX* mutex);

// Binary semaphores between processes, by number; one whose holder dies is free again. 0, or -1.
int rl_sem_lock(int id);
int rl_sem_unlock(int id);

// Attaches the segment of that key for the life of the process; null on failure. A segment starts as zeros, is made
// only when `create` is not 0, and lasts until the next boot. No `flags` are defined.
void* rl_shm_get(int key, int size, int create, int flags);

// The device's clock. 0, or -1.
int rl_gettimeofday(timeval* now);
int rl_settimeofday(const timeval* now);

// A local date and time, as people write it: months and days count from 1.
struct RL_TIME_T {
    int weekday;  // 0 is Sunday
    int day;
    int month;
    int year;
    int second;
    int minute;
    int hour;
    int daylightSaving;
};
time_t rl_time_encode(const RL_TIME_T* local);
void rl_time_decode(time_t seconds, RL_TIME_T* local);
void rl_get_parsedtime(RL_TIME_T* local);

// Runs a shell command and returns its wait status (0 for success), or -1 when it could not be started or was ended,
// with its children, at the time limit. A failure is logged at `failureLogLevel`.
int rl_system_ex(const char* command, int seconds, int failureLogLevel);
int rl_system_100ms_ex(const char* command, int tenths, int failureLogLevel);
}
