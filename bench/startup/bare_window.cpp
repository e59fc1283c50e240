// The peer of the start-up figure: the least a Qt 6 Widgets program does to show a
// window with some text, titled TITLE (default "Bare Qt window").
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Bare Qt window"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("00:00:00")));
  window.resize(480, 640);
  window.show();
  return app.exec();
}
