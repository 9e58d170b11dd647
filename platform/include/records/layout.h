// Records are the interface to the device's own libraries, so their offsets on its 32-bit processor are fixed. The
// headers of this folder include nothing else, so that ./check can compile them for that processor.
#pragma once

#define RECORD_OFFSET(Record, field, offset)                                                               \
    static_assert(sizeof(void*) != 4 || __builtin_offsetof(Record, field) == (offset), #Record "::" #field \
                                                                                               " has "     \
                                                                                               "moved")
#define RECORD_SIZE(Record, size) \
    static_assert(sizeof(void*) != 4 || sizeof(Record) == (size), #Record " has changed size")
