// The mirelune program before and around its window: help, version, Qt's options, stray
// arguments, and a machine without a display, which must get one line, not an abort.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string_view>
#include <vector>

#include "mirelune_version.h"
#include "window/program_start.h"

using mirelune::Start;

// Registers Start with Qt's meta-type system so it can be a column of the data tables below and be
// read back by QFETCH and compared by QCOMPARE.
Q_DECLARE_METATYPE(Start)

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the arguments after the program's name, the value of QT_QPA_PLATFORM, whether a
  // display is present, and the Start expected. Together the rows pin the rules: a platform list
  // opens the window when any entry needs no display ("xcb;offscreen"), options after a colon do
  // not change the platform, -platform and --platform outrank the variable, a bare -platform
  // leaves the variable in force, and --help or --version ahead of "--" wins even without a
  // display.
  void startFor_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("hasDisplay");
    QTest::addColumn<Start>("start");
    // An empty argument list and a null platform string: the variable is taken as unset.
    const QStringList none;
    const QString unset;
    QTest::newRow("a display") << none << unset << true << Start::OpenWindow;
    QTest::newRow("no display") << none << unset << false << Start::NoDisplay;
    QTest::newRow("X11 named, no display") << none << "xcb" << false << Start::NoDisplay;
    QTest::newRow("X11 with options, no display") << none << "xcb:nograb" << false << Start::NoDisplay;
    QTest::newRow("Wayland, then X11, no display") << none << "wayland;xcb" << false << Start::NoDisplay;
    QTest::newRow("offscreen needs none") << none << "offscreen" << false << Start::OpenWindow;
    QTest::newRow("X11, else offscreen") << none << "xcb;offscreen" << false << Start::OpenWindow;
    QTest::newRow("VNC needs none") << none << "vnc:size=800x600" << false << Start::OpenWindow;
    QTest::newRow("-platform wins over the variable")
        << QStringList{"-platform", "offscreen"} << "xcb" << false << Start::OpenWindow;
    QTest::newRow("--platform as well") << QStringList{"--platform", "xcb"} << "offscreen" << false << Start::NoDisplay;
    QTest::newRow("-display names one") << QStringList{"-display", ":0"} << unset << false << Start::OpenWindow;
    QTest::newRow("-platform without its value")
        << QStringList{"-platform"} << "offscreen" << false << Start::OpenWindow;
    QTest::newRow("--help without a display")
        << QStringList{"-style", "Fusion", "--help"} << unset << false << Start::ShowHelp;
    QTest::newRow("--version") << QStringList{"--version", "--help"} << unset << true << Start::ShowVersion;
    QTest::newRow("--help after -- is no option") << QStringList{"--", "--help"} << unset << true << Start::OpenWindow;
    QTest::newRow("-help is not --help: it is left to Qt, and then stray")
        << QStringList{"-help"} << unset << true << Start::OpenWindow;
  }

  void startFor() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(bool, hasDisplay);
    QFETCH(Start, start);
    // The views point into these UTF-8 arrays, so `bytes` must outlive the call to StartFor.
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
    const std::vector<std::string_view> views(bytes.begin(), bytes.end());
    // platformBytes keeps the pointer handed to StartFor valid for the whole comparison.
    const QByteArray platformBytes = platform.toUtf8();
    QCOMPARE(mirelune::StartFor(views, {platformBytes.constData(), hasDisplay}), start);
  }

  // The real program. "offscreen" stands for a display: with it the window opens.
  void program_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");  // empty: unset, with no display either
    QTest::addColumn<int>("status");        // -1: the window opened and stayed up
    QTest::addColumn<QString>("out");       // what standard output starts with
    QTest::addColumn<QString>("err");       // the one line on standard error, in part
    // Without a display and without a platform, the program must fail with status 1, leave
    // standard output empty and write one error line.
    QTest::newRow("no display") << QStringList() << "" << 1 << ""
                                << "no display to open the window on";
    QTest::newRow("X11 named, no display") << QStringList() << "xcb" << 1 << ""
                                           << "neither DISPLAY nor WAYLAND_DISPLAY";
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << "Usage: mirelune"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0
                               << QStringLiteral("mirelune %1\n").arg(QLatin1String(mirelune::kMireluneVersion)) << "";
    // "offscreen" gives the child a display, so the stray argument, not the missing display, is
    // what fails with status 2.
    QTest::newRow("a file") << QStringList{"song.txt"} << "offscreen" << 2 << ""
                            << "use mirelune-convert";
    // "--reverse" would be Qt's own -reverse, which lays the window out from right to left.
    QTest::newRow("a converter option") << QStringList{"--speed", "30"} << "offscreen" << 2 << ""
                                        << "'--speed'";
    // The -platform argument overrides the "xcb" in the environment, so the window opens and the
    // row expects it to stay up.
    QTest::newRow("Qt's options open the window")
        << QStringList{"-style", "Fusion", "-platform", "offscreen"} << "xcb" << -1 << ""
        << "";
  }

  void program() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The display variables and QT_QPA_PLATFORM of the machine running the tests are removed, so
    // only the row decides whether a display exists.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    if (!platform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Qt's note about a missing runtime directory is not the program's line.
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Declared after `runtime`, the process is destroyed first, so the runtime directory outlives
    // the child on every return, early ones included.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MIRELUNE_PATH), arguments);
    QVERIFY(program.waitForStarted());
    // A window that stays up is a pass: still running after one second. Its standard error becomes
    // the failure message, then it is killed and reaped.
    if (status < 0) {
      QVERIFY2(!program.waitForFinished(1000), program.readAllStandardError().constData());
      program.kill();
      program.waitForFinished();
      return;
    }
    // Every other row must end on its own within ten seconds.
    QVERIFY(program.waitForFinished(10000));
    const QString standardError = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString standardOutput = QString::fromUtf8(program.readAllStandardOutput());
    // An empty expected output means nothing may be printed; otherwise only the start of standard
    // output is compared.
    QVERIFY2(out.isEmpty() ? standardOutput.isEmpty() : standardOutput.startsWith(out), qPrintable(standardOutput));
    if (err.isEmpty()) {
      QCOMPARE(standardError, QString());
    } else {
      // Exactly one line: it starts with the program's name, holds the expected words and ends
      // with its only line break, e.g. "mirelune: no display to open the window on\n".
      QVERIFY2(standardError.startsWith(QStringLiteral("mirelune: ")) && standardError.contains(err) &&
                   standardError.count(u'\n') == 1 && standardError.endsWith(u'\n'),
               qPrintable(standardError));
    }
  }
};

// Only a core application is created, so the test process itself needs no display; windows open
// only in the child.
QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
