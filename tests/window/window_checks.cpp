/*
 * Checks the real window against two standards: the room its style gives each text, and a table of
 * design positions in twips scaled to pixels. TextAreas and ClippedCaptions walk the same kinds of
 * children (buttons with text, labels, line edits, group boxes) through helpers that ask the style
 * where the text goes; ClippedCaptions compares each against the ink the font needs.
 * MisplacedControls scales every table row by a factor of pixels per 15 twips, moves the text
 * boxes, frames and command buttons with the window's width and height, and allows 1.5 pixels of
 * rounding. FactorOf reads that factor back from the minimum width.
 */
#include "tests/window/window_checks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <cmath>

namespace window_checks {

namespace {

// The control table: each control's place on its container in twips at the design font.
struct DesignRow {
  const char* name;
  double left;
  double top;
  double width;
  double height;
};

// Left and top are relative to each control's container. The rows for the text boxes, frames and
// command buttons are only a starting point; MisplacedControls moves or resizes them with the
// window.
constexpr DesignRow kControlTable[] = {
    {"TextIN", 120, 120, 5775, 2535},     {"TextOUT", 120, 2760, 5775, 2535},    {"FrmMesSpeed", 6000, 120, 1815, 1215},
    {"TxtMasSpeed", 240, 360, 495, 270},  {"Label1", 840, 360, 255, 255},        {"ChkQTag", 120, 840, 1455, 255},
    {"FrmWait", 6000, 1440, 1815, 1215},  {"OptNomalWait", 120, 360, 1335, 255}, {"OptHGWait", 120, 720, 1575, 255},
    {"FrmOther", 6000, 2760, 1815, 1335}, {"ChkCTT", 120, 240, 1335, 375},       {"ChkTagNW", 120, 600, 1575, 255},
    {"ChkReverse", 120, 960, 1335, 255},  {"CmdCovert", 6120, 4200, 1575, 495},  {"CmdClear", 6120, 4680, 1575, 495},
    {"ChkOmake", 1320, 960, 255, 255},
};

// Three roundings to whole pixels meet in TextOUT's top.
constexpr double kRounding = 1.5;

// Gives "x,y wxh" in whole pixels, e.g. "8,184 385x169".
QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The same form with one decimal, for expected places that fall between pixels.
QString Describe(const QRectF& r) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(r.x(), 0, 'f', 1)
      .arg(r.y(), 0, 'f', 1)
      .arg(r.width(), 0, 'f', 1)
      .arg(r.height(), 0, 'f', 1);
}

// The pixels `text` covers in `widget`'s font.
QRect Ink(const QWidget& widget, const QString& text) { return widget.fontMetrics().boundingRect(text); }

// Room for the text of a check box, option button or push button, as the style lays it out.
QRect TextRoom(const QAbstractButton& button) {
  // initFrom copies state, rect, font and palette, but not the text, which is set next so the
  // style can size its contents.
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  // A button is at most one of these types, so a later test never undoes an earlier one; any other
  // button keeps the push button's contents rect.
  if (qobject_cast<const QCheckBox*>(&button) != nullptr) element = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(&button) != nullptr) element = QStyle::SE_RadioButtonContents;
  return button.style()->subElementRect(element, &option, &button);
}

QRect TitleRoom(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  // A 1-pixel line and both frame and label subcontrols make the style place the label as for a
  // box drawing both.
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
}

QRect FieldTextRoom(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  // The rect is set from the field's own, and the frame width is taken from the style's default
  // metric, so the contents rect matches the field's present size.
  option.rect = field.rect();
  option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
  // QLineEdit keeps 2 pixels free at each side of its text and 1 above and below.
  return field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field).adjusted(2, 1, -2, -1);
}

// Only the size of the ink is compared with the room, not its position; a fault reads like
// "ChkQTag: "…" needs 90x15 pixels, has 0,0 80x15".
void CheckRoom(QStringList& faults, const QWidget& control, const QString& text, const QRect& room) {
  const QRect ink = Ink(control, text);
  if (ink.width() > room.width() || ink.height() > room.height()) {
    faults << QStringLiteral("%1: \"%2\" needs %3x%4 pixels, has %5")
                  .arg(control.objectName(), text)
                  .arg(ink.width())
                  .arg(ink.height())
                  .arg(Describe(room));
  }
}

}  // namespace

// Plain-text boxes contribute their viewport's whole rect, in the viewport's own coordinates;
// buttons without text are skipped.
std::vector<TextArea> TextAreas(const QWidget& form) {
  std::vector<TextArea> areas;
  for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) areas.push_back({button, TextRoom(*button)});
  }
  for (const QLabel* label : form.findChildren<QLabel*>()) areas.push_back({label, label->contentsRect()});
  for (const QLineEdit* field : form.findChildren<QLineEdit*>()) areas.push_back({field, FieldTextRoom(*field)});
  for (const QGroupBox* group : form.findChildren<QGroupBox*>()) areas.push_back({group, TitleRoom(*group)});
  for (const QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) {
    areas.push_back({box->viewport(), box->viewport()->rect()});
  }
  return areas;
}

