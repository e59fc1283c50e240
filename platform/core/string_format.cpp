// wsprintfW / swprintf for the conversions the programs use, and swscanf with "%d".
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "cestring.h"

namespace {

// Formats into a growing string first and copies it to the caller's buffer afterwards, so the
// length limit is applied in one place. Format walks the format text and takes each argument in
// turn, Pad applies width and fill, and Emit cuts and terminates. The scanner stands apart: it
// walks format and input side by side and stores integers only.
constexpr size_t kWsprintfLimit = 1024;  // characters, the terminator included

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

void Pad(std::u16string& out, const std::u16string& body, int width, bool left, bool zero) {
  size_t n = body.size();
  // The width is a minimum: a longer body is never cut.
  if (width <= 0 || size_t(width) <= n) {
    out += body;
    return;
  }
  size_t fill = size_t(width) - n;
  if (left) {
    out += body;
    out.append(fill, u' ');
  } else if (zero && !body.empty() && (body[0] == u'-' || body[0] == u'+')) {
    // The sign goes before the zeros: -42 with width 6 becomes -00042, not 000-42.
    out.push_back(body[0]);
    out.append(fill, u'0');
    out.append(body, 1, std::u16string::npos);
  } else {
    out.append(fill, zero ? u'0' : u' ');
    out += body;
  }
}

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

std::u16string Format(const WCHAR* fmt, va_list ap) {
  std::u16string out;
  if (!fmt) return out;
  for (const WCHAR* p = fmt; *p; ++p) {
    if (*p != u'%') {
      out.push_back(*p);
      continue;
    }
    const WCHAR* start = p++;
    bool left = false, zero = false;
    // Takes the leading zero as a flag, so what follows is the width: "%08lX" gives zero fill and
    // width 8.
    for (; *p == u'-' || *p == u'0'; ++p) (*p == u'-' ? left : zero) = true;
    int width = 0;
    while (*p >= u'0' && *p <= u'9') width = width * 10 + (*p++ - u'0');
    int precision = -1;
    if (*p == u'.') {
      // A point with no digits means precision 0, while -1 stands for no precision given.
      precision = 0;
      for (++p; *p >= u'0' && *p <= u'9'; ++p) precision = precision * 10 + (*p - u'0');
    }
    bool wide = false;
    while (*p == u'l' || *p == u'h') wide |= (*p++ == u'l');
    char buf[64];
    switch (*p) {
      case u'd':
      case u'i':
        // The type fetched must match what the caller passed, or this and later arguments are
        // misread; an h changes nothing, since short values arrive as int.
        std::snprintf(buf, sizeof buf, "%ld", wide ? va_arg(ap, long) : long(va_arg(ap, int)));
        Pad(out, Ascii(buf), width, left, zero);
        break;
      case u'u':
        std::snprintf(buf, sizeof buf, "%lu", wide ? va_arg(ap, unsigned long) : (unsigned long)va_arg(ap, unsigned));
        Pad(out, Ascii(buf), width, left, zero);
        break;
      case u'x':
      case u'X':
        std::snprintf(buf, sizeof buf, *p == u'x' ? "%lx" : "%lX",
                      wide ? va_arg(ap, unsigned long) : (unsigned long)va_arg(ap, unsigned));
        Pad(out, Ascii(buf), width, left, zero);
        break;
      case u'f':
        // Six decimals by default, and at most 20.
        std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 6 : precision > 20 ? 20 : precision,
                      va_arg(ap, double));
        Pad(out, Ascii(buf), width, left, zero);
        break;
      case u'c':
        Pad(out, std::u16string(1, WCHAR(va_arg(ap, int))), width, left, false);
        break;
      case u's': {
        const WCHAR* s = va_arg(ap, const WCHAR*);
        std::u16string text = s ? std::u16string(s) : std::u16string(u"(null)");
        // The string is read to its terminator before the cut, so it must be terminated even with
        // a precision: "%.3s" of "abcdef" gives "abc".
        if (precision >= 0 && text.size() > size_t(precision)) text.resize(size_t(precision));
        Pad(out, text, width, left, false);
        break;
      }
      case u'%':
        out.push_back(u'%');
        break;
      default:
        // Not a conversion of ours: keep the text as written.
        out.append(start, size_t(p - start) + (*p ? 1 : 0));
        // The format ended inside a conversion; going on would let the loop step past the
        // terminator.
        if (!*p) return out;
        break;
    }
  }
  return out;
}

size_t Emit(WCHAR* out, size_t capacity, const std::u16string& text) {
  if (!out || capacity == 0) return 0;
  // One place is kept for the terminator, which is not counted in the result.
  size_t n = std::min(text.size(), capacity - 1);
  text.copy(out, n);
  out[n] = 0;
  return n;
}

}  // namespace

int wsprintfW(WCHAR* out, const WCHAR* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::u16string text = Format(format, ap);
  va_end(ap);
  // The buffer's real size is unknown here: it must hold the whole result, up to 1024 characters
  // with the terminator.
  return int(Emit(out, kWsprintfLimit, text));
}

int swprintf(WCHAR* out, size_t count, const WCHAR* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::u16string text = Format(format, ap);
  va_end(ap);
  size_t n = Emit(out, count, text);
  // A cut result gives -1 but leaves the terminated beginning: "hello" with count 4 stores "hel".
  return n == text.size() ? int(n) : -1;
}

int swscanf(const WCHAR* text, const WCHAR* format, int* value) {
  if (!text || !format) return -1;
  const WCHAR* s = text;
  int converted = 0;
  for (const WCHAR* f = format; *f; ++f) {
    if (IsBlank(*f)) {
      while (IsBlank(*s)) ++s;
      continue;
    }
    if (*f == u'%' && f[1] == u'd') {
      ++f;
      while (IsBlank(*s)) ++s;
      // Input that ends before the first conversion gives -1, to tell it from a mismatch, which
      // gives 0.
      if (!*s) return converted ? converted : -1;
      const WCHAR* q = s;
      bool negative = false;
      if (*q == u'+' || *q == u'-') negative = (*q++ == u'-');
      if (*q < u'0' || *q > u'9') return converted;
      // Saturate instead of overflowing, as strtol does.
      long long v = 0;
      for (; *q >= u'0' && *q <= u'9'; ++q)
        if (v <= LLONG_MAX / 10) v = v * 10 + (*q - u'0');
      if (negative) v = -v;
      // Clamped to the range of int: "3000000000" is stored as 2147483647.
      if (v > INT_MAX) v = INT_MAX;
      if (v < INT_MIN) v = INT_MIN;
      // There is one target, so with several "%d" the last number read remains.
      if (value) *value = int(v);
      ++converted;
      s = q;
      continue;
    }
    if (!*s) return converted ? converted : -1;
    // A mismatch keeps what was converted so far: "12;5" against "%d:%d" returns 1.
    if (*s != *f) return converted;
    ++s;
  }
  return converted;
}
