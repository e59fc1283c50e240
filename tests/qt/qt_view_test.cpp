// The widgets show what the core holds: placement in dialog units, texts, states, fonts
// and the colours the owner answers.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <utility>
#include <vector>

#include <memory>

#include "aygshell.h"

#include "qt_button_views.h"
#include "qt_edit_views.h"
#include "qt_fonts.h"
#include "qt_geometry.h"
#include "qt_mirror.h"
#include "qt_paint.h"
#include "qt_static_views.h"
#include "qt_test_support.h"

using namespace qttest;
using ce::qt::CheckView;
using ce::qt::ComboView;
using ce::qt::EditView;
using ce::qt::StaticTextView;

namespace {

// Leaves each message to the default handling, so what the tests see comes from the core and the
// driver and not from a program's own procedure.
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcW(hwnd, msg, wParam, lParam); }

// The class is registered once per process, because it outlives the windows that DestroyAll
// removes and a second registration under the same name would fail. Position and size are left to
// the core, which the panel test relies on when it expects 240 x 268 times the scale.
HWND MakeFrame() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = u"QtTestFrame";
    RegisterClassW(&wc);
    registered = true;
  }
  return CreateWindowExW(0, u"QtTestFrame", u"Ticora", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The scale is set through a free function and so outlasts a test's windows; without the reset it
// would leak into the next test. The windows go first, so none of them is around when the scale
// changes.
class QtView : public testing::Test {
 protected:
  void TearDown() override {
    DestroyAll();
    ce::qt::SetScaleForTesting(0);
  }
};

// grab() renders the widget afresh, so the pixel shows what a paint would give now, not what
// earlier paint events left on the screen.
QColor PixelAt(QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); }

// The match is exact. Antialiased edges are blends and do not count, so text is found only if some
// pixel is fully covered by its colour.
bool HasPixelOf(const QImage& image, const QColor& wanted) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == wanted) return true;
  return false;
}

}  // namespace

// Covers whole scales and a fractional one, where rounding could leave a gap between the panel and
// the frame's edges.
TEST_F(QtView, PanelFillsTheFrameAboveTheMenuBarAtEveryScale) {
  for (double scale : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(scale);
    ce::qt::SetScaleForTesting(scale);
    HWND frame = MakeFrame();
    HWND panel = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kPanelDialog), frame,
                                    RecordingDialogProc, 0);
    ShowWindow(frame, SW_SHOW);
    Pump();
    // At 1.5 this gives 360 and 363, in a window 402 high, which leaves 39 pixels below the panel
    // for the menu bar. The test creates no bar itself, so the strip is expected to be kept free
    // anyway.
    const int width = int(std::lround(240 * scale)), above = int(std::lround(242 * scale));
    QWidget* window = ce::qt::DesktopWindowOf(frame);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ticora"));
    EXPECT_EQ(window->size(), QSize(width, int(std::lround(268 * scale))));
    EXPECT_EQ(ce::qt::WidgetOf(panel)->geometry(), QRect(0, 0, width, above));
    // 141 x 156 units are the whole space: a control at the far corner ends on its edges.
    QRect edge = WidgetOfControl(panel, kRightEdgeText)->geometry();
    // Position plus size is used because QRect::right() and bottom() lie one pixel short of the
    // true edge.
    EXPECT_EQ(edge.x() + edge.width(), width);
    EXPECT_EQ(edge.y() + edge.height(), above);
    EXPECT_EQ(WidgetOfControl(panel, kLeftText)->width(), width);
    // Destroyed inside the loop so that the next scale starts without windows laid out for the
    // previous one.
    DestroyAll();
  }
}

TEST_F(QtView, PanelMenuBarShowsAlongTheBottomOfItsFrame) {
  HWND frame = MakeFrame();
  HWND panel = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kPanelDialog), frame,
                                  RecordingDialogProc, 0);
  SHMENUBARINFO info{};
  info.cbSize = 36;
  info.hwndParent = panel;
  info.nToolBarId = kMainBar;
  info.hInstRes = GetModuleHandleW(nullptr);
  // The call fills in info.hwndMB, which is needed below to destroy the bar.
  ASSERT_TRUE(SHCreateMenuBar(&info));
  ShowWindow(frame, SW_SHOW);
  Pump();
  QWidget* window = ce::qt::DesktopWindowOf(frame);
  QStringList labels;
  // Visibility counts only once the frame itself is shown and the events are pumped. Hidden
  // buttons are skipped here and below, so a bar may be taken away either by hiding its buttons or
  // by deleting them.
  for (QToolButton* b : window->findChildren<QToolButton*>())
    if (b->isVisible()) labels << b->text();
  EXPECT_EQ(labels, (QStringList{QStringLiteral("File"), QStringLiteral("Tool"), QStringLiteral("Go...")}));
  DestroyWindow(info.hwndMB);
  Pump();
  labels.clear();
  for (QToolButton* b : window->findChildren<QToolButton*>())
    if (b->isVisible()) labels << b->text();
  EXPECT_TRUE(labels.isEmpty());
}

