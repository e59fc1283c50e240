// GetOpenFileNameW as a QFileDialog.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

#include "ce_device.h"
#include "qt_fonts.h"
#include "qt_geometry.h"
#include "qt_modal.h"
#include "qt_services.h"

namespace ce::qt {
namespace {

// A filter of sounds (it lists waves among other types) also lists every type the system
// folder's player plays, so such a file can be chosen without changing the filter.
void AddSystemPlayerSounds(QStringList& patterns) {
  if (patterns.size() < 2 || !patterns.contains(QStringLiteral("*.wav"), Qt::CaseInsensitive)) return;
  for (const std::string& ending : SystemPlayerSoundEndings()) {
    const QString pattern = QStringLiteral("*") + QString::fromStdString(ending);
    if (!patterns.contains(pattern, Qt::CaseInsensitive)) patterns.push_back(pattern);
  }
}

// The chooser takes the program's frame size and its dialogs' font, so it grows with the
// scale as every other window does. On a frame that narrow the file list shows the name,
// taking what the size leaves, and the places beside it take a quarter of the width.
void FitToProgram(QFileDialog& dialog) {
  dialog.setFont(DialogFont(0, u""));
  const int width = WorkAreaSize().width();
  dialog.resize(width, WorkAreaSize().height() + MenuBarPixels());
  for (QTreeView* list : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    for (int column = 2; column < header->count(); ++column) header->hideSection(column);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  }
  for (QSplitter* split : dialog.findChildren<QSplitter*>()) split->setSizes({width / 4, width - width / 4});
}

}  // namespace

std::vector<QString> NameFiltersFrom(LPCWSTR filter) {
  std::vector<QString> filters;
  if (!filter) return filters;
  for (const WCHAR* p = filter; *p;) {
    QString description = QString::fromUtf16(p);
    p += description.size() + 1;
    if (!*p) break;  // a description without its pattern ends the list
    QString pattern = QString::fromUtf16(p);
    p += pattern.size() + 1;
    QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
    for (QString& one : patterns) one = one.trimmed();
    patterns.removeDuplicates();
    AddSystemPlayerSounds(patterns);
    // Qt reads the patterns from the last parentheses: keep a description that already
    // names them as it is, and add them to one that does not.
    QString tail = QStringLiteral("(") + pattern + QStringLiteral(")");
    if (description.trimmed().endsWith(tail)) description.chop(tail.size()), description = description.trimmed();
    filters.push_back(description + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")"));
  }
  return filters;
}

QString HostPathFromDevice(const std::u16string& devicePath) {
  return QString::fromStdString(ResolveDevicePath(devicePath));
}

std::u16string DevicePathFromHost(const QString& hostPath) {
  return HostToDevicePath(QDir::cleanPath(hostPath).toStdString());
}

// Returns an empty string when the choice can be used, otherwise the message to show.
QString UnusableChoice(const QString& hostPath, const std::u16string& devicePath, DWORD maxFile) {
  if (devicePath.empty()) {
    const QString root = QString::fromStdString(DeviceRoot());
    return QStringLiteral("\"%1\" lies outside the folder the programs see as the device (%2), so they "
                          "cannot name it. Choose a file inside %2.")
        .arg(QDir::toNativeSeparators(hostPath), root.isEmpty() ? QStringLiteral("/") : root);
  }
  // The buffer size includes the terminator: with a maxFile of 260, a path of 259 characters still
  // fits.
  if (devicePath.size() + 1 > maxFile)
    return QStringLiteral("The path \"%1\" is longer than the %2 characters a file name may have here. "
                          "Choose a file with a shorter path.")
        .arg(QString::fromStdU16String(devicePath))
        .arg(maxFile - 1);
  return {};
}

BOOL ChooseOpenFile(OPENFILENAMEW* ofn) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  QFileDialog dialog(DesktopParentFor(ofn->hwndOwner));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode((ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  FitToProgram(dialog);
  if (ofn->lpstrTitle) dialog.setWindowTitle(QString::fromUtf16(ofn->lpstrTitle));
  std::vector<QString> filters = NameFiltersFrom(ofn->lpstrFilter);
  if (!filters.empty()) {
    dialog.setNameFilters(QStringList(filters.begin(), filters.end()));
    if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= filters.size())
      dialog.selectNameFilter(filters[ofn->nFilterIndex - 1]);
  }
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
    QString folder = HostPathFromDevice(ofn->lpstrInitialDir);
    if (QFileInfo(folder).isDir()) dialog.setDirectory(folder);
  }
  std::u16string chosen;
  for (;;) {
    if (RunModal(dialog, ofn->hwndOwner) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return FALSE;
    const QString host = dialog.selectedFiles().front();
    chosen = DevicePathFromHost(host);
    // A file the handheld cannot name, or a path longer than the caller's buffer (with its
    // terminator), cannot be taken: the person hears why and chooses again (or cancels,
    // and the field keeps what it had).
    const QString why = UnusableChoice(host, chosen, ofn->nMaxFile);
    if (why.isEmpty()) break;
    std::u16string text = why.toStdU16String();
    ShowMessageBox(ofn->hwndOwner, text.c_str(), u"File not usable", MB_OK | MB_ICONEXCLAMATION);
  }
  std::copy(chosen.begin(), chosen.end(), ofn->lpstrFile);
  ofn->lpstrFile[chosen.size()] = u'\0';
  size_t slash = chosen.find_last_of(u'\\');
  size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  ofn->nFileOffset = WORD(nameStart);
  size_t dot = chosen.find_last_of(u'.');
  ofn->nFileExtension = WORD(dot == std::u16string::npos || dot < nameStart ? chosen.size() : dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    std::u16string title = chosen.substr(nameStart);
    size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
    std::copy_n(title.begin(), n, ofn->lpstrFileTitle);
    ofn->lpstrFileTitle[n] = u'\0';
  }
  for (size_t i = 0; i < filters.size(); ++i)
    if (filters[i] == dialog.selectedNameFilter()) ofn->nFilterIndex = DWORD(i + 1);
  return TRUE;
}

}  // namespace ce::qt
