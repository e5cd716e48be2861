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
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "cli/file_text.h"
#include "service/form_model.h"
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

// A design text as Qt holds it.
QString Text(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())).toString(); }

QWidget*& At(std::array<QWidget*, kFormControls>& controls, FormControl control) {
  return controls[static_cast<std::size_t>(control)];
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

QWidget* MainForm::Create(const ControlDesign& design) {
  QWidget* const container = design.container ? At(controls, *design.container) : this;
  const QString caption = Text(design.caption);
  QWidget* control = nullptr;
  switch (design.kind) {
    case ControlKind::TextBox: {
      auto* box = new ExactTextBox(container);
      SetUpTextBox(box);
      control = box;
      break;
    }
    case ControlKind::GroupBox: control = new QGroupBox(caption, container); break;
    case ControlKind::SpeedField: {
      auto* field = new SpeedField(container);
      field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Every character must pass the character filter as a key; an input method's composition would bypass it.
      field->setAttribute(Qt::WA_InputMethodEnabled, false);
      control = field;
      break;
    }
    case ControlKind::Label: control = new QLabel(caption, container); break;
    case ControlKind::CheckBox: control = new QCheckBox(caption, container); break;
    case ControlKind::OptionButton: control = new QRadioButton(caption, container); break;
    case ControlKind::Button: {
      auto* button = new QPushButton(caption, container);
      // The window has no default button: Enter presses neither.
      button->setAutoDefault(false);
      control = button;
      break;
    }
  }
  control->setObjectName(QString::fromLatin1(design.name.data(), qsizetype(design.name.size())));
  control->setToolTip(Text(design.toolTip));
  control->setAccessibleName(Text(design.accessibleName));
  control->setAccessibleDescription(Text(design.accessibleDescription));
  control->setGeometry(Pixels(design.place, scale));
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
  // A group box comes before the controls it holds.
  for (const ControlDesign& design : FormDesign()) At(controls, design.control) = Create(design);
  TextIN = qobject_cast<QPlainTextEdit*>(At(controls, FormControl::TextIN));
  TextOUT = qobject_cast<QPlainTextEdit*>(At(controls, FormControl::TextOUT));
  TxtMasSpeed = qobject_cast<QLineEdit*>(At(controls, FormControl::TxtMasSpeed));
  OptNomalWait = qobject_cast<QRadioButton*>(At(controls, FormControl::OptNomalWait));
  OptHGWait = qobject_cast<QRadioButton*>(At(controls, FormControl::OptHGWait));
  CmdCovert = qobject_cast<QPushButton*>(At(controls, FormControl::CmdCovert));
  CmdClear = qobject_cast<QPushButton*>(At(controls, FormControl::CmdClear));
  ShowModel();

  // Qt's own chain, for accessibility tools; focusNextPrevChild walks the same order.
  const std::array<QWidget*, 12> tabOrder = TabOrder();
  for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

QStringList MainForm::Captions() const {
  QStringList captions;
  for (const ControlDesign& design : FormDesign()) {
    if (!design.caption.empty()) captions << Text(design.caption);
  }
  return captions;
}

std::array<QWidget*, 12> MainForm::TabOrder() const {
  std::array<QWidget*, 12> order{};
  std::ranges::transform(FormTabOrder(), order.begin(),
                         [&](FormControl control) { return controls[static_cast<std::size_t>(control)]; });
  return order;
}

void MainForm::ConnectReactions() {
  connect(TxtMasSpeed, &QLineEdit::textChanged, this, &MainForm::TxtMasSpeed_Change);
  connect(TextIN, &QPlainTextEdit::textChanged, this, &MainForm::TextIN_Change);
  for (const ControlDesign& design : FormDesign()) {
    if (auto* box = qobject_cast<QAbstractButton*>(At(controls, design.control)); box && box->isCheckable()) {
      connect(box, &QAbstractButton::toggled, this,
              [this, control = design.control](bool checked) { Check_Click(control, checked); });
    }
  }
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
  for (const ControlDesign& design : FormDesign())
    At(controls, design.control)->setGeometry(Pixels(design.place, scale));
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
  At(controls, FormControl::FrmMesSpeed)->setGeometry(places.FrmMesSpeed);
  At(controls, FormControl::FrmWait)->setGeometry(places.FrmWait);
  At(controls, FormControl::FrmOther)->setGeometry(places.FrmOther);
  CmdCovert->setGeometry(places.CmdCovert);
  CmdClear->setGeometry(places.CmdClear);
}

bool MainForm::TxtMasSpeed_KeyPress(char16_t KeyAscii) {
  if (model.TxtMasSpeed_KeyPress(KeyAscii)) return true;
  Beep();
  return false;
}

void MainForm::TxtMasSpeed_Change(const QString& text) {
  if (showingModel) return;
  const QStringView typed(text);
  model.TxtMasSpeed_Change(std::u16string_view(typed.utf16(), std::size_t(typed.size())));
  ShowModel();
}

void MainForm::TextIN_Change() {
  if (showingModel) return;
  model.TextIN_Change(ToCrLf(TextIN->document()->toRawText()));
  ShowModel();
}

void MainForm::Check_Click(FormControl control, bool checked) {
  if (showingModel) return;
  model.SetChecked(control, checked);
  ShowModel();
}

void MainForm::ShowModel() {
  const QScopedValueRollback<bool> showing(showingModel, true);
  for (const ControlDesign& design : FormDesign()) {
    QWidget* const control = At(controls, design.control);
    // A replaced speed is written before its field is disabled, as the \_q interlock does.
    if (design.control == FormControl::TxtMasSpeed) {
      const QString speed = Text(model.SpeedText());
      // Writing a text the field holds already would move its cursor to the end.
      if (TxtMasSpeed->text() != speed) TxtMasSpeed->setText(speed);
    }
    if (auto* box = qobject_cast<QAbstractButton*>(control); box && box->isCheckable()) {
      box->setChecked(model.Checked(design.control));
    }
    control->setEnabled(model.Enabled(design.control));
  }
}

void MainForm::CmdCovert_Click() {
  // Running out of memory while the text crosses to the conversion or back is the same
  // outcome as within it. TextOUT is emptied so that no earlier result can be taken for
  // this one.
  std::u16string_view refusal = ResultTooLargeMessage();
  try {
    const Expected<ConversionOutcome, std::u16string_view> outcome =
        model.CmdCovert_Click(ToCrLf(TextIN->document()->toRawText()));
    if (outcome) {
      TextOUT->setPlainText(ShownText(outcome->text));
      return;
    }
    refusal = outcome.error();
  } catch (const std::bad_alloc&) {
  }
  TextOUT->clear();
  Tell(this, QMessageBox::Warning, QStringLiteral("ResultTooLargeMessage"), Text(refusal));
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