TEST_F(QtView, WidgetsShowTheCoreStateAndFollowItsChanges) {
  HWND dialog = ShowControlsDialog();
  EXPECT_EQ(ce::qt::DesktopWindowOf(dialog)->windowTitle(), QStringLiteral("Controls"));
  EXPECT_EQ(ViewOf<StaticTextView>(dialog, kLeftText)->text(), QStringLiteral("Left one\nsecond"));
  EXPECT_EQ(ViewOf<EditView>(dialog, kEdit)->text(), QStringLiteral("start"));
  // Fetched once and used again after the changes, so the box has to be updated in place: a widget
  // replaced along the way would leave this pointer dangling.
  auto* combo = ViewOf<ComboView>(dialog, kComboEdit);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("01"));
  EXPECT_EQ(ViewOf<ComboView>(dialog, kComboList)->currentText(), QStringLiteral("None"));
  EXPECT_FALSE(WidgetOfControl(dialog, kDisabledButton)->isEnabled());
  EXPECT_TRUE(WidgetOfControl(dialog, kSwatch)->isEnabled());

  // These changes go to the core alone, with no call on a widget. The widgets are compared after
  // Pump, which lets the driver carry the new state over.
  SetDlgItemTextW(dialog, kCentredText, u"two\nlines");
  CheckDlgButton(dialog, kAutoCheck, BST_CHECKED);
  CheckDlgButton(dialog, kManualThreeState, BST_INDETERMINATE);
  EnableWindow(GetDlgItem(dialog, kDisabledButton), TRUE);
  EnableWindow(GetDlgItem(dialog, kSwatch), FALSE);
  SendDlgItemMessageW(dialog, kComboEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"03"));
  // The box started with three items, 0 to 2, so index 3 is the "03" just added.
  SendDlgItemMessageW(dialog, kComboEdit, CB_SETCURSEL, 3, 0);
  SetDlgItemTextW(dialog, kEdit, u"changed");
  Pump();
  EXPECT_EQ(ViewOf<StaticTextView>(dialog, kCentredText)->text(), QStringLiteral("two\nlines"));
  EXPECT_EQ(ViewOf<CheckView>(dialog, kAutoCheck)->check(), BST_CHECKED);
  EXPECT_EQ(ViewOf<CheckView>(dialog, kManualThreeState)->check(), BST_INDETERMINATE);
  EXPECT_TRUE(WidgetOfControl(dialog, kDisabledButton)->isEnabled());
  EXPECT_FALSE(WidgetOfControl(dialog, kSwatch)->isEnabled());
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("03"));
  EXPECT_EQ(ViewOf<EditView>(dialog, kEdit)->text(), QStringLiteral("changed"));
}

namespace {

// Records which widgets Qt paints, and the area of each paint in its window.
class PaintRecorder : public QObject {
 public:
  // Installed on the application, the filter sees the events of all its widgets. Create it after
  // the dialog, or the first painting of the dialog is recorded as well.
  PaintRecorder() { qApp->installEventFilter(this); }
  ~PaintRecorder() override { qApp->removeEventFilter(this); }
  // The widgets are not owned, so the pointers hold only while the dialog lives. The regions are
  // in window coordinates, which lets paints of different widgets be united and compared.
  std::vector<std::pair<QWidget*, QRegion>> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget)
      painted.emplace_back(widget, static_cast<QPaintEvent*>(event)->region().translated(
                                       widget->mapTo(widget->window(), QPoint(0, 0))));
    // False passes the event on; otherwise nothing would be painted while the recorder watches.
    return false;
  }
};

}  // namespace

TEST_F(QtView, TextsSetTogetherRepaintOnlyTheirOwnPixels) {
  // The two texts lie at opposite corners of the dialog, every other control between them.
  HWND dialog = ShowControlsDialog();
  QWidget* first = WidgetOfControl(dialog, kLeftText);
  QWidget* last = WidgetOfControl(dialog, kRightEdgeText);
  PaintRecorder recorder;
  // Both texts change before a single Pump, so their updates fall into one round of painting.
  // Joined into one bounding rectangle they would cover nearly the whole dialog, which is what
  // this test rules out.
  SetDlgItemTextW(dialog, kLeftText, u"Left two");
  SetDlgItemTextW(dialog, kRightEdgeText, u"rim");
  Pump();
  QRegion painted;
  for (const auto& [widget, area] : recorder.painted) {
    painted += area;
    // The parent and the window may paint too, as they lie beneath the texts, but the last check
    // still confines them to the two text rectangles.
    const bool own = widget == first || widget == last || widget == first->parentWidget() || widget == widget->window();
    EXPECT_TRUE(own) << "repainted " << widget->metaObject()->className() << " at "
                     << widget->geometry().x() << "," << widget->geometry().y();
  }
  const QRect firstArea(first->mapTo(first->window(), QPoint(0, 0)), first->size());
  const QRect lastArea(last->mapTo(last->window(), QPoint(0, 0)), last->size());
  EXPECT_TRUE(painted.intersects(firstArea));
  EXPECT_TRUE(painted.intersects(lastArea));
  EXPECT_TRUE((painted - firstArea - lastArea).isEmpty()) << "painted beyond the two texts";
}

