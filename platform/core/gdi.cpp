// GDI objects: brushes, fonts and device contexts. A deleted object stays known as
// deleted, so that a later use is counted and answered quietly instead of crashing.
#include <cstring>
#include <map>
#include <set>

#include "wm_internal.h"

namespace ce {
namespace {

// Keeps brushes, fonts and device contexts as plain records in one table keyed by handle value;
// nothing is drawn, and the calls on a context only store its state. Add issues a handle, Lookup
// and LookupKind resolve it, and deletion moves the value from the live map to the deleted set,
// where later uses are counted. Stock objects are made on first request and survive DeleteObject.
// The table has no lock, so calls must not overlap between threads.
enum class GdiKind { Brush, Font, Dc };

// One record serves all kinds, and kind decides which fields mean anything. A null selected handle
// means that nothing has been selected yet.
struct GdiObject {
  GdiKind kind = GdiKind::Brush;
  bool stock = false;
  bool hollow = false;
  COLORREF color = 0;
  LOGFONTW font{};
  DcState dc;
  HGDIOBJ selectedBrush = nullptr;
  HGDIOBJ selectedFont = nullptr;
};

// Lookup hands out pointers into live. A std::map keeps them valid while other objects are added,
// but not once their own entry is erased.
struct GdiTable {
  std::map<uintptr_t, GdiObject> live;
  std::set<uintptr_t> deleted;
  std::map<int, HGDIOBJ> stock;
  int useAfterDelete = 0;
};

GdiTable& Gdi() {
  static GdiTable table;
  return table;
}

// The object behind a handle, or null; a deleted one is counted.
GdiObject* Lookup(const void* handle) {
  if (!handle) return nullptr;
  uintptr_t v = HandleValue(handle);
  auto it = Gdi().live.find(v);
  if (it != Gdi().live.end()) return &it->second;
  // Only a handle known to be deleted is counted; null and values never issued just give null.
  if (Gdi().deleted.count(v)) ++Gdi().useAfterDelete;
  return nullptr;
}

HGDIOBJ Add(const GdiObject& o) {
  uintptr_t v = NewHandleValue();
  Gdi().live[v] = o;
  return reinterpret_cast<HGDIOBJ>(v);
}

// A live handle of the wrong kind is treated like an unknown one, which lets callers use a single
// null check.
GdiObject* LookupKind(const void* handle, GdiKind kind) {
  GdiObject* o = Lookup(handle);
  return o && o->kind == kind ? o : nullptr;
}

}  // namespace

HDC CreateRecordingDc() {
  GdiObject o;
  o.kind = GdiKind::Dc;
  return reinterpret_cast<HDC>(Add(o));
}

const DcState* DcStateOf(HDC dc) {
  GdiObject* o = LookupKind(dc, GdiKind::Dc);
  return o ? &o->dc : nullptr;
}

void FreeDc(HDC dc) {
  if (!LookupKind(dc, GdiKind::Dc)) return;
  Gdi().live.erase(HandleValue(dc));
  Gdi().deleted.insert(HandleValue(dc));
}

FontInfo GetFontInfo(HFONT font) {
  FontInfo info;
  if (GdiObject* o = LookupKind(font, GdiKind::Font)) {
    info.logFont = o->font;
    info.valid = true;
  }
  return info;
}

// A hollow brush has no color to give: the answer is false and *color keeps its old value.
bool GetBrushColor(HBRUSH brush, COLORREF* color) {
  GdiObject* o = LookupKind(brush, GdiKind::Brush);
  if (!o || o->hollow) return false;
  if (color) *color = o->color;
  return true;
}

// Unreleased device contexts count too; stock objects do not, since programs need not free them.
int LiveGdiObjectCount() {
  int n = 0;
  for (const auto& [v, o] : Gdi().live)
    if (!o.stock) ++n;
  return n;
}

int GdiUseAfterDeleteCount() { return Gdi().useAfterDelete; }

// Forgets the deleted handles as well, so an old handle used afterwards is merely unknown and no
// longer counted.
void ResetGdi() { Gdi() = GdiTable{}; }

}  // namespace ce

