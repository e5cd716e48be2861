#include "window/speed_field.h"

#include <QFocusEvent>

namespace mirelune {

namespace {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr int kFastestSpeed = 200;

}  // namespace

bool SpeedFieldTakes(char16_t KeyAscii) { return IsDigit(KeyAscii) || KeyAscii == u'\b'; }

QString NormalisedSpeed(const QString& text) {
  if (text.isEmpty() || text.size() > 3) return QStringLiteral("0");
  for (const QChar c : text) {
    if (!IsDigit(c.unicode())) return QStringLiteral("0");
  }
  if (text.toInt() > kFastestSpeed) return QString::number(kFastestSpeed);
  return text;
}

void SpeedField::focusOutEvent(QFocusEvent* event) {
  const int start = selectionStart();
  const int length = selectionLength();
  QLineEdit::focusOutEvent(event);  // drops the selection
  if (start >= 0) setSelection(start, length);
}

}  // namespace mirelune
