// The real MainForm as a GNOME desktop starts Qt programs: on X11, through Debian's GTK
// platform theme, with the desktop font at GNOME's default 11 pt (the GTK settings in
// gnome_desktop/). Every caption must fit and the layout rule hold in scaled twips.
// CTest runs it under xvfb-run; without an X server it is skipped, saying why.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>
#include <cstdio>
#include <memory>

#include "tests/window/window_checks.h"
#include "window/main_form.h"

namespace {

// CTest's SKIP_RETURN_CODE for this test.
constexpr int kSkipped = 77;

int Skip(const char* why) {
  std::printf("SKIP: %s\n", why);
  return kSkipped;
}

}  // namespace

class GtkThemeTest : public QObject {
  Q_OBJECT

 private slots:
  void desktopFontReachesTheWindow() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Qt's own default is 9 pt; 11 pt can only come from the GTK settings.
    QCOMPARE(QApplication::font().pointSize(), 11);
  }

  void captionsFitAt11pt() {
    mirelune::MainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.size(), form.minimumSize());
    const double factor = window_checks::FactorOf(form);
    QVERIFY2(factor >= window_checks::HeightFactor(QApplication::font()) - 0.002, qPrintable(QString::number(factor)));
    const QStringList faults = window_checks::ClippedCaptions(form) + window_checks::MisplacedControls(form, factor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }
};

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    return Skip(
        "no X server (DISPLAY is not set); with xvfb installed (scripts/install-deps.sh) CTest runs this test under "
        "xvfb-run");
  }
  const QString theme = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/libqgtk3.so");
  if (!QFileInfo::exists(theme)) {
    return Skip("the GTK platform theme is not installed: install qt6-gtk-platformtheme (scripts/install-deps.sh)");
  }
  QApplication app(argc, argv);
  GtkThemeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "gtk_theme_test.moc"