using namespace ce;

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject o;
  o.kind = GdiKind::Brush;
  // Keeps the three color bytes and drops the top one: 0x02FF8040 is stored as 0x00FF8040.
  o.color = color & 0x00FFFFFF;
  return reinterpret_cast<HBRUSH>(Add(o));
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  GdiObject o;
  o.kind = GdiKind::Font;
  o.font = *lf;
  // Forces a terminator, so a face name that fills the whole array loses its last character.
  o.font.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(Add(o));
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Lookup(object);
  if (!o || o->kind == GdiKind::Dc) return FALSE;
  // Deleting a stock object reports success but leaves it alive, because the cached handle is
  // shared by all who ask for it.
  if (o->stock) return TRUE;
  // The value is taken from the handle, as o dangles once the entry is erased.
  uintptr_t v = HandleValue(object);
  Gdi().live.erase(v);
  Gdi().deleted.insert(v);
  return TRUE;
}

HGDIOBJ GetStockObject(int index) {
  auto it = Gdi().stock.find(index);
  if (it != Gdi().stock.end()) return it->second;
  GdiObject o;
  o.stock = true;
  switch (index) {
    case WHITE_BRUSH: o.color = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: o.color = RGB(192, 192, 192); break;
    case GRAY_BRUSH: o.color = RGB(128, 128, 128); break;
    case BLACK_BRUSH: o.color = RGB(0, 0, 0); break;
    case NULL_BRUSH: o.hollow = true; break;
    case SYSTEM_FONT:
      o.kind = GdiKind::Font;
      o.font.lfHeight = -11;
      o.font.lfWeight = FW_NORMAL;
      std::memcpy(o.font.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
      break;
    // Returns before Add, so an unknown index leaves neither an object nor a cache entry.
    default: return nullptr;
  }
  HGDIOBJ h = Add(o);
  Gdi().stock[index] = h;
  return h;
}

// Fonts and brushes have separate slots, so selecting one leaves the other in place. The first
// selection returns the stock font or white brush, which gives the caller a real handle to restore
// later.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  GdiObject* d = LookupKind(dc, GdiKind::Dc);
  GdiObject* o = Lookup(object);
  if (!d || !o) return nullptr;
  HGDIOBJ& slot = o->kind == GdiKind::Font ? d->selectedFont : d->selectedBrush;
  HGDIOBJ previous = slot;
  slot = object;
  return previous ? previous : GetStockObject(o->kind == GdiKind::Font ? SYSTEM_FONT : WHITE_BRUSH);
}

int GetObjectW(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = Lookup(object);
  if (!o || o->kind != GdiKind::Font) return 0;
  // A null buffer asks for the size needed. Otherwise a short buffer gets a cut copy: size 20
  // copies the first 20 bytes and returns 20.
  if (!out) return int(sizeof(LOGFONTW));
  int n = std::min<int>(size, int(sizeof(LOGFONTW)));
  if (n <= 0) return 0;
  std::memcpy(out, &o->font, size_t(n));
  return n;
}

// Every call makes a new context, which stays in the table until ReleaseDC.
HDC GetDC(HWND) { return CreateRecordingDc(); }

int ReleaseDC(HWND, HDC dc) {
  // FreeDc reports nothing, so the check here is what makes a second release return 0.
  if (!LookupKind(dc, GdiKind::Dc)) return 0;
  FreeDc(dc);
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  // A null context is accepted and asks about the screen itself; a dead or wrong handle gives 0.
  if (dc && !LookupKind(dc, GdiKind::Dc)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return Services().logical_dpi();
    case HORZRES: return 240;
    case VERTRES: return 320;
    case BITSPIXEL: return 16;
    default: return 0;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  GdiObject* d = LookupKind(dc, GdiKind::Dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->dc.textColor;
  d->dc.textColor = color;
  // Tells a color the program chose from the initial one, even when both have the same value.
  d->dc.textColorSet = true;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  GdiObject* d = LookupKind(dc, GdiKind::Dc);
  return d ? d->dc.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  GdiObject* d = LookupKind(dc, GdiKind::Dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->dc.bkColor;
  d->dc.bkColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  GdiObject* d = LookupKind(dc, GdiKind::Dc);
  // An unknown mode is refused with 0 and the current mode stays.
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = d->dc.bkMode;
  d->dc.bkMode = mode;
  return previous;
}

int GetBkMode(HDC dc) {
  GdiObject* d = LookupKind(dc, GdiKind::Dc);
  return d ? d->dc.bkMode : 0;
}