TEST_F(QtView, AChangedTextLeavesNoPixelOfTheOldOne) {
  // Only the glyphs that differ are repainted: what reaches the screen must be what a
  // whole repaint shows, whatever moves (a digit, a wider centred text, a ligature, a line).
  struct Case {
    int id;
    const char16_t* before;
    const char16_t* after;
  } cases[] = {
      {kLeftText, u"35", u"36"},
      {kLeftText, u"39", u"40"},
      {kLeftText, u"fl", u"ff"},
      {kLeftText, u"Left one\nsecond", u"Left one"},
      {kLeftText, u"AV", u"AW"},
      {kCentredText, u"Centred", u"Centre"},
      {kCentredText, u"1", u"11"},
  };
  HWND dialog = ShowControlsDialog();
  QWidget* window = WidgetOfControl(dialog, kLeftText)->window();
  // Reads back what the window has put on the screen. grab() would not do here: it renders the
  // whole widget anew and would hide pixels left over from the old text.
  const auto onScreen = [window] { return window->screen()->grabWindow(window->winId()).toImage(); };
  for (const Case& c : cases) {
    // The old text has to be painted before the new one is set; without the Pump between them only
    // the final text would be drawn and nothing could be left over.
    SetDlgItemTextW(dialog, c.id, c.before);
    Pump();
    SetDlgItemTextW(dialog, c.id, c.after);
    Pump();
    const QImage changed = onScreen();
    // Forces the whole window to be painted with the text unchanged, which gives the reference
    // image. A difference means the partial repaint missed something.
    window->update();
    Pump();
    EXPECT_TRUE(changed == onScreen()) << QString::fromStdU16String(c.before).toStdString() << " -> "
                                       << QString::fromStdU16String(c.after).toStdString();
  }
}

