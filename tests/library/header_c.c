/* The public header compiles as C; this unit reports the layout a C host sees. */
#include <stddef.h>

#include "cssfilter/cssfilter.h"

size_t CssfilterHeaderFilterInfoSizeInC(void) { return sizeof(FilterInfo); }
size_t CssfilterHeaderFormatCodeOffsetInC(void) { return offsetof(FilterInfo, FormatCode); }
int CssfilterHeaderInvalidStyleNameInC(void) { return FILTER_STATUS_INVALID_STYLE_NAME; }
