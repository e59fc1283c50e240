// FontDialogProc with FillFontRow and ReadFontRow: one row of controls per display text
// kind, in the order of the program's font fields. Unusable entries keep the stored value.
#include "font_dialog.h"

#include <iterator>

#include "cestring.h"
#include "color_choice.h"
#include "control_help.h"
#include "dialog_controls.h"
#include "menu_bar.h"
#include "settings.h"

namespace {

// The program's rows, one per font field in their order, and its ClearType box.
std::span<const FontRow> Rows() { return Program().fontRows; }
int RowCount() { return static_cast<int>(Rows().size()); }

constexpr int kSizeDigits = 3;
constexpr int kSizeTextMax = 32;
constexpr int kSmallestPoints = 4;
constexpr int kLargestPoints = 199;
constexpr int kPointsPerInch = 72;
// What a device context without a resolution is taken for, rather than divide by zero.
constexpr int kFallbackDpi = 96;

// Live from one opening to the next: the buttons paint with the brushes until then.
COLORREF WorkingColor[kMaxFontFields] = {};
HBRUSH WorkingBrush[kMaxFontFields] = {};

// The colour field of row `row`, in the order of the font fields (the clock's date first).
COLORREF* RowColor(AppSettings& s, int row) {
  if (COLORREF* date = ColorDateField(s)) {
    if (row == 0) return date;
    --row;
  }
  COLORREF* colors[] = {&s.ColorTime, &s.ColorSec, &s.ColorOther};
  return row >= 0 && row < 3 ? colors[row] : nullptr;
}

class DialogDc {
 public:
  explicit DialogDc(HWND dialog) : dialog_(dialog), dc_(GetDC(dialog)) {}
  ~DialogDc() { ReleaseDC(dialog_, dc_); }
  DialogDc(const DialogDc&) = delete;
  DialogDc& operator=(const DialogDc&) = delete;
  HDC get() const { return dc_; }
  int dpi() const {
    int dpi = GetDeviceCaps(dc_, LOGPIXELSY);
    return dpi > 0 ? dpi : kFallbackDpi;
  }

 private:
  HWND dialog_;
  HDC dc_;
};

// Selects the item equal to `text` (not case-sensitive), else the first one.
void SelectItem(HWND dialog, int id, const WCHAR* text) {
  LRESULT index = SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, index == CB_ERR ? 0 : index, 0);
}

void FillWeightList(HWND dialog, int id, LONG weight) {
  WCHAR text[16];
  for (int w = 100; w <= 900; w += 100) {
    wsprintfW(text, u"%3d", w);
    SendDlgItemMessageW(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(text));
  }
  wsprintfW(text, u"%02d", weight);
  SelectItem(dialog, id, text);
}

// Vertical-writing families (their names begin with '@') are no choice for the panel.
int AddFaceName(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM list) {
  if (lf->lfFaceName[0] != u'@')
    SendMessageW(reinterpret_cast<HWND>(list), CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(lf->lfFaceName));
  return 1;
}

void FillFaceList(HWND dialog, HDC dc, int id, const WCHAR* face) {
  EnumFontFamiliesW(dc, nullptr, AddFaceName, reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  SelectItem(dialog, id, face);
}

void FillFontDialog(HWND dialog) {
  for (int r = 0; r < RowCount(); ++r) {
    WorkingColor[r] = *RowColor(gAppSettings, r);
    if (WorkingBrush[r]) DeleteObject(WorkingBrush[r]);
    WorkingBrush[r] = CreateSolidBrush(WorkingColor[r]);
  }
  for (const FontRow& row : Rows()) SetDlgItemTextW(dialog, row.colorButton, u"");
  for (int r = 0; r < RowCount(); ++r) {
    LOGFONTW empty{};
    const LOGFONTW* font = FontField(gAppSettings, r);
    FillFontRow(dialog, Rows()[r], font ? *font : empty);
  }
  SetButtonChecked(dialog, Program().clearTypeBox, gAppSettings.ClearTypeEnable != 0);
}

void ReadFontDialog(HWND dialog) {
  bool clearType = IsButtonChecked(dialog, Program().clearTypeBox);
  gAppSettings.ClearTypeEnable = clearType ? 1 : 0;
  for (int r = 0; r < RowCount(); ++r) {
    if (LOGFONTW* font = FontField(gAppSettings, r)) {
      ReadFontRow(dialog, Rows()[r], font);
      font->lfQuality = clearType ? CLEARTYPE_QUALITY : DEFAULT_QUALITY;
    }
    *RowColor(gAppSettings, r) = WorkingColor[r];
  }
}

// The row whose colour button is `id`, or -1.
int RowOfColorButton(int id) {
  for (int r = 0; r < RowCount(); ++r)
    if (Rows()[r].colorButton == id) return r;
  return -1;
}

}  // namespace