TEST_F(QtView, AListFilledItemByItemIsShownOnceForTheWholeBatch) {
  HWND dialog = ShowControlsDialog();
  auto* combo = ViewOf<ComboView>(dialog, kComboEdit);
  ASSERT_NE(combo, nullptr);
  int inserts = 0;
  // Counts signals and not rows: a hundred rows inserted together count as 1, a hundred separate
  // insertions as 100.
  QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
  SendDlgItemMessageW(dialog, kComboEdit, CB_RESETCONTENT, 0, 0);
  for (int hour = 0; hour < 100; ++hour) {
    // Two digits each, so an item's text matches its index: 7 gives "07" and 42 gives "42", the
    // text expected after selecting index 42.
    std::u16string text = std::u16string(1, char16_t(u'0' + hour / 10)) + char16_t(u'0' + hour % 10);
    SendDlgItemMessageW(dialog, kComboEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendDlgItemMessageW(dialog, kComboEdit, CB_SETCURSEL, 42, 0);
  // The first Pump since the list was emptied: the reset, the hundred additions and the selection
  // reach the widget together.
  Pump();
  EXPECT_EQ(inserts, 1);
  ASSERT_EQ(combo->count(), 100);
  EXPECT_EQ(combo->itemText(99), QStringLiteral("99"));
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("42"));
}

TEST_F(QtView, EarlierControlsLieOverLaterOnesAndGroupBoxesBehindAll) {
  ce::qt::SetScaleForTesting(2);
  HWND dialog = ShowControlsDialog();
  // A button made after the edit field, over its left part (handheld pixels).
  HWND late = CreateWindowExW(0, u"BUTTON", u"late", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 118, 20, 10, dialog,
                              reinterpret_cast<HMENU>(40), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(late, nullptr);
  Pump();
  QWidget* edit = WidgetOfControl(dialog, kEdit);
  QWidget* button = WidgetOfControl(dialog, 40);
  QWidget* area = edit->parentWidget();
  // Without an overlap the hit test below would say nothing about which control lies on top.
  ASSERT_TRUE(button->geometry().intersects(edit->geometry()));
  // childAt returns the deepest widget at the point, which may be a child of the edit field
  // instead of the field itself.
  QWidget* hit = area->childAt(button->geometry().center());
  EXPECT_TRUE(hit == edit || edit->isAncestorOf(hit));
  const QObjectList& stack = area->children();  // bottom first
  EXPECT_LT(stack.indexOf(WidgetOfControl(dialog, kGroup)), stack.indexOf(WidgetOfControl(dialog, kRadioB)));
  // This is the exception to the rule: the button was made after the group box, so by creation
  // order alone it would lie beneath it. Group boxes go to the bottom whatever their age.
  EXPECT_LT(stack.indexOf(WidgetOfControl(dialog, kGroup)), stack.indexOf(button));
}

TEST_F(QtView, ListsDropDownBelowThemselvesWithinTheirTemplateHeight) {
  ce::qt::SetScaleForTesting(2);
  HWND dialog = ShowControlsDialog();
  for (int id : {kComboEdit, kComboList}) {
    SCOPED_TRACE(id);
    auto* combo = ViewOf<ComboView>(dialog, id);
    ASSERT_NE(combo, nullptr);
    // Thirty more items than the list had, so that its height is set by the template's limit and
    // not by the number of items.
    for (int i = 0; i < 30; ++i)
      SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item"));
    Pump();
    combo->showPopup();
    Pump();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // Both templates are 60 units high: 12 for the edit, 48 for the drop-down.
    const int dropDown = ce::qt::DialogUnitsToPixels(RECT{0, 0, 0, 60}).height() - combo->height();
    // One pixel of overlap with the box is allowed here, and 8 pixels for the popup's own frame in
    // the next check.
    EXPECT_GE(popup->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
    EXPECT_LE(popup->height(), dropDown + 8);
    // Guards the other side: a list kept within its height still has to show a useful number of
    // rows.
    EXPECT_GE(combo->DropDownRows(), 3);
    combo->hidePopup();
    Pump();
  }
}

// A box's drop-down is made when first opened (a panel's boxes are mostly never opened),
// and shows its items in the box's font whether the font came before or after.
TEST_F(QtView, ADropDownIsMadeWhenFirstOpenedAndShowsTheBoxsFont) {
  HWND dialog = ShowControlsDialog();
  auto* combo = ViewOf<ComboView>(dialog, kComboList);
  ASSERT_NE(combo, nullptr);
  // Sends the font through the core and returns its handle, because WM_SETFONT does not pass
  // ownership. The caller deletes the font once the control no longer uses it.
  auto setFont = [&](LONG height, LONG weight) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    const std::u16string face = u"DejaVu Serif";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SendDlgItemMessageW(dialog, kComboList, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    Pump();
    return font;
  };
  SendDlgItemMessageW(dialog, kComboList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item"));
  HFONT before = setFont(-20, FW_BOLD);
  // findChild is used because combo->view() would itself create the list, and the check could then
  // never pass.
  EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);
  combo->showPopup();
  Pump();
  ASSERT_TRUE(combo->DroppedDown());
  // The font was set before the list existed, so it has to be picked up when the list is made. The
  // second font further down comes after that and has to be passed on to the existing list.
  EXPECT_EQ(combo->view()->font(), combo->font());
  EXPECT_EQ(combo->view()->font().pixelSize(), combo->font().pixelSize());
  combo->hidePopup();
  Pump();
  HFONT after = setFont(-9, FW_NORMAL);
  EXPECT_EQ(combo->view()->font().pixelSize(), combo->font().pixelSize());
  EXPECT_EQ(combo->view()->font().weight(), QFont::Normal);
  // Takes the font away from the control before both handles are deleted.
  SendDlgItemMessageW(dialog, kComboList, WM_SETFONT, 0, TRUE);
  DeleteObject(before);
  DeleteObject(after);
}

// The core holds a list's items: the drop-down offers no editor of its own for them
// (F2 or a double click on an item), which would change the shown text and nothing else.
TEST_F(QtView, ADropDownsItemsCannotBeEditedInTheList) {
  HWND dialog = ShowControlsDialog();
  for (int id : {kComboEdit, kComboList}) {
    SCOPED_TRACE(id);
    auto* combo = ViewOf<ComboView>(dialog, id);
    ASSERT_NE(combo, nullptr);
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"second"));
    Pump();
    combo->showPopup();
    Pump();
    QAbstractItemView* list = combo->view();
    const int last = combo->count() - 1;
    const QModelIndex item = list->model()->index(last, 0, list->rootIndex());
    list->setCurrentIndex(item);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // Sent straight to the list, so the result does not depend on which widget has the focus.
    QApplication::sendEvent(list, &f2);
    Pump();
    // An item editor would be a child of the list's viewport. The edit field of the box itself
    // lies elsewhere, so the editable box gives no false hit.
    QLineEdit* editor = list->viewport()->findChild<QLineEdit*>();
    EXPECT_FALSE(editor && editor->isVisible());
    // Also checks the item's flags, as other edit triggers, such as a double click, depend on them
    // too.
    EXPECT_FALSE(list->model()->flags(item) & Qt::ItemIsEditable);
    combo->hidePopup();
    Pump();
    EXPECT_EQ(combo->itemText(last), QStringLiteral("second"));
  }
}

TEST_F(QtView, TheThirdStateShowsALighterCheckMark) {
  ce::qt::SetScaleForTesting(2);
  HWND dialog = ShowControlsDialog();
  QWidget* box = WidgetOfControl(dialog, kManualThreeState);
  // Sets the state through the core and renders the box in grey, so that the three images differ
  // only by their marks.
  auto shown = [&](int state) {
    CheckDlgButton(dialog, kManualThreeState, state);
    Pump();
    return box->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  };
  const QImage off = shown(BST_UNCHECKED), on = shown(BST_CHECKED), third = shown(BST_INDETERMINATE);
  // Mean grey of the pixels a state adds to the empty box: its mark.
  auto mark = [&](const QImage& image) {
    // Differences of 24 grey levels or less are ignored as noise. With no pixel changed the mean
    // is given as 255, which avoids dividing by zero but would also pass as light grey; the pixel
    // counts checked below catch a missing mark.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAbs(qGray(image.pixel(x, y)) - qGray(off.pixel(x, y))) > 24) sum += qGray(image.pixel(x, y)), ++n;
    return std::pair{n, n ? sum / n : 255.0};
  };
  auto [onPixels, onGrey] = mark(on);
  auto [thirdPixels, thirdGrey] = mark(third);
  EXPECT_GT(onPixels, 10);
  EXPECT_GT(thirdPixels, onPixels / 2) << "the same mark";
  // With 100 pixels in the full mark the third state may have 51 to 199: the same shape in a
  // lighter grey, and not a filled square or a dash of a few pixels.
  EXPECT_LT(thirdPixels, onPixels * 2) << "the same mark";
  EXPECT_GT(thirdGrey, onGrey + 40) << "greyed";
}

TEST_F(QtView, FocusIsADottedFrameInTheTextColourOverTheAnsweredBackground) {
  ce::qt::SetScaleForTesting(2);
  Recorded().staticText = RGB(200, 0, 0);
  Recorded().staticBrush = RGB(0, 0, 200);
  // The new colours take effect through Rebrush, and they have to be in place before the dialog is
  // painted.
  Recorded().Rebrush();
  HWND dialog = ShowControlsDialog();
  QWidget* box = WidgetOfControl(dialog, kManualThreeState);
  // Right of the indicator only the answered colours and their blends may show: no tint.
  const int textLeft = ce::qt::ScaledPixels(13 + 4);
  // Returns the pixels in the exact text colour and stores those with a tint in `tinted`. Text
  // (200, 0, 0) and background (0, 0, 200) both have no green, nor has any blend of them, so green
  // above 40 has to come from a highlight the style added.
  auto count = [&](int* tinted) {
    const QImage text = box->grab(QRect(textLeft, 0, box->width() - textLeft, box->height())).toImage();
    int pen = 0;
    *tinted = 0;
    for (int y = 0; y < text.height(); ++y)
      for (int x = 0; x < text.width(); ++x) {
        const QColor c = text.pixelColor(x, y);
        if (c.green() > 40) ++*tinted;
        if (c == QColor(200, 0, 0)) ++pen;
      }
    return pen;
  };
  int tinted = 0;
  const int unfocused = count(&tinted);
  box->setFocus();
  Pump();
  // Focus arrives only if the window is active; without it the two counts would compare the same
  // picture.
  ASSERT_TRUE(box->hasFocus());
  EXPECT_GT(count(&tinted), unfocused + 20) << "a frame in the text colour";
  EXPECT_EQ(tinted, 0);
}

// Walks Qt's own focus chain instead of sending Tab keys, so the order is checked without
// depending on key handling.
TEST_F(QtView, TabOrderIsTheCreationOrderOfTabStops) {
  HWND dialog = ShowControlsDialog();
  std::vector<QWidget*> expected;
  // The disabled button is left out because it cannot take the focus. The second radio button is
  // left out too: it can be focused by a click, as checked at the end, but is no tab stop.
  for (int id : {kAutoCheck, kManualThreeState, kRadioA, kEdit, kComboEdit, kComboList, kSwatch})
    expected.push_back(WidgetOfControl(dialog, id));
  // Walk Qt's focus chain once round; an editable combo box's own field counts as the box.
  std::vector<QWidget*> visited;
  QWidget* w = expected.front();
  do {
    // The line edit inside an editable box is a widget of its own in the chain and is counted as
    // its box. Box and field would then appear twice in a row, which the comparison with the last
    // entry prevents.
    QWidget* owner = qobject_cast<QLineEdit*>(w) && dynamic_cast<ComboView*>(w->parentWidget()) ? w->parentWidget() : w;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
        std::find(expected.begin(), expected.end(), owner) != expected.end() &&
        (visited.empty() || visited.back() != owner))
      visited.push_back(owner);
    // The chain is a ring, so the walk ends when it is back at the first control. Since it also
    // starts there, the condition is tested after the step.
    w = w->nextInFocusChain();
  } while (w != expected.front());
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(WidgetOfControl(dialog, kLeftText)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(WidgetOfControl(dialog, kRadioB)->focusPolicy(), Qt::ClickFocus);
}

// Heights are in handheld pixels and double at scale 2: -20 gives 40 and -9 gives 18. Height 0
// means the default size, 8 * 96 / 72 * 2 = 21.33, so 21. Rounding before scaling would give 11 *
// 2 = 22.
TEST_F(QtView, FontsFollowTheLogFontOfWmSetFont) {
  ce::qt::SetScaleForTesting(2);
  HWND dialog = ShowControlsDialog();
  struct Case {
    const char16_t* face;
    LONG height;
    LONG weight;
    BYTE italic, underline, strike, quality;
    int pixelSize;
    QFont::Weight qtWeight;
    QFont::StyleStrategy strategy;
  };
  const Case cases[] = {
      {u"DejaVu Serif", -20, FW_BOLD, 1, 0, 0, CLEARTYPE_QUALITY, 40, QFont::Bold, QFont::PreferAntialias},
      {u"DejaVu Sans", -9, FW_THIN, 0, 1, 1, DEFAULT_QUALITY, 18, QFont::Thin, QFont::PreferDefault},
      {u"Tahoma", 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 21, QFont::Normal, QFont::NoAntialias},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.face).toStdString());
    LOGFONTW lf{};
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    lf.lfStrikeOut = c.strike;
    lf.lfQuality = c.quality;
    std::u16string face = c.face;
    // The terminator is not copied; the zeroed LOGFONTW supplies it.
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SendDlgItemMessageW(dialog, kLeftText, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    Pump();
    QFont shown = WidgetOfControl(dialog, kLeftText)->font();
    EXPECT_EQ(shown.pixelSize(), c.pixelSize);
    EXPECT_EQ(shown.weight(), c.qtWeight);
    EXPECT_EQ(shown.italic(), c.italic != 0);
    EXPECT_EQ(shown.underline(), c.underline != 0);
    EXPECT_EQ(shown.strikeOut(), c.strike != 0);
    EXPECT_EQ(shown.styleStrategy(), c.strategy);
    // This is the family asked for and not the one Qt found, so the check holds on a machine
    // without Tahoma as well.
    EXPECT_EQ(shown.families().value(0), QString::fromUtf16(c.face));
    // The control has to let go of the font before the handle is deleted.
    SendDlgItemMessageW(dialog, kLeftText, WM_SETFONT, 0, TRUE);
    DeleteObject(font);
  }
  // Without WM_SETFONT: the dialog's 8-point font, 8 * 96 / 72 handheld pixels.
  EXPECT_EQ(WidgetOfControl(dialog, kCentredText)->font().pixelSize(), 21);
}

