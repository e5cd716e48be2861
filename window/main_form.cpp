#include "window/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <utility>

#include "cli/file_text.h"
#include "service/conversion_service.h"
#include "window/exact_text_box.h"
#include "window/font_scale.h"
#include "window/layout_rule.h"
#include "window/speed_field.h"
#include "window/text_boundary.h"

namespace mirelune {

namespace {

// A key that types characters, as opposed to Tab (focus), Esc (the cancel button),
// Delete or a Ctrl shortcut such as paste, which edit without typing.
bool TypesCharacters(const QKeyEvent& key) {
  if (key.text().isEmpty()) return false;
  if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return false;
    default: return true;
  }
}

// The multi-line boxes scroll vertically only and wrap at their width; Tab moves on.
void SetUpTextBox(QPlainTextEdit* box) {
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setTabChangesFocus(true);
}

// A screen reader announces a control by its accessible name and description: its caption
// and tooltip, or `name` and `description` where the design gives it none.
void Announce(QWidget* control, const QString& name = {}, const QString& description = {}) {
  QString caption = name;
  if (auto* button = qobject_cast<QAbstractButton*>(control); button && caption.isEmpty()) caption = button->text();
  if (auto* group = qobject_cast<QGroupBox*>(control); group && caption.isEmpty()) caption = group->title();
  if (auto* label = qobject_cast<QLabel*>(control); label && caption.isEmpty()) caption = label->text();
  control->setAccessibleName(caption);
  control->setAccessibleDescription(description.isEmpty() ? control->toolTip() : description);
}

bool SelectAllOnCtrlA(QPlainTextEdit* box, int KeyCode, Qt::KeyboardModifiers Shift) {
  if (KeyCode != Qt::Key_A || Shift != Qt::ControlModifier) return false;
  box->selectAll();
  return true;
}

// The most bytes a dropped file may hold. A song's lyrics, word times and translation
// included, take a few tens of kilobytes; a file far larger is no lyric, most likely
// dropped by mistake, and would hold the window up while the box lays it out.
constexpr qint64 kLargestDroppedFile = qint64{16} << 20;

// The local files among what a drag carries, in its order.
QStringList LocalFiles(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

// A window-modal message opened without a nested event loop, so the window keeps
// running; tests find it as `objectName`.
void Tell(QWidget* window, QMessageBox::Icon icon, const QString& objectName, const QString& text) {
  auto* message = new QMessageBox(icon, window->windowTitle(), text, QMessageBox::Ok, window);
  message->setObjectName(objectName);
  message->setAttribute(Qt::WA_DeleteOnClose);
  message->open();
}

// Why a file's bytes gave no text, in the window's words.
QString FileProblemText(const cli::FileTextProblem& problem) {
  using Kind = cli::FileTextProblem::Kind;
  switch (problem.kind) {
    case Kind::NotText:
      // The reason as the command line gives it: the bytes and the encodings tried.
      return QStringLiteral("テキストとして読めません。\n%1").arg(QString::fromStdString(problem.reading));
    case Kind::TooLarge: break;
  }
  return QStringLiteral("大きすぎます。");
}

}  // namespace

template <class Control>
Control* MainForm::Place(QWidget* container, const char* name, TwipRect place) {
  auto* control = new Control(container);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(Pixels(place, scale));
  designPlaces.push_back({control, place});
  return control;
}

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Mirelune"));
  // Every size, so that a title bar or task switcher at any screen scale finds one to shrink, not to blow up.
  QIcon icon;
  const QDir icons(QStringLiteral(":/mirelune/icons"));
  for (const QString& image : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(image));
  setWindowIcon(icon);
  CreateControls();
  ConnectReactions();
  ApplyFontScale();
  resize(SmallestClientSize(scale));
  setMinimumSize(SmallestClientSize(scale));
  TextIN->setFocus();
}

