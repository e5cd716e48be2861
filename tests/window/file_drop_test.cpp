// Files dropped onto the real MainForm's text boxes, as a file manager drops them.

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "tests/window/window_checks.h"
#include "window/main_form.h"

namespace {

// A drag that enters `box`, moves over it and is dropped there, offering a copy or a move
// as file managers do. The action the drop took; IgnoreAction when it was refused.
Qt::DropAction Drop(QPlainTextEdit* box, const QMimeData& data) {
  QWidget* const target = box->viewport();
  const QPoint at(8, 8);
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// What a file manager carries for the files at `paths`.
std::unique_ptr<QMimeData> Files(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

}  // namespace

class FileDropTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<mirelune::MainForm> form;
  std::unique_ptr<QTemporaryDir> directory;

  template <class Control = QWidget>
  Control* control(const QString& name) const {
    return window_checks::Named<Control>(*form, name);
  }
  QPlainTextEdit* textIN() const { return control<QPlainTextEdit>(QStringLiteral("TextIN")); }
  QPlainTextEdit* textOUT() const { return control<QPlainTextEdit>(QStringLiteral("TextOUT")); }
  QPlainTextEdit* box(const QString& name) const { return control<QPlainTextEdit>(name); }

  // A file called `name` holding `bytes`, in the test's own directory.
  QString write(const QString& name, const QByteArray& bytes) const {
    QString path = directory->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }

  // The message called `name` once it shows, closed again with Enter; its text.
  QString closeMessage(const QString& name) const {
    QMessageBox* message = nullptr;
    if (!QTest::qWaitFor([&] { return (message = form->findChild<QMessageBox*>(name)) && message->isVisible(); })) {
      return QStringLiteral("(no message %1)").arg(name);
    }
    QString text = message->text();
    QTest::keyClick(message, Qt::Key_Return);
    return text;
  }

 private slots:
  void init() {
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
    form = std::make_unique<mirelune::MainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  void cleanup() {
    form.reset();
    directory.reset();
  }

  void fileReplacesInput_data() {
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("input");
    const QByteArray utf8 = "\xEF\xBB\xBF[00:01:00]\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\r\n[00:02:00]b\r\n";
    const QString lines = QStringLiteral("[00:01:00]さくら\n[00:02:00]b\n");
    QTest::newRow("UTF-8, mark and CR LF, on TextIN") << "TextIN"
                                                      << "song.txt" << utf8 << lines;
    QTest::newRow("UTF-8, mark and CR LF, on TextOUT") << "TextOUT"
                                                       << "song.txt" << utf8 << lines;
    QTest::newRow("UTF-16LE with its mark") << "TextIN"
                                            << "song.txt" << QByteArray("\xFF\xFE[\0a\0]\0\r\0\n\0b\0", 14) << "[a]\nb";
    QTest::newRow("a CR alone ends a line") << "TextIN"
                                            << "song.txt" << QByteArray("a\rb\r") << "a\nb\n";
    const QByteArray lrc = "[ti:Sakura]\n[00:01.00]ab\n[00:02.00]<00:02.00>c<00:02.50>d\n";
    QTest::newRow(".lrc read as LRC") << "TextIN"
                                      << "song.lrc" << lrc
                                      << QStringLiteral("//ti:Sakura\n[00:01:00]ab\\n\n[00:02:00]c\n[00:02:50]d\n");
    QTest::newRow(".LRC in capitals, on TextOUT")
        << "TextOUT"
        << "SONG.LRC" << lrc << QStringLiteral("//ti:Sakura\n[00:01:00]ab\\n\n[00:02:00]c\n[00:02:50]d\n");
    QTest::newRow("LRC tags in another file stay as written") << "TextIN"
                                                              << "song.txt" << lrc << QString::fromUtf8(lrc);
  }

  // The file's text replaces the input, whichever box it is dropped on; the output stays.
  void fileReplacesInput() {
    QFETCH(QString, onto);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, input);
    textIN()->setPlainText(QStringLiteral("typed before"));
    textOUT()->setPlainText(QStringLiteral("earlier result"));
    const std::unique_ptr<QMimeData> data = Files({write(name, bytes)});
    // A move would let the file manager delete the file it dropped.
    QCOMPARE(Drop(box(onto), *data), Qt::CopyAction);
    QCOMPARE(textIN()->toPlainText(), input);
    QCOMPARE(textOUT()->toPlainText(), QStringLiteral("earlier result"));
    QVERIFY(form->findChild<QMessageBox*>() == nullptr);
  }

  // Shift_JIS has no mark: the file is read when its bytes tell the encoding, refused
  // otherwise, and never shown as other characters.
  void shiftJisFileIsReadOrRefused() {
    textIN()->setPlainText(QStringLiteral("typed before"));
    const std::unique_ptr<QMimeData> data =
        Files({write(QStringLiteral("song.txt"), "[00:01:00]\x82\xB3\x82\xAD\x82\xE7\r\n[00:02:00]\x89\xCc\r\n")});
    QCOMPARE(Drop(textIN(), *data), Qt::CopyAction);
    if (textIN()->toPlainText() == QStringLiteral("typed before")) {
      QVERIFY(closeMessage(QStringLiteral("FileNotReadMessage")).contains(QStringLiteral("song.txt")));
    } else {
      QCOMPARE(textIN()->toPlainText(), QStringLiteral("[00:01:00]さくら\n[00:02:00]歌\n"));
    }
  }

  void unreadableFileChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // null: no file is written
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "gone.txt" << QByteArray() << "ファイルがありません";
    QTest::newRow("in no encoding") << "bad.txt" << QByteArray("ab\x81") << "invalid UTF-8 at byte offset 2";
    QTest::newRow("too large") << "huge.txt" << QByteArray((16 << 20) + 1, 'a') << "16 MB まで";
  }