// Ink of a line of digits drawn in black on white by the driver with a LOGFONT's font.
static double InkOf(const char16_t* face, LONG height, LONG weight) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::u16string name = face;
  std::copy(name.begin(), name.end(), lf.lfFaceName);
  QImage image(600, 200, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(ce::qt::FontFromLogFont(lf));
  painter.setPen(Qt::black);
  ce::qt::DrawTextLines(painter, image.rect(), QStringLiteral("00:05"), Qt::AlignHCenter, true);
  painter.end();
  // A black pixel adds 255, a white one nothing, and an antialiased edge pixel its share, so the
  // sum grows with the area the strokes cover.
  double ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
  return ink;
}

TEST_F(QtView, HeavyWeightsDrawVisiblyHeavierStrokes) {
  ce::qt::SetScaleForTesting(1);
  // The handheld face has no heavy style of its own here; glyphs from 64 pixels up are
  // drawn from outlines, the smaller ones from the glyph cache.
  for (const char16_t* face : {u"Tahoma", u"DejaVu Sans"})
    for (LONG height : {-33, -80}) {
      SCOPED_TRACE(QString::fromUtf16(face).toStdString() + " " + std::to_string(height));
      // Compared as a ratio, so no expected amount has to be known for either face. The heights 33
      // and 80 lie on either side of the 64-pixel border, so both ways of drawing are checked.
      EXPECT_GT(InkOf(face, height, 800), 1.25 * InkOf(face, height, FW_NORMAL));
    }
}

