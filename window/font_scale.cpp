#include "window/font_scale.h"

#include <QFontMetricsF>
#include <cmath>

namespace mirelune {

namespace {

// A length in 1/64 pixel, the unit in which font engines give it, so that equal
// measures give exactly the design scale.
std::int64_t In64ths(qreal pixels) { return std::llround(pixels * 64); }

// Whether a / b is larger than c / d, for positive b and d.
bool Exceeds(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) { return a * d > c * b; }

}  // namespace

TwipScale ScaleForFont(const QFont& font, const QStringList& captions) {
  // The same family at the design size. Hinting rounds a font's height, so a caption can
  // grow wider than the height does; each caption is measured as well.
  QFont design = font;
  design.setPointSize(kDesignPointSize);
  const QFontMetricsF metrics(font);
  const QFontMetricsF designMetrics(design);
  std::int64_t measure = In64ths(metrics.height());
  std::int64_t designMeasure = In64ths(designMetrics.height());
  for (const QString& caption : captions) {
    const std::int64_t width = In64ths(metrics.boundingRect(caption).width());
    const std::int64_t designWidth = In64ths(designMetrics.boundingRect(caption).width());
    if (designWidth > 0 && Exceeds(width, designWidth, measure, designMeasure)) {
      measure = width;
      designMeasure = designWidth;
    }
  }
  return TwipScale::ForMeasures(measure, designMeasure);
}

}  // namespace mirelune
