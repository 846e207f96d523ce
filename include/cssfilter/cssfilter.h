/*
 * cssfilter: exchanges a word-processing host's paragraph and character styles with CSS style sheets.
 *
 * A host loads the library at run time (on Windows the exports are also reachable by ordinal: 5 QL_Import,
 * 6 QL_Export, 7 GetFilterInfo) and calls these three functions. Memory blocks and file handles are the
 * platform's: KERNEL32 global memory and file handles on Windows, the project's stand-in on Linux.
 */
#ifndef CSSFILTER_CSSFILTER_H
#define CSSFILTER_CSSFILTER_H

#include <stdint.h>

#if defined(_WIN32)
#define CSSFILTER_API
#elif defined(__GNUC__)
#define CSSFILTER_API __attribute__((visibility("default")))
#else
#define CSSFILTER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The filter description; 56 bytes, little-endian, no padding. */
typedef struct FilterInfo {
    uint32_t Size;       /* in: the caller's record size; out: the bytes filled (at most 56) */
    uint32_t MinVersion; /* lowest accepted style-data version: 900 */
    uint32_t MaxVersion; /* highest accepted style-data version: 1800 */
    uint32_t Flags;      /* 1 */
    uint32_t Reserved1;  /* 0 */
    uint16_t Reserved2;  /* 0 */
    uint16_t FormatCode; /* 47 */
    uint8_t Reserved3[32];
} FilterInfo;

/* The status codes that QL_Import and QL_Export return; 0 is success. */
enum FilterStatusCode {
    FILTER_STATUS_OK = 0,
    FILTER_STATUS_INVALID_INPUT = 1,
    FILTER_STATUS_NO_MEMORY = 3,
    FILTER_STATUS_OUTPUT_ERROR = 5,
    FILTER_STATUS_CONVERSION_FAILED = 9,
    FILTER_STATUS_UNSUPPORTED_VERSION = 10,
    FILTER_STATUS_INVALID_STYLE_NAME = 11
};

/* Fills the caller's FilterInfo up to its Size (at most 56 bytes); nothing for a null pointer or a Size
 * below 4. */
CSSFILTER_API void GetFilterInfo(FilterInfo* info);

/* Turns CSS text (UTF-8, or UTF-16 starting with a byte-order mark) into a block of style records, whose
 * movable global-memory handle is stored through resultBlock. The reserved arguments are not read. */
CSSFILTER_API uint16_t QL_Import(void* reserved1, void* reserved2, const void* cssText, void** resultBlock,
                                 void* reserved5, void* reserved6);

/* Turns the host's style data (a global-memory handle) into CSS text, written to outputFile, or, when
 * outputFile is INVALID_HANDLE_VALUE, into a new global-memory block whose handle is stored through
 * outputBlock. The number of CSS bytes is stored through bytesWritten. reserved4 is not read. */
CSSFILTER_API uint16_t QL_Export(void* styleData, void* outputFile, void** outputBlock, void* reserved4,
                                 uint32_t* bytesWritten);

/* The exports' types, for hosts that look them up at run time. */
typedef void (*GetFilterInfoFunction)(FilterInfo* info);
typedef uint16_t (*QL_ImportFunction)(void*, void*, const void*, void**, void*, void*);
typedef uint16_t (*QL_ExportFunction)(void*, void*, void**, void*, uint32_t*);

#ifdef __cplusplus
}
#endif

#endif /* CSSFILTER_CSSFILTER_H */