void MainForm::CreateControls() {
  TextIN = Place<ExactTextBox>(this, "TextIN", {120, 120, 5775, 2535});
  TextOUT = Place<ExactTextBox>(this, "TextOUT", {120, 2760, 5775, 2535});
  SetUpTextBox(TextIN);
  SetUpTextBox(TextOUT);

  FrmMesSpeed = Place<QGroupBox>(this, "FrmMesSpeed", {6000, 120, 1815, 1215});
  FrmMesSpeed->setTitle(QStringLiteral("ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ"));
  TxtMasSpeed = Place<SpeedField>(FrmMesSpeed, "TxtMasSpeed", {240, 360, 495, 270});
  TxtMasSpeed->setText(QStringLiteral("50"));
  TxtMasSpeed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Every character must pass the character filter as a key; an input method's composition would bypass it.
  TxtMasSpeed->setAttribute(Qt::WA_InputMethodEnabled, false);
  TxtMasSpeed->setToolTip(
      QStringLiteral("通常の文字やタグ一つを表示または処理する時間です(ノーウェイトにするには0としてください)"));
  Label1 = Place<QLabel>(FrmMesSpeed, "Label1", {840, 360, 255, 255});
  Label1->setText(QStringLiteral("ms"));
  ChkQTag = Place<QCheckBox>(FrmMesSpeed, "ChkQTag", {120, 840, 1455, 255});
  ChkQTag->setText(QStringLiteral("\\_qタグの使用"));
  ChkQTag->setToolTip(QStringLiteral("ノーウェイトタグ(\\_q)を各行の先頭に挿入します"));

  FrmWait = Place<QGroupBox>(this, "FrmWait", {6000, 1440, 1815, 1215});
  FrmWait->setTitle(QStringLiteral("ｳｪｲﾄ"));
  OptNomalWait = Place<QRadioButton>(FrmWait, "OptNomalWait", {120, 360, 1335, 255});
  OptNomalWait->setText(QStringLiteral("通常ｳｪｲﾄﾀｸﾞ"));
  OptNomalWait->setToolTip(QStringLiteral("ウェイトとして従来タグ(\\w?)を使います"));
  OptHGWait = Place<QRadioButton>(FrmWait, "OptHGWait", {120, 720, 1575, 255});
  OptHGWait->setText(QStringLiteral("高精度ｳｪｲﾄﾀｸﾞ"));
  OptHGWait->setToolTip(QStringLiteral("ウェイトとして高精度ウェイトタグ(\\_w[?\?\?])を使います"));
  OptHGWait->setChecked(true);

  FrmOther = Place<QGroupBox>(this, "FrmOther", {6000, 2760, 1815, 1335});
  FrmOther->setTitle(QStringLiteral("その他"));
  ChkCTT = Place<QCheckBox>(FrmOther, "ChkCTT", {120, 240, 1335, 375});
  ChkCTT->setText(QStringLiteral("ﾀｲﾑﾀｸﾞ修正"));
  ChkCTT->setToolTip(QStringLiteral("ﾀｲﾑﾀｸﾞ直後にﾀｸﾞがあった場合ﾀｲﾑﾀｸﾞの方を修正する"));
  ChkCTT->setChecked(true);
  ChkTagNW = Place<QCheckBox>(FrmOther, "ChkTagNW", {120, 600, 1575, 255});
  ChkTagNW->setText(QStringLiteral("通常ﾀｸﾞﾉｰｳｪｲﾄ"));
  ChkTagNW->setToolTip(QStringLiteral("通常のﾀｸﾞをﾉｰｳｪｲﾄで計算します(Talvane33.60以降)"));
  ChkTagNW->setChecked(true);
  ChkReverse = Place<QCheckBox>(FrmOther, "ChkReverse", {120, 960, 1335, 255});
  ChkReverse->setText(QStringLiteral("逆変換"));
  ChkReverse->setToolTip(QStringLiteral("逆変換を行います"));

  CmdCovert = Place<QPushButton>(this, "CmdCovert", {6120, 4200, 1575, 495});
  CmdCovert->setText(QStringLiteral("変換"));
  CmdCovert->setEnabled(false);
  CmdClear = Place<QPushButton>(this, "CmdClear", {6120, 4680, 1575, 495});
  CmdClear->setText(QStringLiteral("クリア"));
  // The window has no default button: Enter presses neither.
  CmdCovert->setAutoDefault(false);
  CmdClear->setAutoDefault(false);

  ChkOmake = Place<QCheckBox>(FrmOther, "ChkOmake", {1320, 960, 255, 255});
  ChkOmake->setToolTip(QStringLiteral("おまけ機能"));

  Announce(TextIN, QStringLiteral("入力"), QStringLiteral("変換する歌詞"));
  Announce(TextOUT, QStringLiteral("出力"), QStringLiteral("変換の結果"));
  Announce(FrmMesSpeed, {}, QStringLiteral("メッセージスピードと\\_qタグ"));
  Announce(TxtMasSpeed, FrmMesSpeed->title());
  Announce(Label1, {}, QStringLiteral("ミリ秒"));
  Announce(ChkQTag);
  Announce(FrmWait, {}, QStringLiteral("ウェイトタグの種類"));
  Announce(OptNomalWait);
  Announce(OptHGWait);
  Announce(FrmOther, {}, QStringLiteral("その他の設定"));
  Announce(ChkCTT);
  Announce(ChkTagNW);
  Announce(ChkReverse);
  Announce(CmdCovert, {}, QStringLiteral("入力を変換して出力に表示します"));
  Announce(CmdClear, {}, QStringLiteral("出力を空にします(Esc)"));
  Announce(ChkOmake, ChkOmake->toolTip());

  // Qt's own chain, for accessibility tools; focusNextPrevChild walks the same order.
  const std::array<QWidget*, 12> tabOrder = TabOrder();
  for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

QStringList MainForm::Captions() const {
  QStringList captions{Label1->text(), FrmMesSpeed->title(), FrmWait->title(), FrmOther->title()};
  for (const QAbstractButton* button : std::array<const QAbstractButton*, 8>{
           ChkQTag, OptNomalWait, OptHGWait, ChkCTT, ChkTagNW, ChkReverse, CmdCovert, CmdClear}) {
    captions << button->text();
  }
  return captions;
}

std::array<QWidget*, 12> MainForm::TabOrder() const {
  return {TextIN, TextOUT,  TxtMasSpeed, ChkQTag,   OptNomalWait, OptHGWait,
          ChkCTT, ChkTagNW, ChkReverse,  CmdCovert, CmdClear,     ChkOmake};
}

void MainForm::ConnectReactions() {
  connect(TxtMasSpeed, &QLineEdit::textChanged, this, &MainForm::TxtMasSpeed_Change);
  connect(TextIN, &QPlainTextEdit::textChanged, this, &MainForm::TextIN_Change);
  connect(ChkQTag, &QCheckBox::toggled, this, &MainForm::ChkQTag_Click);
  connect(ChkReverse, &QCheckBox::toggled, this, &MainForm::ChkReverse_Click);
  connect(ChkOmake, &QCheckBox::toggled, this, &MainForm::ChkOmake_Click);
  connect(CmdCovert, &QPushButton::clicked, this, &MainForm::CmdCovert_Click);
  connect(CmdClear, &QPushButton::clicked, this, &MainForm::CmdClear_Click);

  // Esc is the cancel key wherever the focus is in the window, as for a dialog's cancel button.
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  cancel->setContext(Qt::WindowShortcut);
  connect(cancel, &QShortcut::activated, CmdClear, &QPushButton::click);

  TxtMasSpeed->installEventFilter(this);
  TextIN->installEventFilter(this);
  TextOUT->installEventFilter(this);
  TextIN->viewport()->installEventFilter(this);
  TextOUT->viewport()->installEventFilter(this);
}

void MainForm::Beep() { QApplication::beep(); }

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TxtMasSpeed) return FilterSpeedInput(event);
  // A text box takes drags on its viewport, which hands them to the box's own handlers
  // without passing the box's event filters.
  if (watched == TextIN->viewport() || watched == TextOUT->viewport()) return TextBox_FileDrop(event);
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == TextIN) return TextIN_KeyDown(key->key(), key->modifiers());
  if (watched == TextOUT) return TextOUT_KeyDown(key->key(), key->modifiers());
  return false;
}