  void unreadableFileChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    textIN()->setPlainText(QStringLiteral("typed before"));
    textOUT()->setPlainText(QStringLiteral("earlier result"));
    const QString path = bytes.isNull() ? directory->filePath(name) : write(name, bytes);
    const std::unique_ptr<QMimeData> data = Files({path});
    QCOMPARE(Drop(textIN(), *data), Qt::CopyAction);
    const QString message = closeMessage(QStringLiteral("FileNotReadMessage"));
    QVERIFY2(message.contains(name) && message.contains(says), qPrintable(message));
    QCOMPARE(textIN()->toPlainText(), QStringLiteral("typed before"));
    QCOMPARE(textOUT()->toPlainText(), QStringLiteral("earlier result"));
  }

  void directoryIsNoFile() {
    textIN()->setPlainText(QStringLiteral("typed before"));
    const std::unique_ptr<QMimeData> data = Files({directory->path()});
    QCOMPARE(Drop(textOUT(), *data), Qt::CopyAction);
    QVERIFY(closeMessage(QStringLiteral("FileNotReadMessage")).contains(QStringLiteral("ファイルではありません")));
    QCOMPARE(textIN()->toPlainText(), QStringLiteral("typed before"));
  }

  // The first file is read, and the user is told that the others were not.
  void severalFilesReadTheFirst() {
    const std::unique_ptr<QMimeData> data =
        Files({write(QStringLiteral("one.txt"), "first\n"), write(QStringLiteral("two.txt"), "second\n")});
    QCOMPARE(Drop(textIN(), *data), Qt::CopyAction);
    QCOMPARE(textIN()->toPlainText(), QStringLiteral("first\n"));
    const QString message = closeMessage(QStringLiteral("FirstFileOnlyMessage"));
    QVERIFY2(message.contains(QStringLiteral("2 個")) && message.contains(QStringLiteral("one.txt")),
             qPrintable(message));
  }

  void textIsInsertedAsBefore_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");  // empty: none
    QTest::newRow("plain text") << "[00:01:00]歌" << QString();
    QTest::newRow("a link from a browser") << "https://example.org/song.lrc"
                                           << "https://example.org/song.lrc";
  }

  // A drag with no local file is text, which each box takes for itself.
  void textIsInsertedAsBefore() {
    QFETCH(QString, text);
    QFETCH(QString, url);
    QMimeData data;
    data.setText(text);
    if (!url.isEmpty()) data.setUrls({QUrl(url)});
    QVERIFY(Drop(textIN(), data) != Qt::IgnoreAction);
    QCOMPARE(textIN()->toPlainText(), text);
    QVERIFY(Drop(textOUT(), data) != Qt::IgnoreAction);
    QCOMPARE(textOUT()->toPlainText(), text);
    QCOMPARE(textIN()->toPlainText(), text);
    QVERIFY(form->findChild<QMessageBox*>() == nullptr);
  }

  // The dropped text is an edit like any other: the input rule runs, and Undo brings the
  // earlier input back.
  void dropIsAnEdit() {
    const auto* convert = control<QPushButton>(QStringLiteral("CmdCovert"));
    const auto* qTag = control<QCheckBox>(QStringLiteral("ChkQTag"));
    QVERIFY(!convert->isEnabled());
    const std::unique_ptr<QMimeData> data = Files(
        {write(QStringLiteral("header.txt"), "@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n[00:01:00]a\r\n")});
    QCOMPARE(Drop(textIN(), *data), Qt::CopyAction);
    QVERIFY(convert->isEnabled());
    QVERIFY(qTag->isChecked());

    textIN()->setFocus();
    QTest::keyClick(textIN(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(textIN()->toPlainText(), QString());
    QVERIFY(!convert->isEnabled());
  }
};

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
