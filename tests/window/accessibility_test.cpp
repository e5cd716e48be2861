// What a screen reader finds in the real MainForm: its accessibility tree, walked from the window.

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QTest>
#include <memory>

#include "window/main_form.h"

namespace {

// Object names the tests look for. A control missing from this list is never collected, so it is
// neither checked nor found by name.
const QStringList kControls = {
    QStringLiteral("TextIN"),      QStringLiteral("TextOUT"),      QStringLiteral("FrmMesSpeed"),
    QStringLiteral("TxtMasSpeed"), QStringLiteral("Label1"),       QStringLiteral("ChkQTag"),
    QStringLiteral("FrmWait"),     QStringLiteral("OptNomalWait"), QStringLiteral("OptHGWait"),
    QStringLiteral("FrmOther"),    QStringLiteral("ChkCTT"),       QStringLiteral("ChkTagNW"),
    QStringLiteral("ChkReverse"),  QStringLiteral("CmdCovert"),    QStringLiteral("CmdClear"),
    QStringLiteral("ChkOmake")};

// Every interface under `node` whose object is a named control, by the control's name.
void Collect(QAccessibleInterface* node, QHash<QString, QAccessibleInterface*>& found) {
  // Qt may hand back no interface for an object or child, so the walk stops there rather than
  // dereferencing null.
  if (node == nullptr) return;
  // Only listed controls are kept, and a later interface with the same name replaces the earlier
  // one.
  if (QObject* object = node->object(); object != nullptr && kControls.contains(object->objectName())) {
    found.insert(object->objectName(), node);
  }
  // Recurses into every child, so controls nested inside group boxes are found as well.
  for (int i = 0; i < node->childCount(); ++i) Collect(node->child(i), found);
}

// Qt Test runs init before and cleanup after every test slot. Each test therefore gets a new,
// shown MainForm and a tree collected from that form.
class AccessibilityTest : public QObject {
  Q_OBJECT

  std::unique_ptr<mirelune::MainForm> form;
  // Interfaces by control name, filled in init and valid only while the form built there lives.
  QHash<QString, QAccessibleInterface*> tree;

 private slots:
  void init() {
    form = std::make_unique<mirelune::MainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Cleared because it still holds interfaces of the form from the previous test, which is gone.
    tree.clear();
    Collect(QAccessible::queryAccessibleInterface(form.get()), tree);
  }
  // Destroys the form after each test, so no window or check state carries over to the next.
  void cleanup() { form.reset(); }

  // A missing node ends the test with QFAIL before text() could be called through a null pointer.
  void everyControlIsInTheTreeWithANameAndDescription() {
    for (const QString& control : kControls) {
      QAccessibleInterface* node = tree.value(control);
      if (node == nullptr) QFAIL(qPrintable(control + QStringLiteral(" is not in the accessibility tree")));
      QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(control + QStringLiteral(" has no name")));
      QVERIFY2(!node->text(QAccessible::Description).isEmpty(),
               qPrintable(control + QStringLiteral(" has no description")));
    }
  }

  // One row per control: its object name, expected role, accessible name and description. Rows are
  // fetched by the first column, not by the row's title.
  void announces_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");  // empty: the control's tooltip

    QTest::newRow("TextIN") << "TextIN" << QAccessible::EditableText << "入力"
                            << "変換する歌詞";
    QTest::newRow("TextOUT") << "TextOUT" << QAccessible::EditableText << "出力"
                             << "変換の結果";
    // FrmMesSpeed and TxtMasSpeed expect the same name, so only the role and description tell them
    // apart.
    QTest::newRow("FrmMesSpeed") << "FrmMesSpeed" << QAccessible::Grouping << "ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ"
                                 << "メッセージスピードと\\_qタグ";
    QTest::newRow("TxtMasSpeed") << "TxtMasSpeed" << QAccessible::EditableText << "ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ"
                                 << "";
    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText << "ms"
                            << "ミリ秒";
    QTest::newRow("ChkQTag") << "ChkQTag" << QAccessible::CheckBox << "\\_qタグの使用"
                             << "";
    QTest::newRow("FrmWait") << "FrmWait" << QAccessible::Grouping << "ｳｪｲﾄ"
                             << "ウェイトタグの種類";
    QTest::newRow("OptNomalWait") << "OptNomalWait" << QAccessible::RadioButton << "通常ｳｪｲﾄﾀｸﾞ"
                                  << "";
    QTest::newRow("OptHGWait") << "OptHGWait" << QAccessible::RadioButton << "高精度ｳｪｲﾄﾀｸﾞ"
                               << "";
    QTest::newRow("FrmOther") << "FrmOther" << QAccessible::Grouping << "その他"
                              << "その他の設定";
    QTest::newRow("ChkCTT") << "ChkCTT" << QAccessible::CheckBox << "ﾀｲﾑﾀｸﾞ修正"
                            << "";
    QTest::newRow("ChkTagNW") << "ChkTagNW" << QAccessible::CheckBox << "通常ﾀｸﾞﾉｰｳｪｲﾄ"
                              << "";
    QTest::newRow("ChkReverse") << "ChkReverse" << QAccessible::CheckBox << "逆変換"
                                << "";
    QTest::newRow("CmdCovert") << "CmdCovert" << QAccessible::Button << "変換"
                               << "入力を変換して出力に表示します";
    QTest::newRow("CmdClear") << "CmdClear" << QAccessible::Button << "クリア"
                              << "出力を空にします(Esc)";
    QTest::newRow("ChkOmake has no caption") << "ChkOmake" << QAccessible::CheckBox << "おまけ機能"
                                             << "";
  }

  // An empty expected description stands for the widget's tooltip. The final check makes sure that
  // tooltip is not empty either, so every row announces something.
  void announces() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* node = tree.value(control);
    QVERIFY(node != nullptr);
    QCOMPARE(node->role(), role);
    QCOMPARE(node->text(QAccessible::Name), name);
    // The tooltip can be read only from a QWidget, so a node whose object is not one fails here.
    const auto* widget = qobject_cast<QWidget*>(node->object());
    QVERIFY(widget != nullptr);
    QCOMPARE(node->text(QAccessible::Description), description.isEmpty() ? widget->toolTip() : description);
    QVERIFY2(!node->text(QAccessible::Description).isEmpty(), "the control has a tooltip to describe it");
  }

  // A check box's state reaches the screen reader as the user changes it.
  void checkStateFollowsTheControl() {
    // Checking ChkOmake is expected to disable TxtMasSpeed, and both changes must show in
    // interfaces collected before the click.
    QAccessibleInterface* node = tree.value(QStringLiteral("ChkOmake"));
    QAccessibleInterface* speed = tree.value(QStringLiteral("TxtMasSpeed"));
    if (node == nullptr || speed == nullptr) QFAIL("ChkOmake and TxtMasSpeed are in the accessibility tree");
    QVERIFY(!node->state().checked);
    // A real mouse click, so the check box toggles through its own event handling rather than by a
    // setter.
    QTest::mouseClick(qobject_cast<QWidget*>(node->object()), Qt::LeftButton);
    QVERIFY(node->state().checked);
    QVERIFY(speed->state().disabled);
  }
};

}  // namespace

// Builds main with an application object and runs every private slot as a test. The moc include
// supplies the Q_OBJECT code for this class.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