// Compares DrawTextLines pixel by pixel with outlines stroked and filled here, under the same
// painter settings.
TEST_F(QtView, LargeBoldTextShowsItsWidenedOutlinesWhereverAndHoweverDrawn) {
  // Each glyph's pixels are made once and drawn from that image after: whatever font,
  // colour, place or transform came before, the pixels must be those of the widened
  // outlines filled in the pen's colour, drawn directly.
  struct Case {
    const char16_t* face;
    LONG height;
    LONG weight;
    BYTE quality;
    QRgb colour;
    QPointF move;
    qreal scale;
    const char* text;
  } cases[] = {
      {u"Tahoma", -80, FW_BOLD, 0, qRgb(0, 0, 0), {0, 0}, 1, "00:05:39"},
      {u"Tahoma", -80, FW_BOLD, 0, qRgb(200, 0, 0), {7, 3}, 1, "10:55:01"},
      {u"Tahoma", -81, FW_BOLD, 0, qRgb(0, 0, 0), {0, 0}, 1, "00:05:39"},
      {u"Tahoma", -100, FW_SEMIBOLD, 0, qRgb(0, 90, 255), {1, 0}, 1, "23:59"},
      {u"Tahoma", -80, FW_BOLD, NONANTIALIASED_QUALITY, qRgb(0, 0, 0), {0, 0}, 1, "00:05:39"},
      {u"Tahoma", -80, FW_BOLD, 0, qRgb(0, 0, 0), {0.5, 0}, 1, "00:05:39"},
      {u"Tahoma", -80, FW_BOLD, 0, qRgb(0, 120, 0), {0, 0}, 1.5, "00:05:39"},
  };
  ce::qt::SetScaleForTesting(1);
  // The order matters, since later cases meet images made by earlier ones: the same size in
  // another colour and place, one pixel taller, without antialiasing, moved by half a pixel, and
  // enlarged by the painter. An image reused where one of these differs shows up as a wrong pixel.
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.face).toStdString() + " " + std::to_string(c.height) + " " + c.text);
    LOGFONTW lf{};
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfQuality = c.quality;
    std::u16string name = c.face;
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    const QFont font = ce::qt::FontFromLogFont(lf);
    const QString text = QString::fromLatin1(c.text);
    const QRect area(0, 0, 620, 160);
    // Laid out once for the reference, which takes the line's width, its row and the amount of
    // widening from here.
    const ce::qt::TextLayout layout = ce::qt::LayOutTextLines(font, area, text, Qt::AlignHCenter, true);
    ASSERT_GT(layout.emboldening, 0) << "drawn from the glyph cache: nothing to compare";
    // Draws the text either directly or through the driver. Transform, font and pen are set the
    // same way for both, so a difference can only come from how the glyphs are drawn.
    const auto drawn = [&](bool direct) {
      QImage image(960, 260, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.translate(c.move);
      painter.scale(c.scale, c.scale);
      painter.setFont(font);
      painter.setPen(QColor(c.colour));
      if (direct) {
        const ce::qt::TextLayout::Line& line = layout.lines.front();
        QPainterPath outline;
        // addText wants the start of the baseline: x centres the line, so a width of 400 in the
        // 620 pixels starts at 110, and y is the top of the row plus the ascent.
        outline.addText((area.width() - line.width) / 2, line.row.top() + QFontMetrics(font).ascent(), font, text);
        if (c.quality != NONANTIALIASED_QUALITY) painter.setRenderHint(QPainter::Antialiasing);
        // The pen straddles the outline, so each edge moves outwards by half of `emboldening`. The
        // stroke alone would leave wide strokes hollow, hence the fill after it.
        painter.strokePath(outline,
                           QPen(QColor(c.colour), layout.emboldening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(outline, QColor(c.colour));
      } else {
        ce::qt::DrawTextLines(painter, area, text, Qt::AlignHCenter, true);
      }
      painter.end();
      return image;
    };
    const QImage direct = drawn(true);
    // Makes sure the reference really shows text, because two blank images would be equal too.
    int inked = 0;
    for (int y = 0; y < direct.height(); ++y)
      for (int x = 0; x < direct.width(); ++x) inked += direct.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 2000);
    EXPECT_TRUE(drawn(false) == direct);
  }
}

