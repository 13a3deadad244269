/*
 * Draws practice days as two lines over one grid and lets the keyboard walk along them. showDays
 * takes the whole set, builds the spoken description and picks the last day; the arrow keys then
 * move the pick through the same pick(), which repaints and announces the day. paintEvent reads
 * just the stored days and the picked index, so a change to either has to ask for a repaint.
 * dayText supplies one wording for description, tooltip and announcement.
 */
#include "window/history_chart.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sonvirel {
namespace {

constexpr int LeftMargin = 44, RightMargin = 44, TopMargin = 24, BottomMargin = 34;
const QColor ShareColour(0, 90, 160); // dark blue: 7:1 on white
const QColor TempoColour(150, 70, 0); // dark orange, dashed as well as coloured
// The top of the tempo axis in percent, a double so that the division in paintEvent keeps its
// fraction: a tempo of 70 gives 0.35 of the plot's height.
constexpr double HighestTempo = 200;

// toInt drops the leading zeros. Text that is not ten characters long comes back unchanged, so the
// substr calls stay within the string.
QString shortDate(const std::string& date) {
  // "2027-01-05" as "5.1."
  if (date.size() != 10)
    return QString::fromStdString(date);
  return QString("%1.%2.")
      .arg(QString::fromStdString(date.substr(8, 2)).toInt())
      .arg(QString::fromStdString(date.substr(5, 2)).toInt());
}

} // namespace

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent) {
  setObjectName("historyChart");
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("Richtig beim ersten Versuch und Tempo über die Tage"));
  setMinimumSize(360, 200);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
}

// share() is a fraction: 0.6 becomes 60 here.
QString HistoryChart::dayText(const HistoryDay& day) {
  return QStringLiteral("%1: %2 % richtig beim ersten Versuch, Tempo %3 %, %4 %5")
      .arg(shortDate(day.date))
      .arg(std::lround(day.share() * 100))
      .arg(day.tempoPercent)
      .arg(day.passes)
      .arg(day.passes == 1 ? QStringLiteral("Übung") : QStringLiteral("Übungen"));
}

// The days are stored before pick runs, because pick checks its index against them. With no days
// the index is -1, which matches none.
void HistoryChart::showDays(std::vector<HistoryDay> days) {
  days_ = std::move(days);
  QStringList all;
  for (const HistoryDay& day : days_)
    all << dayText(day);
  setAccessibleDescription(all.isEmpty() ? QStringLiteral("Noch keine Übungen aufgezeichnet.")
                                         : all.join("; "));
  pick(static_cast<int>(days_.size()) - 1);
}

// An index outside the days is kept but sets no tooltip and announces nothing.
void HistoryChart::pick(int day) {
  picked_ = day;
  update();
  if (day >= 0 && day < static_cast<int>(days_.size())) {
    setToolTip(dayText(days_[static_cast<std::size_t>(day)]));
    QAccessibleValueChangeEvent event(this, dayText(days_[static_cast<std::size_t>(day)]));
    QAccessible::updateAccessibility(&event);
  }
}

// Left and Right stop at the ends and do not wrap round. Other keys go to the base class, which
// leaves them to the parent, so Esc still reaches the window.
void HistoryChart::keyPressEvent(QKeyEvent* event) {
  const int last = static_cast<int>(days_.size()) - 1;
  switch (event->key()) {
  case Qt::Key_Left:
    pick(std::max(0, picked_ - 1));
    return;
  case Qt::Key_Right:
    pick(std::min(last, picked_ + 1));
    return;
  case Qt::Key_Home:
    // Without days last is -1, and so is the pick; otherwise this is 0.
    pick(std::min(0, last));
    return;
  case Qt::Key_End:
    pick(last);
    return;
  default:
    QWidget::keyPressEvent(event);
  }
}

void HistoryChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF plot(LeftMargin, TopMargin, width() - LeftMargin - RightMargin,
                    height() - TopMargin - BottomMargin);
  const QFontMetrics metrics(font());

  // The grid and the axes' figures: share on the left, tempo on the right.
  painter.setPen(QPen(QColor(200, 200, 200), 1));
  for (int percent = 0; percent <= 100; percent += 25) {
    // y grows downwards, so heights are taken off the bottom edge: 25 lies a quarter of the way
    // up.
    const double y = plot.bottom() - plot.height() * percent / 100;
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  for (int percent = 0; percent <= 100; percent += 25) {
    const double y = plot.bottom() - plot.height() * percent / 100;
    painter.setPen(ShareColour);
    painter.drawText(QRectF(0, y - 8, LeftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString("%1 %").arg(percent));
    painter.setPen(TempoColour);
    // Both axes share the grid lines: the line for a share of 25 % stands for a tempo of 50 %.
    painter.drawText(QRectF(plot.right() + 6, y - 8, RightMargin - 6, 16),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString("%1 %").arg(std::lround(percent * HighestTempo / 100)));
  }
  painter.setPen(ShareColour);
  painter.drawText(QRectF(0, 0, width() / 2.0, TopMargin - 6), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Richtig beim ersten Versuch"));
  painter.setPen(TempoColour);
  painter.drawText(QRectF(width() / 2.0, 0, width() / 2.0, TopMargin - 6),
                   Qt::AlignRight | Qt::AlignBottom, QStringLiteral("- - Tempo"));

  // Leaves before the code below, which counts on at least one day.
  if (days_.empty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(plot, Qt::AlignCenter, QStringLiteral("Noch keine Übungen aufgezeichnet."));
    return;
  }
  const auto count = static_cast<int>(days_.size());
  // Spreads the days evenly by position, not by date: three days on a plot 472 wide stand at 0,
  // 236 and 472 from its left edge. A single day goes to the centre, since count - 1 would be
  // zero.
  const auto xOf = [&](int i) {
    return count == 1 ? plot.center().x() : plot.left() + plot.width() * i / (count - 1);
  };
  QPainterPath share, tempo;
  for (int i = 0; i < count; ++i) {
    const HistoryDay& day = days_[static_cast<std::size_t>(i)];
    const QPointF s(xOf(i), plot.bottom() - plot.height() * day.share());
    // A tempo above 200 % is held at the top edge, so the line does not run into the headings.
    const QPointF t(xOf(i),
                    plot.bottom() -
                        plot.height() * std::clamp(day.tempoPercent / HighestTempo, 0.0, 1.0));
    i == 0 ? share.moveTo(s) : share.lineTo(s);
    i == 0 ? tempo.moveTo(t) : tempo.lineTo(t);
  }
  painter.setBrush(Qt::NoBrush);
  // The tempo goes first, so that the share's line and dots lie over it where they cross.
  painter.setPen(QPen(TempoColour, 2, Qt::DashLine));
  painter.drawPath(tempo);
  painter.setPen(QPen(ShareColour, 2.5));
  painter.drawPath(share);

  // A dot a day, the picked one ringed; dates below, as many as fit.
  const int every =
      std::max(1, static_cast<int>(std::ceil(count * (metrics.horizontalAdvance("30.12.") + 8) /
                                             std::max(1.0, plot.width()))));
  for (int i = 0; i < count; ++i) {
    const HistoryDay& day = days_[static_cast<std::size_t>(i)];
    const QPointF s(xOf(i), plot.bottom() - plot.height() * day.share());
    painter.setPen(Qt::NoPen);
    painter.setBrush(ShareColour);
    painter.drawEllipse(s, 4, 4);
    if (i == picked_) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : ShareColour, 2));
      painter.drawEllipse(s, 8, 8);
    }
    // If a date is 40 pixels wide, 30 days on a plot of 472 need 30 * 48 / 472, rounded up to 4:
    // every fourth day is dated, and the last one as well.
    if (i % every == 0 || i == count - 1) {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(QRectF(xOf(i) - 30, plot.bottom() + 4, 60, BottomMargin - 4),
                       Qt::AlignHCenter | Qt::AlignTop, shortDate(day.date));
    }
  }
}

} // namespace sonvirel
