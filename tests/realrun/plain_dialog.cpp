// A plain Qt Widgets dialog with nothing of ours: under the desktop's theme it shows what
// the theme does to a program that sets no palette, the control for the dark-desktop run.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Plain dialog"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("A dialog in the desktop's colours")));
  dialog.setGeometry(0, 0, 480, 536);
  dialog.show();
  return app.exec();
}