bool MainForm::FilterSpeedInput(QEvent* event) {
  QString typed;
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (TypesCharacters(*key)) typed = key->text();
  } else if (event->type() == QEvent::InputMethod) {
    typed = static_cast<QInputMethodEvent*>(event)->commitString();
  }
  for (const QChar c : typed) {
    if (!TxtMasSpeed_KeyPress(c.unicode())) return true;
  }
  return false;
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void MainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Form_Resize();
}

void MainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The controls exist once the constructor is done; until then there is nothing to lay out.
  if (event->type() == QEvent::FontChange && TextIN != nullptr) ApplyFontScale();
}

void MainForm::ApplyFontScale() {
  const TwipScale fontScale = ScaleForFont(font(), Captions());
  if (fontScale == scale) return;
  // A window still at its smallest size keeps to it; one the user made larger keeps its size.
  const bool atSmallest = size() == SmallestClientSize(scale);
  scale = fontScale;
  for (const DesignPlace& placed : designPlaces) placed.control->setGeometry(Pixels(placed.place, scale));
  setMinimumSize(SmallestClientSize(scale));
  if (atSmallest) resize(SmallestClientSize(scale));
  Form_Resize();
}

bool MainForm::focusNextPrevChild(bool next) {
  QRadioButton* const selectedOption = OptNomalWait->isChecked() ? OptNomalWait : OptHGWait;
  QRadioButton* const otherOption = selectedOption == OptNomalWait ? OptHGWait : OptNomalWait;
  std::array<QWidget*, 11> stops{};
  const std::array<QWidget*, 12> tabOrder = TabOrder();
  std::copy_if(tabOrder.begin(), tabOrder.end(), stops.begin(), [&](QWidget* c) { return c != otherOption; });
  QWidget* current = focusWidget();
  if (current == OptNomalWait || current == OptHGWait) current = selectedOption;
  const int count = int(stops.size());
  int at = next ? count - 1 : 0;  // from outside the chain, Tab starts at the first stop, Shift+Tab at the last
  for (int i = 0; i < count; ++i) {
    if (stops[std::size_t(i)] == current) at = i;
  }
  for (int step = 1; step <= count; ++step) {
    QWidget* const stop = stops[std::size_t((at + (next ? step : count - step)) % count)];
    if (stop->isEnabled() && stop->isVisibleTo(this)) {
      stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

void MainForm::Form_Resize() {
  if (isMinimized()) return;
  const QSize corrected = size().expandedTo(SmallestClientSize(scale));
  if (corrected != size()) resize(corrected);
  const MovingControls<QRect> places = PixelLayout(corrected, scale);
  TextIN->setGeometry(places.TextIN);
  TextOUT->setGeometry(places.TextOUT);
  FrmMesSpeed->setGeometry(places.FrmMesSpeed);
  FrmWait->setGeometry(places.FrmWait);
  FrmOther->setGeometry(places.FrmOther);
  CmdCovert->setGeometry(places.CmdCovert);
  CmdClear->setGeometry(places.CmdClear);
}

bool MainForm::TxtMasSpeed_KeyPress(char16_t KeyAscii) {
  if (SpeedFieldTakes(KeyAscii)) return true;
  Beep();
  return false;
}

void MainForm::TxtMasSpeed_Change() {
  const QString normalised = NormalisedSpeed(TxtMasSpeed->text());
  // The replacement is a change too and runs this reaction again, which then finds it valid.
  if (normalised != TxtMasSpeed->text()) TxtMasSpeed->setText(normalised);
}

void MainForm::TextIN_Change() {
  QTextDocument* const document = TextIN->document();
  if (document->isEmpty()) {
    CmdCovert->setEnabled(false);
    return;
  }
  CmdCovert->setEnabled(true);
  // The rule only ever checks the box; toggled then runs ChkQTag_Click when it was clear.
  if (HeaderAsksForQTag(document->toRawText())) ChkQTag->setChecked(true);
}

void MainForm::ChkQTag_Click(bool checked) {
  if (checked) TxtMasSpeed->setText(QStringLiteral("0"));
  TxtMasSpeed->setEnabled(!checked);
}

void MainForm::ChkReverse_Click(bool checked) {
  for (QWidget* control : std::array<QWidget*, 3>{OptHGWait, OptNomalWait, ChkCTT}) control->setEnabled(!checked);
}

void MainForm::ChkOmake_Click(bool checked) {
  for (QWidget* control :
       std::array<QWidget*, 7>{TxtMasSpeed, ChkQTag, OptNomalWait, OptHGWait, ChkCTT, ChkTagNW, ChkReverse}) {
    control->setEnabled(!checked);
  }
}

ConvertOptions MainForm::OptionsFromControls() const {
  ConvertOptions options;
  options.MasSpeed = TxtMasSpeed->text().toInt();
  options.QTag = ChkQTag->isChecked();
  options.NomalWait = OptNomalWait->isChecked();
  options.CTT = ChkCTT->isChecked();
  options.TagNW = ChkTagNW->isChecked();
  options.ReverseMode = ChkReverse->isChecked();
  options.OmakeMode = ChkOmake->isChecked();
  return options;
}

void MainForm::CmdCovert_Click() {
  // Running out of memory anywhere on the way is the same outcome as a result past the
  // bound: the conversion cannot complete. TextOUT is emptied so that no earlier result
  // can be taken for this one. The input rule has run as the text changed, and the user
  // may have cleared \_q since; the box holds CR LF lines already.
  try {
    ConversionRequest request{ToCrLf(TextIN->document()->toRawText()), {}, OptionsFromControls(), {}, false, false};
    const Expected<ConversionOutcome, ConversionRefusal> outcome = ConvertText(std::move(request));
    if (outcome) {
      TextOUT->setPlainText(ShownText(outcome->text));
      return;
    }
  } catch (const std::bad_alloc&) {
  }
  TextOUT->clear();
  TellResultTooLarge();
}

void MainForm::TellResultTooLarge() {
  Tell(this, QMessageBox::Warning, QStringLiteral("ResultTooLargeMessage"),
       QStringLiteral("変換結果が大きくなりすぎるため、変換できませんでした。\n"
                      "入力を分けて変換してください。"));
}

bool MainForm::TextBox_FileDrop(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);  // a drag's enter and move events are drop events too
  const QStringList paths = LocalFiles(drop->mimeData());
  if (paths.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) return false;
  // Always a copy: a file manager that proposes a move would delete the file once it is read.
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type != QEvent::Drop) return true;
  if (ReadIntoTextIN(paths.front()) && paths.size() > 1) {
    Tell(this, QMessageBox::Information, QStringLiteral("FirstFileOnlyMessage"),
         QStringLiteral("%1 個のファイルのうち、最初の「%2」だけを読み込みました。\n"
                        "入力に読み込めるファイルは一度に一つです。")
             .arg(QString::number(paths.size()), QFileInfo(paths.front()).fileName()));
  }
  return true;
}

bool MainForm::ReadIntoTextIN(const QString& path) {
  const QFileInfo info(path);
  const auto refuse = [&](const QString& why) {
    Tell(this, QMessageBox::Warning, QStringLiteral("FileNotReadMessage"),
         QStringLiteral("「%1」を読み込めませんでした: %2\n入力は変わっていません。").arg(info.fileName(), why));
    return false;
  };
  // A directory, a pipe or a device is no lyric file, and reading a pipe could wait forever.
  if (!info.isFile()) {
    return refuse(info.exists() ? QStringLiteral("ファイルではありません。")
                                : QStringLiteral("ファイルがありません。"));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return refuse(file.errorString());
  // One byte more than the bound tells a file past it, even one that grew since its size was read.
  const QByteArray bytes = file.read(kLargestDroppedFile + 1);
  if (file.error() != QFileDevice::NoError) return refuse(file.errorString());
  if (bytes.size() > kLargestDroppedFile) {
    return refuse(QStringLiteral("大きすぎます(%1 MB まで)。").arg(kLargestDroppedFile >> 20));
  }
  // Running out of memory on the way means the same to the user as a file too large.
  Expected<std::u16string, cli::FileTextProblem> text{
      Unexpected{cli::FileTextProblem{.kind = cli::FileTextProblem::Kind::TooLarge}}};
  try {
    text = cli::FileText(std::string_view(bytes.constData(), std::size_t(bytes.size())), info.fileName().toStdString());
  } catch (const std::bad_alloc&) {
  }
  if (!text) return refuse(FileProblemText(text.error()));

  // One edit over the whole text, as a paste over a selection, so that Undo brings the
  // earlier input back; the change runs the input rule as any other does.
  QString shown = QString::fromStdU16String(*text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor cursor(TextIN->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(shown);
  TextIN->moveCursor(QTextCursor::Start);
  return true;
}

void MainForm::CmdClear_Click() { TextOUT->clear(); }

bool MainForm::TextIN_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift) {
  return SelectAllOnCtrlA(TextIN, KeyCode, Shift);
}

bool MainForm::TextOUT_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift) {
  return SelectAllOnCtrlA(TextOUT, KeyCode, Shift);
}

}  // namespace mirelune
