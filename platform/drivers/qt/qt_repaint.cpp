// RepaintTogether: the areas asked for in one turn of the event loop, joined per window.
#include "qt_repaint.h"

#include <QPointer>
#include <QTimer>

#include <vector>

namespace ce::qt {
namespace {

struct Pending {
  QPointer<QWidget> window;
  QRegion area;  // in the window's coordinates
};

std::vector<Pending>& PendingRepaints() {
  static std::vector<Pending> pending;
  return pending;
}

void RepaintPending() {
  std::vector<Pending> pending;
  pending.swap(PendingRepaints());
  for (const Pending& p : pending)
    if (p.window) p.window->update(p.area);
}

}  // namespace

void RepaintTogether(QWidget* widget, const QRegion& area) {
  const QRegion inside = area & widget->rect();
  if (inside.isEmpty()) return;
  QWidget* window = widget->window();
  const QRegion inWindow = inside.translated(widget->mapTo(window, QPoint(0, 0)));
  std::vector<Pending>& pending = PendingRepaints();
  // Run once the core has handled its event: every change of that event is asked for by then.
  if (pending.empty()) QTimer::singleShot(0, RepaintPending);
  for (Pending& p : pending) {
    if (p.window == window) {
      p.area |= inWindow;
      return;
    }
  }
  pending.push_back({window, inWindow});
}

}  // namespace ce::qt
