// The C-library string calls of the programs on UTF-16 text, and UTF-8 conversion.
#include "cestring.h"

// Works on zero-terminated UTF-16 strings unit by unit, and converts whole strings to and from
// UTF-8. The case-blind comparisons and _wcslwr fold letters through towlower16, so its ranges
// decide which letters count as equal. The searches that return a writable pointer reuse the const
// versions. Malformed input to either conversion becomes U+FFFD instead of stopping it.
size_t wcslen(const WCHAR* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
  WCHAR* d = dst;
  while ((*d++ = *src++)) {
  }
  return dst;
}

// Fills exactly n units: a short source is padded with zeros, but a source of n or more units
// leaves dst without a terminator.
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
  wcscpy(dst + wcslen(dst), src);
  return dst;
}


int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
  return 0;
}

// The huge limit is never the stopping point; the comparison ends at the first difference or at
// the shared terminator.
int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, size_t(-1)); }

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    WCHAR x = towlower16(a[i]), y = towlower16(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // Testing for a match before the end lets a search for 0 return the terminator itself.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}

WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}

WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub) {
  size_t n = wcslen(sub);
  // An empty sub matches at the start, even when s is empty too.
  if (n == 0) return s;
  for (; *s; ++s)
    if (wcsncmp(s, sub, n) == 0) return s;
  return nullptr;
}

WCHAR* wcsstr(WCHAR* s, const WCHAR* sub) { return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), sub)); }

WCHAR* _wcslwr(WCHAR* s) {
  for (WCHAR* p = s; p && *p; ++p) *p = towlower16(*p);
  return s;
}

// Latin, Greek and Cyrillic capitals: the letters the programs' texts and file names use.
WCHAR towlower16(WCHAR c) {
  if (c >= u'A' && c <= u'Z') return WCHAR(c + 32);
  if (c < 0xC0) return c;
  // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return WCHAR(c + 32);
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
    // Capitals and small letters alternate here, but the parity of the capital changes: 0x100
    // pairs with 0x101, while 0x139 pairs with 0x13A.
    bool evenUpper = (c < 0x138) || (c > 0x149 && c < 0x178);
    if (evenUpper ? (c % 2 == 0) : (c % 2 == 1)) return WCHAR(c + 1);
    return c;
  }
  // The small form of this letter lies back in Latin-1, so the neighbour rule above cannot reach
  // it.
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return WCHAR(c + 32);
  if (c >= 0x410 && c <= 0x42F) return WCHAR(c + 32);
  if (c >= 0x400 && c <= 0x40F) return WCHAR(c + 80);
  return c;
}

std::u16string ce_utf8_to_utf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      len = 0;  // a stray continuation or invalid lead byte
    }
    bool ok = len > 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point allowed for each sequence length, which rejects overlong forms: C0 80
    // decodes to 0, below the 0x80 needed for two bytes.
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(u'\uFFFD');
      // Skipping one byte, not the claimed length, lets a valid character right after a broken
      // lead byte still be decoded.
      i += 1;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here; its top ten bits give D83D and its low ten bits DE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += len;
  }
  return out;
}

std::string ce_utf16_to_utf8(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    // Only a high surrogate directly followed by a low one is joined, and the extra step of i
    // consumes the second unit.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string ce_utf16_to_utf8(const WCHAR* s) { return s ? ce_utf16_to_utf8(std::u16string(s)) : std::string(); }