// E.g. a font 15 pixels high whose 9-pt twin is 12 gives 1.25; a font smaller than 9 pt gives 1
// because of the floor.
double HeightFactor(const QFont& font) {
  QFont design = font;
  design.setPointSize(9);
  return std::max(1.0, QFontMetricsF(font).height() / QFontMetricsF(design).height());
}

// The smallest width is 7875 twips, so 525 pixels gives 525 × 15 / 7875 = 1.0.
double FactorOf(const QWidget& form) { return form.minimumWidth() * 15 / 7875.0; }

QStringList ClippedCaptions(const QWidget& form) {
  QStringList faults;
  for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) CheckRoom(faults, *button, button->text(), TextRoom(*button));
  }
  for (const QLabel* label : form.findChildren<QLabel*>())
    CheckRoom(faults, *label, label->text(), label->contentsRect());
  for (const QLineEdit* field : form.findChildren<QLineEdit*>()) {
    // Every line edit is measured against the three digits "200".
    CheckRoom(faults, *field, QStringLiteral("200"), FieldTextRoom(*field));
  }
  for (const QGroupBox* group : form.findChildren<QGroupBox*>()) {
    const QRect title = TitleRoom(*group);
    CheckRoom(faults, *group, group->title(), title);
    // The title must lie wholly inside the group box's own rect.
    if (!group->rect().contains(title)) {
      faults << group->objectName() + QStringLiteral(": title at ") + Describe(title) +
                    QStringLiteral(" leaves the box");
    }
    // The controls inside start below the title, so none covers it.
    for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->y() < title.bottom()) {
        faults << child->objectName() + QStringLiteral(" at top %1 covers the title of ").arg(child->y()) +
                      group->objectName() + QStringLiteral(", which ends at %1").arg(title.bottom());
      }
    }
  }
  return faults;
}

QStringList MisplacedControls(const QWidget& form, double factor) {
  // Twips per pixel: 15 at factor 1, 7.5 at factor 2.
  const double pixel = 15 / factor;  // twips to the pixel
  const double w = form.width();
  const double h = form.height();
  QStringList faults;
  for (const DesignRow& row : kControlTable) {
    QRectF expected(row.left / pixel, row.top / pixel, row.width / pixel, row.height / pixel);
    const QString name = QString::fromLatin1(row.name);
    if (name == QLatin1String("TextIN") || name == QLatin1String("TextOUT")) {
      // The two text boxes share the height left after 270 twips. At factor 1 in a 525×356 window:
      // height (356 − 18) / 2 = 169, width 525 − 140 = 385, and TextOUT's top 225 / 15 + 169 =
      // 184, all as in the table.
      const double textHeight = (h - 270 / pixel) / 2;
      expected.setSize({w - 2100 / pixel, textHeight});
      if (name == QLatin1String("TextOUT")) expected.moveTop((120 + 105) / pixel + textHeight);
    } else if (name.startsWith(QLatin1String("Frm"))) {
      // Frames keep 1875 twips from the right edge: at 525 pixels their left is 525 − 125 = 400,
      // the table's 6000 twips.
      expected.moveLeft(w - 1875 / pixel);
    } else if (name == QLatin1String("CmdCovert") || name == QLatin1String("CmdClear")) {
      // Buttons keep their distance from the right and bottom: at 525×356 Convert lands at 408,280
      // and Clear at 408,312, the table's places.
      expected.moveTopLeft({w - 1755 / pixel, h - (name == QLatin1String("CmdCovert") ? 1140 : 660) / pixel});
    }
    // The search is recursive, so controls inside the frames are found too; their geometry is in
    // the frame's coordinates, like the table's.
    const auto* control = form.findChild<QWidget*>(name);
    if (control == nullptr) {
      faults << name + QStringLiteral(": missing");
      continue;
    }
    const QRect actual = control->geometry();
    // Each of the four values may be off by at most 1.5 pixels.
    const bool near = std::abs(actual.x() - expected.x()) <= kRounding &&
                      std::abs(actual.y() - expected.y()) <= kRounding &&
                      std::abs(actual.width() - expected.width()) <= kRounding &&
                      std::abs(actual.height() - expected.height()) <= kRounding;
    if (!near)
      faults << name + QStringLiteral(": at ") + Describe(actual) + QStringLiteral(", not ") + Describe(expected);
  }
  // 7875 × 5340 twips, which at factor 1 is 525 × 356 pixels; the minimum may differ by at most
  // one pixel.
  const QSizeF smallest(7875 / pixel, 5340 / pixel);
  const QSize minimum = form.minimumSize();
  if (std::abs(minimum.width() - smallest.width()) > 1 || std::abs(minimum.height() - smallest.height()) > 1) {
    faults << QStringLiteral("window: smallest size %1x%2, not %3x%4")
                  .arg(minimum.width())
                  .arg(minimum.height())
                  .arg(smallest.width(), 0, 'f', 1)
                  .arg(smallest.height(), 0, 'f', 1);
  }
  // The window itself must not be smaller than its own minimum.
  if (form.width() < minimum.width() || form.height() < minimum.height()) {
    faults << QStringLiteral("window: %1x%2 is below its smallest size").arg(form.width()).arg(form.height());
  }
  return faults;
}

}  // namespace window_checks
