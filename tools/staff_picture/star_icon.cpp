#include "star_icon.h"

#include <QColor>
#include <QVector3D>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sonvirel {
namespace {

constexpr int designSize = 64; // every length below is in pixels of the 64 x 64 icon
constexpr int samples = 8;     // per pixel and axis; the faces meet without seams this way
constexpr double outerRadius = 30.5;
constexpr double innerRadius = 13.0;
constexpr double ridgeHeight = 14.0;
constexpr double rimWidth = 0.9;
const QVector3D centre(32.0f, 34.0f, float(ridgeHeight));

struct Face {
  std::array<QVector3D, 3> corners; // the raised centre, a tip, an inner corner
  QVector3D colour;                 // 0..255 per channel
};

QVector3D corner(int i) {
  const double radius = i % 2 == 0 ? outerRadius : innerRadius;
  const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
  return {float(centre.x() + radius * std::cos(angle)),
          float(centre.y() + radius * std::sin(angle)), 0.0f};
}

std::array<Face, 10> faces() {
  const QVector3D orange(255, 140, 16);
  const QVector3D light = QVector3D(-1.0f, -1.4f, 1.3f).normalized();
  std::array<Face, 10> result;
  for (int i = 0; i < 10; ++i) {
    Face& f = result[static_cast<std::size_t>(i)];
    f.corners = {centre, corner(i), corner(i + 1)};
    QVector3D normal =
        QVector3D::crossProduct(f.corners[1] - f.corners[0], f.corners[2] - f.corners[0])
            .normalized();
    if (normal.z() < 0)
      normal = -normal;
    const float lit = std::max(0.0f, QVector3D::dotProduct(normal, light));
    const float shine = std::pow(lit, 12.0f);
    QVector3D c = orange * (0.55f + 0.6f * lit) + QVector3D(255, 255, 220) * 0.35f * shine;
    f.colour = {std::min(c.x(), 255.0f), std::min(c.y(), 255.0f), std::min(c.z(), 255.0f)};
  }
  return result;
}

double side(QVector3D a, QVector3D b, double x, double y) {
  return (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
}

bool inside(const Face& f, double x, double y) {
  const double d0 = side(f.corners[0], f.corners[1], x, y);
  const double d1 = side(f.corners[1], f.corners[2], x, y);
  const double d2 = side(f.corners[2], f.corners[0], x, y);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

double distanceToSegment(QVector3D a, QVector3D b, double x, double y) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double t =
      std::clamp(((x - a.x()) * dx + (y - a.y()) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(a.x() + t * dx - x, a.y() + t * dy - y);
}

} // namespace

QImage drawStarIcon(int size) {
  const std::array<Face, 10> star = faces();
  const QVector3D rim(150, 60, 0);
  const double scale = double(designSize) / size;
  QImage icon(size, size, QImage::Format_ARGB32);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      QVector3D sum;
      int covered = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const double x = (px + (sx + 0.5) / samples) * scale;
          const double y = (py + (sy + 0.5) / samples) * scale;
          for (const Face& f : star) {
            if (!inside(f, x, y))
              continue;
            const bool onRim = distanceToSegment(f.corners[1], f.corners[2], x, y) < rimWidth;
            sum += onRim ? rim : f.colour;
            ++covered;
            break;
          }
        }
      }
      if (covered == 0) {
        icon.setPixel(px, py, qRgba(0, 0, 0, 0));
        continue;
      }
      const QVector3D c = sum / float(covered);
      const int alpha = (covered * 255 + samples * samples / 2) / (samples * samples);
      icon.setPixel(px, py, qRgba(int(c.x() + 0.5f), int(c.y() + 0.5f), int(c.z() + 0.5f), alpha));
    }
  }
  return icon;
}

QString starIconSvg() {
  const auto point = [](QVector3D p) { return QString("%1,%2").arg(p.x()).arg(p.y()); };
  const auto colour = [](QVector3D c) {
    return QColor(int(c.x() + 0.5f), int(c.y() + 0.5f), int(c.z() + 0.5f)).name();
  };
  QString outline;
  for (int i = 0; i < 10; ++i)
    outline += (i ? " " : "") + point(corner(i));
  QString svg = QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                        "viewBox=\"0 0 %1 %1\">\n"
                        "  <clipPath id=\"star\"><polygon points=\"%2\"/></clipPath>\n")
                    .arg(designSize)
                    .arg(outline);
  for (const Face& f : faces()) {
    // A hairline stroke of the face's own colour closes the seams a renderer leaves.
    svg +=
        QString("  <polygon points=\"%1 %2 %3\" fill=\"%4\" stroke=\"%4\" "
                "stroke-width=\"0.1\" stroke-linejoin=\"round\"/>\n")
            .arg(point(f.corners[0]), point(f.corners[1]), point(f.corners[2]), colour(f.colour));
  }
  // The rim lies inside the outline: a stroke twice its width, cut to the star.
  svg += QString("  <polygon points=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" "
                 "stroke-linejoin=\"miter\" clip-path=\"url(#star)\"/>\n"
                 "</svg>\n")
             .arg(outline, colour(QVector3D(150, 60, 0)))
             .arg(2 * rimWidth);
  return svg;
}

} // namespace sonvirel