TEST_F(QtView, ControlsPaintWithTheColoursTheOwnerAnswers) {
  Recorder& r = Recorded();
  r.staticBrush = RGB(0, 0, 200);
  r.swatchBrush = RGB(0, 160, 0);
  r.dialogBrush = RGB(240, 230, 0);
  // Called before the dialog is created, so the first painting already uses these brushes.
  // Recorder outlives a single test, which is why the colours are set here and not taken as they
  // are.
  r.Rebrush();
  HWND dialog = ShowControlsDialog();
  QWidget* text = WidgetOfControl(dialog, kLeftText);
  QImage image = text->grab().toImage();
  // A point near the lower right corner, beyond the text, where only the background should show.
  EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(0, 0, 200));
  EXPECT_TRUE(HasPixelOf(image, QColor(200, 0, 0))) << "text in the answered colour";
  QWidget* swatch = WidgetOfControl(dialog, kSwatch);
  EXPECT_EQ(PixelAt(swatch, QPoint(8, 8)), QColor(0, 160, 0));
  QWidget* surface = ce::qt::DesktopWindowOf(dialog);
  EXPECT_EQ(PixelAt(surface, QPoint(surface->width() - 3, surface->height() / 2)), QColor(240, 230, 0));

  // A new brush shows once the owner asks for a redraw, without recreating anything.
  r.swatchBrush = RGB(120, 0, 120);
  // Makes the brush for the new colour. The dialog proc answers with handles, so a changed
  // COLORREF alone would not reach the controls.
  r.Rebrush();
  InvalidateRect(dialog, nullptr, TRUE);
  Pump();
  EXPECT_EQ(PixelAt(swatch, QPoint(8, 8)), QColor(120, 0, 120));
}

