// Static text, icon and group box widgets.
#include "qt_static_views.h"

#include <QPainter>

#include "qt_geometry.h"
#include "qt_icons.h"
#include "qt_paint.h"
#include "qt_repaint.h"

namespace ce::qt {

// Shows the core's static texts, icons and group frames as widgets that take no keyboard focus.
// ShowState compares the core's state with what the widget holds and asks for a repaint only on a
// difference; paintEvent later draws from what is held, the text and the group box asking the
// owner for colours each time. In the text view both paths share one cache of layouts: a paint
// takes the lines from it, a text change takes the glyphs to find what to repaint.
StaticTextView::StaticTextView(HWND hwnd, QWidget* parent) : QWidget(parent), ControlView(hwnd) {
  setFocusPolicy(Qt::NoFocus);
}

namespace {

Qt::Alignment HorizontalAlignment(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return Qt::AlignHCenter;
    case SS_RIGHT: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

}  // namespace

// The reference lasts only until the next call, which may clear the cache or move its entries by
// inserting.
StaticTextView::KeptLayout& StaticTextView::LayoutOf(const QString& text) {
  constexpr qsizetype kKeptLayouts = 128;
  // The cache is keyed by text alone, so a new font, size or style must empty it. The count is
  // tested before the lookup: with 128 texts kept, the next call starts afresh even for one of
  // them.
  if (layoutFont_ != font() || layoutSize_ != size() || layoutStyle_ != style_ || layouts_.size() >= kKeptLayouts) {
    layouts_.clear();
    layoutFont_ = font();
    layoutSize_ = size();
    layoutStyle_ = style_;
  }
  auto it = layouts_.find(text);
  if (it == layouts_.end())
    it = layouts_.insert(text, {LayOutTextLines(font(), rect(), text, HorizontalAlignment(style_),
                                                (style_ & SS_CENTERIMAGE) != 0, style_),
                                std::nullopt});
  return *it;
}

const std::vector<DrawnGlyph>& StaticTextView::GlyphsOf(const QString& text) {
  KeptLayout& kept = LayoutOf(text);
  if (!kept.glyphs) kept.glyphs = DrawnGlyphs(font(), kept.layout);
  return *kept.glyphs;
}

void StaticTextView::ShowState(const WindowInfo& info) {
  QString text = QString::fromStdU16String(info.text);
  if (!(info.style & SS_NOPREFIX)) text = WithoutMnemonics(text);
  // A new style can move every glyph, so the whole control is repainted.
  if (style_ != info.style) {
    text_ = text;
    style_ = info.style;
    update();
  } else if (text != text_) {
    // Only the glyphs that change are repainted (the seconds' last digit, most seconds):
    // repainting the whole control would also repaint the neighbours it overlaps, and every
    // pixel repainted goes to the display. The texts a tick sets are repainted together.
    const std::vector<DrawnGlyph> shown = GlyphsOf(text_);
    // `shown` is a copy because this second GlyphsOf may clear or rehash the cache. The repaint is
    // deferred, so it already finds the new text_.
    RepaintTogether(this, ChangedGlyphArea(shown, GlyphsOf(text)));
    text_ = text;
  }
}

void StaticTextView::paintEvent(QPaintEvent*) {
  ControlPaint colors = AskControlPaint(hwnd());
  QPainter painter(this);
  if (colors.background) painter.fillRect(rect(), *colors.background);
  painter.setPen(!isEnabled() ? palette().color(QPalette::Disabled, QPalette::WindowText)
                 : colors.text ? *colors.text
                               : palette().color(QPalette::WindowText));
  DrawTextLayout(painter, LayoutOf(text_).layout);
}

IconView::IconView(HWND hwnd, QWidget* parent) : QWidget(parent), ControlView(hwnd) {
  setFocusPolicy(Qt::NoFocus);
}

void IconView::ShowState(const WindowInfo& info) {
  QString name = IconName(info.icon);
  if (name == name_) return;
  name_ = name;
  image_ = QPixmap();
  imageSide_ = 0;
  update();
}

void IconView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The handheld draws its 32-pixel icon at the control's top left.
  int side = std::min({width(), height(), ScaledPixels(32)});
  QRect target(0, 0, side, side);
  // A smaller side reuses the held image, scaled down: read at 64, it serves 48, while 80 reads it
  // again. The side is noted even when no image came, so a failed read is not repeated at each
  // paint.
  if (side > imageSide_ && !name_.isEmpty()) {
    image_ = OwnIconImage(name_, side);
    imageSide_ = side;
  }
  if (image_.isNull()) {
    painter.fillRect(target.adjusted(1, 1, -1, -1), palette().color(QPalette::Mid));
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(target, image_);
}

GroupBoxView::GroupBoxView(HWND hwnd, QWidget* parent) : QWidget(parent), ControlView(hwnd) {
  setFocusPolicy(Qt::NoFocus);
  // The box lies behind the controls it frames and never takes their clicks.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBoxView::ShowState(const WindowInfo& info) {
  QString text = WithoutMnemonics(QString::fromStdU16String(info.text));
  if (text != text_) {
    text_ = text;
    update();
  }
  // Done at every state, not only on a new text, to keep the box beneath its siblings.
  lower();
}

void GroupBoxView::paintEvent(QPaintEvent*) {
  ControlPaint colors = AskControlPaint(hwnd());
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int middle = metrics.height() / 2;
  const int inset = ScaledPixels(4);
  // The gap in the top line has an inset on both sides: with inset 4 and a text 50 wide it is 58,
  // from x 4 to 62, and the title stands at 8. Without a text the two line pieces meet.
  const int titleWidth = text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_) + 2 * inset;
  QRect frame = rect().adjusted(0, middle, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(frame.topLeft(), QPoint(frame.left() + inset, frame.top()));
  painter.drawLine(QPoint(frame.left() + inset + titleWidth, frame.top()), frame.topRight());
  painter.drawLine(frame.topRight(), frame.bottomRight());
  painter.drawLine(frame.bottomRight(), frame.bottomLeft());
  painter.drawLine(frame.bottomLeft(), frame.topLeft());
  if (text_.isEmpty()) return;
  QRect title(frame.left() + 2 * inset, 0, titleWidth - 2 * inset, metrics.height());
  if (colors.background && !colors.transparent) painter.fillRect(title, *colors.background);
  painter.setPen(!isEnabled() ? palette().color(QPalette::Disabled, QPalette::WindowText)
                 : colors.text ? *colors.text
                               : palette().color(QPalette::WindowText));
  painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

}  // namespace ce::qt
