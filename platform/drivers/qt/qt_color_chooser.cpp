// ChooseColor as a QColorDialog.
#include <QColorDialog>

#include "qt_modal.h"
#include "qt_paint.h"
#include "qt_services.h"

namespace ce::qt {
namespace {

constexpr int kCustomColors = 16;

COLORREF RefFromColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace

BOOL ChooseColorDialog(CHOOSECOLORW* cc) {
  if (!cc) return FALSE;
  // Qt keeps one set of custom colours for the process: load the caller's 16 first.
  if (cc->lpCustColors)
    for (int i = 0; i < kCustomColors; ++i) QColorDialog::setCustomColor(i, ColorFromRef(cc->lpCustColors[i]));
  QColorDialog dialog(DesktopParentFor(cc->hwndOwner));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("Color"));
  dialog.setCurrentColor((cc->Flags & CC_RGBINIT) ? ColorFromRef(cc->rgbResult) : QColor(Qt::black));
  bool accepted = RunModal(dialog, cc->hwndOwner) == QDialog::Accepted;
  // Custom colours edited in the chooser go back to the caller either way, as the
  // handheld's chooser keeps them in the caller's array.
  if (cc->lpCustColors)
    for (int i = 0; i < kCustomColors; ++i) cc->lpCustColors[i] = RefFromColor(QColorDialog::customColor(i));
  if (!accepted) return FALSE;
  cc->rgbResult = RefFromColor(dialog.selectedColor());
  return TRUE;
}

}  // namespace ce::qt