TEST_F(QtView, ComboArrowAndFrameFollowTheScaleAndTheListIsAsWideAsItsLongestItem) {
  for (double scale : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    ce::qt::SetScaleForTesting(scale);
    HWND dialog = ShowControlsDialog();
    auto* combo = ViewOf<ComboView>(dialog, kComboEdit);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // initFrom copies only the general widget state such as rectangle and font, so the editable
    // form has to be set by hand.
    option.editable = true;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    EXPECT_EQ(arrow.width(), ce::qt::ScaledPixels(11));
    // Two digits fit beside the arrow at every scale.
    EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 2);
    // Each scale gets a dialog of its own, because the combo box is measured as it was built.
    DestroyAll();
  }
  ce::qt::SetScaleForTesting(1);
  HWND dialog = ShowControlsDialog();
  SendDlgItemMessageW(dialog, kComboList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A family name much wider than its box"));
  Pump();
  auto* list = ViewOf<ComboView>(dialog, kComboList);
  list->showPopup();
  Pump();
  EXPECT_GT(list->view()->width(), list->width());
  // Being wider than the box is not enough: the visible part of the list has to hold the longest
  // item without cutting it off.
  EXPECT_GE(list->view()->viewport()->width(), list->view()->sizeHintForColumn(0));
  list->hidePopup();
}

// The handheld's combo geometry is the application style's, for our boxes only: a
// chooser's box (a plain QComboBox) is drawn as the desktop style draws it.
TEST_F(QtView, AChoosersComboBoxKeepsTheDesktopStylesArrow) {
  // Scaled to 2 so that the handheld's arrow and frame, had they been applied to this box, would
  // stand out from the desktop's.
  ce::qt::SetScaleForTesting(2.0);
  QComboBox chooserBox;
  chooserBox.setEditable(true);
  chooserBox.resize(120, 30);
  QStyleOptionComboBox option;
  option.initFrom(&chooserBox);
  option.editable = true;
  // A fresh Fusion style serves as the reference, untouched by what the application's style adds.
  // The factory hands over ownership, so it is held in a unique_ptr.
  std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
  for (QStyle::SubControl part : {QStyle::SC_ComboBoxArrow, QStyle::SC_ComboBoxEditField}) {
    SCOPED_TRACE(int(part));
    EXPECT_EQ(chooserBox.style()->subControlRect(QStyle::CC_ComboBox, &option, part, &chooserBox),
              desktop->subControlRect(QStyle::CC_ComboBox, &option, part, &chooserBox));
  }
  EXPECT_EQ(chooserBox.style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, &chooserBox),
            desktop->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, &chooserBox));
  ce::qt::SetScaleForTesting(1);
}

// The steps stop at both ends: 1920 x 1040 has room for more than 2 but gets 2.0, and 320 x 240
// gets 1.0 although the frame is 268 high.
TEST(QtScale, TheDefaultIsTheLargestQuarterStepAtWhichTheFrameFits) {
  struct Case {
    QSize available;
    double scale;
  };
  // The frame is 240 x 268 times the scale, plus the window manager's title bar.
  const Case cases[] = {
      {{1920, 1040}, 2.0}, {{480, 640}, 2.0},  {{1024, 512}, 1.75},
      {{1366, 728}, 2.0},  {{800, 450}, 1.5},  {{640, 380}, 1.25},
      {{320, 240}, 1.0},   {{479, 2000}, 1.75},
  };
  // Height decides for 1024 x 512, where 2.0 needs 536 pixels and 1.75 needs 469, and for 800 x
  // 450, where 1.75 is too tall and 1.5 needs 402. Width decides for 479 x 2000, one pixel short
  // of 2.0.
  for (const Case& c : cases)
    EXPECT_EQ(ce::qt::FittingScale(c.available), c.scale) << c.available.width() << "x" << c.available.height();
}

TEST_F(QtView, AccessibleRolesNamesAndStatesComeFromTheCore) {
  HWND dialog = ShowControlsDialog();
  CheckDlgButton(dialog, kManualThreeState, BST_INDETERMINATE);
  CheckDlgButton(dialog, kAutoCheck, BST_CHECKED);
  Pump();
  // Qt keeps ownership of these interfaces, so they are not deleted here. The query can return
  // null, hence the check of all three before use.
  QAccessibleInterface* mixed = QAccessible::queryAccessibleInterface(WidgetOfControl(dialog, kManualThreeState));
  QAccessibleInterface* checked = QAccessible::queryAccessibleInterface(WidgetOfControl(dialog, kAutoCheck));
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(WidgetOfControl(dialog, kLeftText));
  ASSERT_TRUE(mixed && checked && label);
  EXPECT_EQ(mixed->role(), QAccessible::CheckBox);
  EXPECT_TRUE(mixed->state().checkStateMixed);
  // A mixed box is not reported as checked as well; a screen reader would otherwise announce two
  // states.
  EXPECT_FALSE(mixed->state().checked);
  EXPECT_TRUE(checked->state().checked);
  EXPECT_EQ(label->role(), QAccessible::StaticText);
  // The text holds a line break between "one" and "second"; the name replaces it with a space.
  EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Left one second"));
  // The dialog's children in template order, whatever their stacking.
  QAccessibleInterface* surface = label->parent();
  ASSERT_NE(surface, nullptr);
  // The first control lies on top of later ones and so comes late in Qt's child list, which runs
  // from the bottom up. Index 0 shows that the accessible order is not taken from that list.
  EXPECT_EQ(surface->indexOfChild(label), 0);
  EXPECT_EQ(surface->child(0)->object(), WidgetOfControl(dialog, kLeftText));
}