int HeightToPoints(LONG height, int dpi) {
  if (dpi <= 0) dpi = kFallbackDpi;
  // A positive (cell) height is sized by its magnitude too, so that it shows as a size
  // and not as a negative number.
  LONG negative = height < 0 ? height : -height;
  LONG scaled = negative * kPointsPerInch;
  LONG q = scaled / dpi;
  LONG r = scaled % dpi;
  return static_cast<int>(r != 0 ? 1 - q : -q);
}

LONG PointsToHeight(int points, int dpi) {
  if (dpi <= 0) dpi = kFallbackDpi;
  return static_cast<LONG>(dpi) * points / -kPointsPerInch;
}

void FillFontRow(HWND dialog, const FontRow& row, LOGFONTW font) {
  DialogDc dc(dialog);
  SendDlgItemMessageW(dialog, row.sizeEdit, EM_LIMITTEXT, kSizeDigits, 0);
  WCHAR text[16];
  wsprintfW(text, u"%d", HeightToPoints(font.lfHeight, dc.dpi()));
  SetDlgItemTextW(dialog, row.sizeEdit, text);
  FillWeightList(dialog, row.weightList, font.lfWeight);
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  FillFaceList(dialog, dc.get(), row.faceList, font.lfFaceName);
  SetButtonChecked(dialog, row.italicBox, font.lfItalic != 0);
  SetButtonChecked(dialog, row.underlineBox, font.lfUnderline != 0);
}

void ReadFontRow(HWND dialog, const FontRow& row, LOGFONTW* font) {
  DialogDc dc(dialog);
  WCHAR text[kSizeTextMax + 1] = {};
  GetDlgItemTextW(dialog, row.sizeEdit, text, kSizeTextMax + 1);
  int points = 0;
  if (swscanf(text, u"%d", &points) == 1 && points >= kSmallestPoints &&
      points <= kLargestPoints)
    font->lfHeight = PointsToHeight(points, dc.dpi());

  text[0] = 0;
  GetDlgItemTextW(dialog, row.weightList, text, kSizeTextMax + 1);
  int weight = 0;
  if (swscanf(text, u"%d", &weight) == 1) font->lfWeight = weight;

  // An empty list (no font families at all) keeps the face rather than store no name.
  WCHAR face[LF_FACESIZE] = {};
  GetDlgItemTextW(dialog, row.faceList, face, LF_FACESIZE);
  if (face[0]) wcscpy(font->lfFaceName, face);

  font->lfItalic = IsButtonChecked(dialog, row.italicBox) ? 1 : 0;
  font->lfUnderline = IsButtonChecked(dialog, row.underlineBox) ? 1 : 0;
}

INT_PTR CALLBACK FontDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      BeginDialogWithBar(dialog);
      FillFontDialog(dialog);
      ExplainWindow(dialog, HelpWindow::font);
      return TRUE;  // the system sets the focus

    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // The bar's buttons, the Done button and Enter come with any notification code.
      if (id == IDOK) {
        ReadFontDialog(dialog);
        SaveOptions(gAppSettings);
        EndDialogWithBar(dialog, IDOK);
        return 0;
      }
      if (id == IDCANCEL) {
        EndDialogWithBar(dialog, IDCANCEL);
        return 0;
      }
      if (int r = RowOfColorButton(id); HIWORD(wParam) == BN_CLICKED && r >= 0) {
        // No repaint asked for: the button takes the new brush when it next paints.
        ChooseDisplayColor(dialog, &WorkingColor[r], &WorkingBrush[r]);
        return 0;
      }
      break;
    }

    case WM_CTLCOLORBTN: {
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      int r = RowOfColorButton(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      if (r >= 0 && WorkingBrush[r]) return reinterpret_cast<INT_PTR>(WorkingBrush[r]);
      break;
    }
  }
  return DefWindowProcW(dialog, msg, wParam, lParam);
}
