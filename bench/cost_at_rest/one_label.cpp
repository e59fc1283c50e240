// The floor of the cost at rest of any visible Qt clock: one Qt 6 Widgets label, titled
// TITLE (default "One label"), whose text is the wall-clock time, set at each second.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace {

// Sets the time and waits for the next wall-clock second.
void Tick(QLabel* label, QTimer* timer) {
  const QDateTime now = QDateTime::currentDateTime();
  label->setText(now.toString(QStringLiteral("HH:mm:ss")));
  timer->start(1000 - now.time().msec());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label;
  label.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("One label"));
  label.setAlignment(Qt::AlignCenter);
  label.resize(480, 640);
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] { Tick(&label, &timer); });
  Tick(&label, &timer);
  label.show();
  return app.exec();
}
