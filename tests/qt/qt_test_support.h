// Shared set-up of the Qt driver tests: the driver installed on the offscreen platform,
// a small resource table, a dialog procedure that records what it is told, and a pump
// that lets Qt and the core exchange pending events.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ce_driver.h"
#include "ce_wm.h"
#include "windows.h"

namespace qttest {

// Resource numbers of the test table.
enum : UINT {
  kControlsDialog = 200,
  kPanelDialog = 201,
  kModalDialog = 202,
  kOkCancelBar = 300,
  kMainBar = 301,
  kMainMenu = 310,
};

// Control ids of the controls dialog.
enum : int {
  kLeftText = 11,
  kCentredText = 12,
  kAutoCheck = 13,
  kManualThreeState = 14,
  kRadioA = 15,
  kRadioB = 16,
  kGroup = 17,
  kEdit = 18,
  kComboEdit = 19,
  kComboList = 20,
  kSwatch = 21,
  kDisabledButton = 22,
  kRightEdgeText = 23,
};

// Menu-bar and menu commands.
enum : UINT { kFileButton = 40001, kToolButton = 40002, kGoButton = 40003, kLockCommand = 40010,
              kExitCommand = 40011, kStartCommand = 40012 };

struct Notification {
  UINT message;
  int id;
  int code;
  std::u16string textThen;  // GetDlgItemTextW of the control when it was told
  int selectionThen;        // CB_GETCURSEL for a combo box, else -1
};

// What the recording procedure saw, and the colours it answers with.
struct Recorder {
  std::vector<Notification> seen;
  COLORREF staticText = RGB(200, 0, 0);
  COLORREF staticBrush = RGB(0, 0, 200);
  COLORREF swatchBrush = RGB(0, 160, 0);
  COLORREF dialogBrush = RGB(240, 230, 0);
  bool transparent = true;
  HBRUSH staticBrushHandle = nullptr, swatchBrushHandle = nullptr, dialogBrushHandle = nullptr;
  void Rebrush();
};
Recorder& Recorded();

INT_PTR RecordingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Pumps Qt events and the core's queue until both are idle.
void Pump();
// The widget of control `id` of `dialog`, cast to the view type.
QWidget* WidgetOfControl(HWND dialog, int id);
template <typename View>
View* ViewOf(HWND dialog, int id) {
  return dynamic_cast<View*>(WidgetOfControl(dialog, id));
}

// Creates the controls dialog as a shown top-level window.
HWND ShowControlsDialog();
// Destroys every window left by a test.
void DestroyAll();

}  // namespace qttest
