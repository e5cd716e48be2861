#include "window/speed_field.h"

#include <QFocusEvent>

#include "timing/code_units.h"

namespace mirelune {

namespace {

constexpr int kSlowestSpeed = 200;

}  // namespace

bool SpeedFieldTakes(char16_t KeyAscii) { return IsAsciiDigit(KeyAscii) || KeyAscii == u'\b'; }

QString NormalisedSpeed(const QString& text) {
  if (text.isEmpty() || text.size() > 3) return QStringLiteral("0");
  for (const QChar c : text) {
    if (!IsAsciiDigit(c.unicode())) return QStringLiteral("0");
  }
  if (text.toInt() > kSlowestSpeed) return QString::number(kSlowestSpeed);
  return text;
}

void SpeedField::focusOutEvent(QFocusEvent* event) {
  const int start = selectionStart();
  const int length = selectionLength();
  QLineEdit::focusOutEvent(event);  // drops the selection
  if (start >= 0) setSelection(start, length);
}

}  // namespace mirelune
