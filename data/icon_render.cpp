// Renders our flat icon drawings (SVG with rect, circle, line and polygon only) to PNG
// at a given size, so that the build needs no SVG library.
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// A missing or unparsable attribute reads as 0, so a rect without `rx` gets square corners.
double Number(const QXmlStreamAttributes& a, const char* name) {
  return a.value(QString::fromLatin1(name)).toDouble();
}

// Sets both brush and pen from this element alone, so nothing carries over from the shape before.
// A missing `fill` paints no fill, where SVG itself would default to black.
void ApplyPaint(QPainter& p, const QXmlStreamAttributes& a) {
  QString fill = a.value(QStringLiteral("fill")).toString();
  p.setBrush(fill.isEmpty() || fill == QStringLiteral("none") ? QBrush(Qt::NoBrush) : QBrush(QColor(fill)));
  QString stroke = a.value(QStringLiteral("stroke")).toString();
  if (stroke.isEmpty() || stroke == QStringLiteral("none")) {
    p.setPen(Qt::NoPen);
    return;
  }
  QPen pen{QColor(stroke)};
  // The width is in drawing units and grows with the painter's scale.
  pen.setWidthF(a.hasAttribute(QStringLiteral("stroke-width")) ? Number(a, "stroke-width") : 1.0);
  pen.setCapStyle(a.value(QStringLiteral("stroke-linecap")) == QStringLiteral("round") ? Qt::RoundCap : Qt::FlatCap);
  p.setPen(pen);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s drawing.svg size out.png\n", argv[0]);
    return 2;
  }
  // Must be set before the application object is built, which picks its platform then; this way no
  // display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const int size = QString::fromLatin1(argv[2]).toInt();
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView name = xml.name();
    if (name == u"svg") {
      QStringList box = a.value(QStringLiteral("viewBox")).toString().split(u' ', Qt::SkipEmptyParts);
      // Maps drawing units to pixels before any shape is drawn: a box of "0 0 24 24" at size 48
      // scales by 2. A box that is not square is stretched to fill the image.
      if (box.size() == 4) p.scale(size / box[2].toDouble(), size / box[3].toDouble());
      continue;
    }
    ApplyPaint(p, a);
    if (name == u"rect") {
      double r = Number(a, "rx");
      p.drawRoundedRect(QRectF(Number(a, "x"), Number(a, "y"), Number(a, "width"), Number(a, "height")), r, r);
    } else if (name == u"circle") {
      double r = Number(a, "r");
      p.drawEllipse(QPointF(Number(a, "cx"), Number(a, "cy")), r, r);
    } else if (name == u"line") {
      p.drawLine(QPointF(Number(a, "x1"), Number(a, "y1")), QPointF(Number(a, "x2"), Number(a, "y2")));
    } else if (name == u"polygon") {
      QPolygonF polygon;
      for (const QString& point : a.value(QStringLiteral("points")).toString().split(u' ', Qt::SkipEmptyParts)) {
        // Points must be written as "0,0 10,0 5,8", which gives three corners; a piece without
        // exactly one comma is skipped.
        QStringList xy = point.split(u',');
        if (xy.size() == 2) polygon << QPointF(xy[0].toDouble(), xy[1].toDouble());
      }
      p.drawPolygon(polygon);
    }
  }
  p.end();
  // A parse error also ends the loop above, so it is told apart from a normal end here, before a
  // half-drawn image could be saved.
  if (xml.hasError()) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], qPrintable(xml.errorString()));
    return 1;
  }
  return image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
