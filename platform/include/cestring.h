// The C-library string habits of the programs, on UTF-16 texts (wchar_t is 32 bits here).
#pragma once

#include <string>

#include "windef.h"

size_t wcslen(const WCHAR* s);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);
WCHAR* wcsstr(WCHAR* s, const WCHAR* sub);
// Lower-cases in place (the platform's lower-cased copy is made on a copy first).
WCHAR* _wcslwr(WCHAR* s);
WCHAR towlower16(WCHAR c);

// swscanf with "%d" only: leading blanks, a sign, digits, stop at the first non-digit.
// Returns the number of fields converted (0 when no digit), or -1 on an empty text.
int swscanf(const WCHAR* text, const WCHAR* format, int* value);

// wsprintfW for the conversions the programs use: %d %i %u %x %X with width, zero fill
// and '-', %s (UTF-16), %c, %%, %.Nf (double). Output is cut at 1024 characters.
int wsprintfW(WCHAR* out, const WCHAR* format, ...);
int swprintf(WCHAR* out, size_t count, const WCHAR* format, ...);

// Conversions at the edges of the layer.
std::u16string ce_utf8_to_utf16(const std::string& s);
std::string ce_utf16_to_utf8(const std::u16string& s);
std::string ce_utf16_to_utf8(const WCHAR* s);
