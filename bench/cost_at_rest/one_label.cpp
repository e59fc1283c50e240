// The floor of the cost at rest of any visible Qt clock: a Qt 6 Widgets window, titled TITLE
// (default "One label"), of one label whose text is the wall-clock time, set at each second.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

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
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("One label"));
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel;
  layout->addWidget(label);
  layout->addStretch();
  window.resize(480, 640);
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] { Tick(label, &timer); });
  Tick(label, &timer);
  window.show();
  return app.exec();
}
