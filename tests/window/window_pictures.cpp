// window_pictures FOLDER: draws the README's pictures of the real window into FOLDER,
// window.png at the application's own font and window-14pt.png at 14 pt, each with a
// short lyric converted and the input box focused. Not a test: scripts/window-pictures.sh
// runs it offscreen. Exit status 1 when a picture cannot be drawn or saved.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "window/main_form.h"

namespace {

const QString kLyrics = QStringLiteral("//さくらんぼ\n\n[00:01:00]さくら\n[00:02:50]さいた\n[00:04:00]はるのかぜ\n");

// The window opened at the application's font, the lyric pasted and converted as a user
// would, drawn into `path`. An empty string when it worked, else why not.
QString Draw(const QString& path, QSize designSize = {}) {
  mirelune::MainForm form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return QStringLiteral("the window did not open");
  auto* input = form.findChild<QPlainTextEdit*>(QStringLiteral("TextIN"));
  QGuiApplication::clipboard()->setText(kLyrics);
  input->setFocus();
  QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("CmdCovert")), Qt::LeftButton);
  input->setFocus();
  const QImage image = form.grab().toImage();
  // A picture at another size than the design's would show a window users never see.
  if (designSize.isValid() && image.size() / image.devicePixelRatio() != designSize) {
    return QStringLiteral("the window is %1 x %2, not its design size")
        .arg(image.width() / image.devicePixelRatio())
        .arg(image.height() / image.devicePixelRatio());
  }
  if (!image.save(path, "PNG")) return QStringLiteral("cannot write ") + path;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: window_pictures FOLDER\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  QString failed = Draw(folder.filePath(QStringLiteral("window.png")), QSize(525, 356));
  if (failed.isEmpty()) {
    QFont font = QApplication::font();
    font.setPointSize(14);
    QApplication::setFont(font);
    failed = Draw(folder.filePath(QStringLiteral("window-14pt.png")));
  }
  if (!failed.isEmpty()) {
    std::fprintf(stderr, "window_pictures: %s\n", qPrintable(failed));
    return 1;
  }
  return 0;
}
