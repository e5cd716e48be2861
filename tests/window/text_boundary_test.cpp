// Line breaks between the editors and the conversion, and the input rule's header question.

#include "window/text_boundary.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

// CR and LF made visible, so a failing row shows where the line breaks went.
QString Visible(QString text) {
  // The replacements contain no CR or LF, so the order of the two does not matter: "a\r\nb"
  // becomes "a\\r\\nb".
  return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

const QString kParagraph(QChar::ParagraphSeparator);
const QString kLineSeparator(QChar::LineSeparator);
// The header key the input rule looks for at the start of a line.
const QString kKey = QStringLiteral("@CorviselSakuraScriptLyricsPrimary=");

}  // namespace

class TextBoundaryTest : public QObject {
  Q_OBJECT

 private slots:
  void toCrLf_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("crlf");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no line break") << QStringLiteral("歌詞") << QStringLiteral("歌詞");
    // Each U+2029 becomes one CR LF, so two in a row leave an empty line between "a" and "b".
    QTest::newRow("paragraph separators") << "a" + kParagraph + kParagraph + "b" << QStringLiteral("a\r\n\r\nb");
    QTest::newRow("line separator from Shift+Enter") << "a" + kLineSeparator + "b" << QStringLiteral("a\r\nb");
    QTest::newRow("LF, at both ends") << QStringLiteral("\na\n") << QStringLiteral("\r\na\r\n");
    // Line breaks at every place in and after a run of four units, which the scan tests at once.
    QTest::newRow("breaks at every offset")
        << "abcdefg" + kParagraph + "hij" + kLineSeparator + "klmnopq\nr" + kParagraph
        << QStringLiteral("abcdefg\r\nhij\r\nklmnopq\r\nr\r\n");
    // Characters whose code units sit next to a line break's, or share a byte with one, must pass
    // through unchanged.
    QTest::newRow("neighbours of the line breaks stay") << QStringLiteral("\u2027\u202A\u0B0A\u200A\u0009\u000B")
                                                        << QStringLiteral("\u2027\u202A\u0B0A\u200A\u0009\u000B");
  }

  void toCrLf() {
    QFETCH(QString, raw);
    QFETCH(QString, crlf);
    // ToCrLf returns UTF-16, which is turned back into a QString only for the comparison.
    const std::u16string text = mirelune::ToCrLf(raw);
    QCOMPARE(Visible(QString::fromStdU16String(text)), Visible(crlf));
  }

  // The editor itself turns each CR LF of a result into one line break of its own.
  void shownText_data() {
    QTest::addColumn<QString>("crlf");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("blocks");
    // An empty editor still has one block.
    QTest::newRow("empty") << QString() << QString() << 1;
    // Three line breaks give four blocks, the last of them empty.
    QTest::newRow("lines") << QStringLiteral("[00:01:00]あ\\_w[850]い\r\n\r\n//c\r\n")
                           << QStringLiteral("[00:01:00]あ\\_w[850]い\n\n//c\n") << 4;
    QTest::newRow("no final line break") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb") << 2;
  }

  void shownText() {
    QFETCH(QString, crlf);
    QFETCH(QString, shown);
    QFETCH(int, blocks);
    const std::u16string result = crlf.toStdU16String();
    QPlainTextEdit box;
    // ShownText turns each CR LF into one break; toPlainText reports every block break as LF.
    box.setPlainText(mirelune::ShownText(result));
    QCOMPARE(Visible(box.toPlainText()), Visible(shown));
    QCOMPARE(box.blockCount(), blocks);
  }

  // From the rows: only the first line that starts with the key counts, it must be followed by a
  // line break, and it asks only when "\_q" comes before "%ILYX" on it.
  void headerAsksForQTag_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("asks");
    const QString p = kParagraph;
    QTest::newRow("no header") << "abc" + p + "def" << false;
    QTest::newRow("first line") << kKey + "\\_q%ILYX\\e" + p + "[00:01:00]a" << true;
    QTest::newRow("after a paragraph separator") << "x" + p + kKey + "\\_q%ILYX\\e" + p << true;
    QTest::newRow("after a line separator") << "x" + kLineSeparator + kKey + "\\_q%ILYX\\e" + kLineSeparator << true;
    QTest::newRow("last line without a line break") << "x" + p + kKey + "\\_q%ILYX\\e" << false;
    QTest::newRow("marker first") << kKey + "%ILYX\\_q" + p << false;
    QTest::newRow("key not at a line start") << " " + kKey + "\\_q%ILYX" + p << false;
    QTest::newRow("only the first header counts") << kKey + "%ILYX" + p + kKey + "\\_q%ILYX" + p << false;
  }

  void headerAsksForQTag() {
    QFETCH(QString, raw);
    QFETCH(bool, asks);
    QCOMPARE(mirelune::HeaderAsksForQTag(raw), asks);
  }
};

QTEST_MAIN(TextBoundaryTest)
#include "text_boundary_test.moc"
