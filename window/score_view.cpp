#include "window/score_view.h"

#include "notation/hand_split.h"
#include "notation/pitch_spelling.h"
#include "window/score_glyphs.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace sonvirel {
namespace {

// The staves lie where the chromatic picture has them: lines 13 pixels apart.
constexpr qreal Space = 13;
constexpr std::array<qreal, 2> StaffTop = {51, 184};
constexpr std::array<int, 2> BottomLineStep = {4 * 7 + 2, 2 * 7 + 4}; // E4, G2
constexpr qreal StaffLeft = 34;
constexpr qreal StaffRight = 920;
constexpr qreal StemLength = 3.3 * Space;
constexpr double SameOnsetMs = 30; // as play-along groups the pupil's chords
const QColor Ink(0, 0, 0);
const QColor LineInk(110, 110, 110);
const QColor CurrentBarTint(232, 240, 255);
const QColor CursorInk(0, 0, 255, 110);
const QColor LoopTint(255, 184, 0, 70);

qreal yOf(std::size_t staff, int step) {
  return StaffTop[staff] + 4 * Space - (step - BottomLineStep[staff]) * Space / 2;
}

bool onLine(std::size_t staff, int step) { return (step - BottomLineStep[staff]) % 2 == 0; }

// Each onset of a bar gets room by the shortest value that starts there.
qreal slotWidth(const NoteValue& v) {
  static constexpr std::array<qreal, 5> widths = {58, 44, 33, 27, 23};
  return widths[static_cast<std::size_t>(std::clamp(v.kind, 0, 4))];
}

struct Onset {
  int tick;
  qreal x;
};

struct BarPlace {
  std::size_t index;
  qreal left;
  qreal right;
  std::vector<Onset> onsets;
  qreal xAt(int tick) const {
    for (const Onset& o : onsets)
      if (o.tick == tick)
        return o.x;
    return left + 12;
  }
};

BarPlace placeBar(const ScoreBar& bar, std::size_t index, qreal left, bool first) {
  struct Start {
    int tick;
    qreal room;
    bool accidental;
  };
  std::vector<Start> starts;
  for (const ScoreStaffBar& staff : bar.staves)
    for (const ScoreVoice& voice : staff.voices)
      for (const ScoreEvent& e : voice) {
        if (e.wholeBarRest)
          continue;
        const bool accidental = std::any_of(e.notes.begin(), e.notes.end(),
                                            [](const ScoreNote& n) { return n.accidental; });
        starts.push_back({e.tick, slotWidth(e.value), accidental});
      }
  std::sort(starts.begin(), starts.end(),
            [](const Start& a, const Start& b) { return a.tick < b.tick; });
  BarPlace place{index, left, left, {}};
  qreal x = left + 14 + (bar.meterShown && !first ? 24 : 0);
  for (std::size_t i = 0; i < starts.size();) {
    qreal room = starts[i].room;
    bool accidental = false;
    std::size_t j = i;
    for (; j < starts.size() && starts[j].tick == starts[i].tick; ++j) {
      room = std::min(room, starts[j].room);
      accidental = accidental || starts[j].accidental;
    }
    // An accidental stands before its head.
    if (accidental)
      x += 10;
    place.onsets.push_back({starts[i].tick, x});
    x += room;
    i = j;
  }
  place.right = std::max(x + 4, left + 70);
  return place;
}

class Drawing {
public:
  Drawing(QPainter& p, const ScoreGlyphs& glyphs, const Score& score,
          const std::vector<std::uint32_t>& marked)
      : p_(p), glyphs_(glyphs), score_(score), marked_(marked) {}

  void staffLines(qreal right) {
    for (std::size_t s = 0; s < 2; ++s)
      for (int l = 0; l < 5; ++l)
        p_.fillRect(QRectF(StaffLeft, StaffTop[s] + l * Space, right - StaffLeft, 1), LineInk);
    p_.fillRect(QRectF(32, StaffTop[0], 2, StaffTop[1] + 4 * Space + 1 - StaffTop[0]), Ink);
  }

  // The clefs, the key and the meter; returns where the first bar starts.
  qreal header(const Meter& meter) {
    p_.fillPath(glyphs_.fitted(ScoreGlyphs::TrebleClef, QRectF(40, 26, 0, 98)), Ink);
    p_.fillPath(glyphs_.fitted(ScoreGlyphs::BassClef, QRectF(41, 184, 0, 36)), Ink);
    qreal x = 84;
    const int count = std::min(std::abs(score_.key.fifths), 7);
    static constexpr std::array<int, 7> sharpSteps = {38, 35, 39, 36, 33, 37, 34};
    static constexpr std::array<int, 7> flatSteps = {34, 37, 33, 36, 32, 35, 31};
    for (int i = 0; i < count; ++i) {
      const int treble =
          (score_.key.fifths > 0 ? sharpSteps : flatSteps)[static_cast<std::size_t>(i)];
      for (std::size_t s = 0; s < 2; ++s)
        accidental(score_.key.fifths > 0 ? 1 : -1, x, yOf(s, s == 0 ? treble : treble - 14), Ink);
      x += 10;
    }
    timeSignature(meter, x + 4);
    return x + 30;
  }

  void timeSignature(const Meter& meter, qreal x) {
    QFont font(QStringLiteral("FreeSerif"));
    font.setBold(true);
    font.setPixelSize(30);
    p_.setFont(font);
    p_.setPen(Ink);
    for (std::size_t s = 0; s < 2; ++s) {
      p_.drawText(QRectF(x - 6, StaffTop[s] - 4, 30, 2 * Space + 4), Qt::AlignCenter,
                  QString::number(meter.beats));
      p_.drawText(QRectF(x - 6, StaffTop[s] + 2 * Space, 30, 2 * Space + 4), Qt::AlignCenter,
                  QString::number(meter.beatUnit));
    }
  }

  void accidental(int alter, qreal x, qreal y, const QColor& colour) {
    if (alter > 0)
      p_.fillPath(glyphs_.fitted(ScoreGlyphs::Sharp, QRectF(x, y - 1.3 * Space, 0, 2.6 * Space)),
                  colour);
    else if (alter < 0)
      p_.fillPath(glyphs_.fitted(ScoreGlyphs::Flat, QRectF(x, y - 1.75 * Space, 0, 2.3 * Space)),
                  colour);
    else
      p_.fillPath(
          glyphs_.fitted(ScoreGlyphs::Natural, QRectF(x + 1, y - 1.3 * Space, 0, 2.6 * Space)),
          colour);
  }

  void bar(const BarPlace& place, bool first) {
    const ScoreBar& bar = score_.bars[place.index];
    if (bar.meterShown && !first)
      timeSignature(bar.meter, place.left + 12);
    QFont numbers(QStringLiteral("DejaVu Sans"));
    numbers.setPixelSize(10);
    p_.setFont(numbers);
    p_.setPen(QColor(90, 90, 90));
    p_.drawText(QPointF(place.left + 2, StaffTop[0] - 14), QString::number(bar.number));
    for (std::size_t s = 0; s < 2; ++s) {
      const ScoreStaffBar& staff = bar.staves[s];
      for (std::size_t v = 0; v < staff.voices.size(); ++v)
        voice(staff.voices[v], place, s, staff.voices.size() == 2 ? static_cast<int>(v) : -1);
    }
    p_.fillRect(QRectF(place.right - 1, StaffTop[0], 1, StaffTop[1] + 4 * Space + 1 - StaffTop[0]),
                Ink);
  }

  // A head where a key lies, for the wrong key.
  void looseHead(NoteNumber note, qreal x, const QColor& colour) {
    const std::size_t s = note >= 60 ? 0 : 1;
    const SpelledPitch pitch = spell(note, score_.key);
    const qreal y = yOf(s, pitch.staffStep());
    ledgers(s, pitch.staffStep(), x);
    if (pitch.alter != keyAlter(score_.key, pitch.letter))
      accidental(pitch.alter, x - 20, y, colour);
    head(x, y, 2, colour);
  }

private:
  void head(qreal cx, qreal y, int kind, const QColor& colour) {
    QPainterPath path;
    if (kind == 0) {
      path.addEllipse(QPointF(cx, y), 8.5, 5.6);
      QPainterPath hole;
      hole.addEllipse(QPointF(0, 0), 4.6, 3.0);
      path.addPath(QTransform().translate(cx, y).rotate(50).map(hole));
    } else {
      QPainterPath outer;
      outer.addEllipse(QPointF(0, 0), 7.6, 5.0);
      path.addPath(QTransform().translate(cx, y).rotate(-22).map(outer));
      if (kind == 1) {
        QPainterPath hole;
        hole.addEllipse(QPointF(0, 0), 5.8, 2.4);
        path.addPath(QTransform().translate(cx, y).rotate(-35).map(hole));
      }
    }
    path.setFillRule(Qt::OddEvenFill);
    p_.fillPath(path, colour);
  }

  void ledgers(std::size_t s, int step, qreal cx) {
    const int bottom = BottomLineStep[s], top = bottom + 8;
    for (int l = top + 2; l <= step; l += 2)
      p_.fillRect(QRectF(cx - 11, yOf(s, l), 22, 1), LineInk);
    for (int l = bottom - 2; l >= step; l -= 2)
      p_.fillRect(QRectF(cx - 11, yOf(s, l), 22, 1), LineInk);
  }

  void rest(const ScoreEvent& e, qreal x, std::size_t s, int voice) {
    const qreal shift = voice == 0 ? -Space : voice == 1 ? 2 * Space : 0;
    const qreal top = StaffTop[s] + shift;
    const qreal cx = x + 9;
    if (e.wholeBarRest || e.value.kind == 0) {
      p_.fillRect(QRectF(cx - 7, top + Space, 14, 6), Ink);
    } else if (e.value.kind == 1) {
      p_.fillRect(QRectF(cx - 7, top + 2 * Space - 6, 14, 6), Ink);
    } else {
      const char32_t symbol = e.value.kind == 2   ? ScoreGlyphs::QuarterRest
                              : e.value.kind == 3 ? ScoreGlyphs::EighthRest
                                                  : ScoreGlyphs::SixteenthRest;
      const qreal height = e.value.kind == 2   ? 3 * Space
                           : e.value.kind == 3 ? 2 * Space
                                               : 3 * Space;
      const qreal from = e.value.kind == 4 ? top + 1.5 * Space : top + Space;
      const QPainterPath path = glyphs_.fitted(symbol, QRectF(cx - 5, from, 0, height));
      p_.fillPath(path, Ink);
    }
    if (e.value.dotted) {
      p_.setBrush(Ink);
      p_.setPen(Qt::NoPen);
      p_.drawEllipse(QPointF(cx + 10, top + 1.5 * Space), 1.8, 1.8);
    }
  }

  struct Placed {
    qreal cx;
    qreal y;
  };

  void voice(const ScoreVoice& events, const BarPlace& place, std::size_t s, int voiceIndex) {
    for (std::size_t i = 0; i < events.size();) {
      const ScoreEvent& e = events[i];
      std::size_t j = i + 1;
      if (e.beam == Beam::Begin)
        while (j < events.size() && events[j - 1].beam != Beam::End)
          ++j;
      group(events, i, j, place, s, voiceIndex);
      i = j;
    }
  }

  void group(const ScoreVoice& events, std::size_t from, std::size_t to, const BarPlace& place,
             std::size_t s, int voiceIndex) {
    const bool beamed = to - from > 1;
    const bool up = events[from].stem == Stem::Up;
    // Where the stems end: the beam, or each chord's own.
    qreal beamY = up ? 1e9 : -1e9;
    for (std::size_t k = from; k < to; ++k)
      for (const ScoreNote& n : events[k].notes) {
        const qreal y = yOf(s, n.pitch.staffStep());
        beamY = up ? std::min(beamY, y - StemLength) : std::max(beamY, y + StemLength);
      }
    std::vector<qreal> stemXs;
    for (std::size_t k = from; k < to; ++k) {
      const ScoreEvent& e = events[k];
      const qreal x = place.xAt(e.tick);
      if (e.isRest()) {
        rest(e, e.wholeBarRest ? (place.left + place.right) / 2 - 9 : x, s, voiceIndex);
        continue;
      }
      const qreal cx = x + 9;
      qreal low = -1e9, high = 1e9;
      int lastStep = -100;
      bool lastMoved = false;
      for (const ScoreNote& n : e.notes) {
        const int step = n.pitch.staffStep();
        const qreal y = yOf(s, step);
        // A second's upper head beside the stem, on the other side.
        const bool moved = step - lastStep == 1 && !lastMoved;
        lastMoved = moved;
        lastStep = step;
        const qreal hx = moved ? (up ? cx + 14 : cx - 14) : cx;
        const bool amber =
            !n.tiedFromBefore && std::binary_search(marked_.begin(), marked_.end(), n.tuneIndex);
        const QColor colour = amber ? QColor(ScoreView::NextColour) : Ink;
        ledgers(s, step, hx);
        if (n.accidental)
          accidental(n.pitch.alter, cx - 21, y, colour);
        if (amber) {
          // Amber alone is too light on white: a dark rim keeps the head's shape.
          head(hx, y, e.value.kind, QColor(120, 80, 0));
          QPainterPath inner;
          inner.addEllipse(QPointF(0, 0), 6.4, 4.0);
          p_.fillPath(QTransform().translate(hx, y).rotate(-22).map(inner), colour);
        } else {
          head(hx, y, e.value.kind, colour);
        }
        if (e.value.dotted) {
          p_.setPen(Qt::NoPen);
          p_.setBrush(Ink);
          p_.drawEllipse(QPointF(cx + 13, onLine(s, step) ? y - Space / 2 : y), 1.8, 1.8);
        }
        if (n.tiedToNext)
          tie(hx, y, up,
              k + 1 < events.size() ? place.xAt(events[k + 1].tick) + 9 : place.right + 14);
        low = std::max(low, y);
        high = std::min(high, y);
      }
      if (e.value.kind == 0)
        continue;
      const qreal stemX = up ? cx + 6.6 : cx - 6.6;
      const qreal end = beamed ? beamY : up ? high - StemLength : low + StemLength;
      const qreal startY = up ? low : high;
      p_.fillRect(QRectF(stemX - 0.6, std::min(startY, end), 1.3, std::abs(end - startY)), Ink);
      stemXs.push_back(stemX);
      if (!beamed && e.value.kind >= 3)
        flags(stemX, end, up, e.value.kind - 2);
    }
    if (beamed && stemXs.size() > 1)
      beams(events, from, to, stemXs, beamY, up);
    if (events[from].value.triplet && !events[from].isRest() &&
        (from == 0 || !events[from - 1].value.triplet)) {
      QFont small(QStringLiteral("DejaVu Sans"));
      small.setPixelSize(10);
      small.setItalic(true);
      p_.setFont(small);
      p_.setPen(Ink);
      const qreal mid =
          stemXs.empty() ? place.xAt(events[from].tick) + 9 : (stemXs.front() + stemXs.back()) / 2;
      p_.drawText(QRectF(mid - 10, up ? beamY - 16 : beamY + 4, 20, 12), Qt::AlignCenter,
                  QStringLiteral("3"));
    }
  }

  void beams(const ScoreVoice& events, std::size_t from, std::size_t to,
             const std::vector<qreal>& xs, qreal y, bool up) {
    const qreal thickness = 5;
    const qreal top = up ? y : y - thickness;
    p_.fillRect(QRectF(xs.front() - 0.6, top, xs.back() - xs.front() + 1.3, thickness), Ink);
    const qreal second = up ? top + 8 : top - 8;
    std::size_t n = 0;
    for (std::size_t k = from; k < to; ++k, ++n) {
      if (events[k].value.kind < 4)
        continue;
      const bool nextToo = k + 1 < to && events[k + 1].value.kind >= 4;
      if (nextToo)
        p_.fillRect(QRectF(xs[n] - 0.6, second, xs[n + 1] - xs[n] + 1.3, thickness), Ink);
      else if (!(k > from && events[k - 1].value.kind >= 4)) {
        const qreal stub = n + 1 < xs.size() ? 8 : -8;
        p_.fillRect(QRectF(std::min(xs[n], xs[n] + stub), second, 8, thickness), Ink);
      }
    }
  }

  void flags(qreal x, qreal end, bool up, int count) {
    for (int i = 0; i < count; ++i) {
      const qreal y0 = up ? end + i * 8 : end - i * 8;
      const qreal d = up ? 1 : -1;
      QPainterPath flag;
      flag.moveTo(x, y0);
      flag.cubicTo(x + 1, y0 + d * 7, x + 11, y0 + d * 10, x + 8, y0 + d * 22);
      flag.cubicTo(x + 9, y0 + d * 13, x + 4, y0 + d * 11, x, y0 + d * 9);
      flag.closeSubpath();
      p_.fillPath(flag, Ink);
    }
  }

  void tie(qreal x, qreal y, bool stemUp, qreal toX) {
    const qreal d = stemUp ? 1 : -1;
    const qreal y0 = y + d * 6;
    QPainterPath arc;
    arc.moveTo(x + 5, y0);
    arc.cubicTo(x + 10, y0 + d * 8, toX - 10, y0 + d * 8, toX - 5, y0);
    arc.cubicTo(toX - 10, y0 + d * 5, x + 10, y0 + d * 5, x + 5, y0);
    p_.fillPath(arc, Ink);
  }

  QPainter& p_;
  const ScoreGlyphs& glyphs_;
  const Score& score_;
  const std::vector<std::uint32_t>& marked_;
};

} // namespace

ScoreView::ScoreView(QWidget* parent, QRect geometry)
    : QWidget(parent), glyphs_(std::make_unique<ScoreGlyphs>()) {
  setObjectName(QStringLiteral("ScoreView"));
  setGeometry(geometry);
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
  wrongTimer_.setSingleShot(true);
  connect(&wrongTimer_, &QTimer::timeout, this, [this] {
    wrongKey_.reset();
    update();
  });
}

ScoreView::~ScoreView() = default;

void ScoreView::showTune(const Tune& tune) {
  tune_ = tune;
  hands_ = handsOf(tune_);
  score_ = makeScore(tune_, hands_);
  barOfNote_.assign(tune_.notes.size(), 0);
  for (std::uint32_t b = 0; b < score_.bars.size(); ++b)
    for (const ScoreStaffBar& staff : score_.bars[b].staves)
      for (const ScoreVoice& voice : staff.voices)
        for (const ScoreEvent& e : voice)
          for (const ScoreNote& n : e.notes)
            if (!n.tiedFromBefore)
              barOfNote_[n.tuneIndex] = b;
  positionMs_ = 0;
  current_ = 0;
  nextKeys_.reset();
  marked_.clear();
  wrongKey_.reset();
  show();
  raise();
  findMarked();
  update();
}

void ScoreView::showTuneAt(double tuneMs) {
  positionMs_ = tuneMs;
  const auto it = std::upper_bound(score_.bars.begin(), score_.bars.end(), tuneMs + SameOnsetMs,
                                   [](double t, const ScoreBar& b) { return t < b.startMs; });
  const std::size_t bar =
      it == score_.bars.begin() ? 0 : static_cast<std::size_t>(it - score_.bars.begin()) - 1;
  current_ = bar;
  findMarked();
  update();
}

void ScoreView::showNextKey(NoteNumber note, bool next) {
  nextKeys_.set(note & 0x7F, next);
  findMarked();
  update();
}

void ScoreView::showWrongKey(NoteNumber note) {
  wrongKey_ = note;
  wrongTimer_.start(WrongShownMs);
  update();
}

void ScoreView::showLoop(std::optional<std::pair<int, int>> bars) {
  loop_ = bars;
  update();
}

void ScoreView::end() {
  hide();
  wrongTimer_.stop();
  tune_ = {};
  score_ = {};
  hands_.clear();
  barOfNote_.clear();
  marked_.clear();
  nextKeys_.reset();
  wrongKey_.reset();
  setAccessibleName({});
}

// The pupil's next notes: for each next key, the first note of that pitch from where the
// tune stands; without next keys (a melody played to the pupil),
// the next note of the right hand.
void ScoreView::findMarked() {
  marked_.clear();
  const auto from =
      std::lower_bound(tune_.notes.begin(), tune_.notes.end(), positionMs_ - SameOnsetMs,
                       [](const TuneNote& n, double t) { return n.startMs < t; });
  const std::size_t start = static_cast<std::size_t>(from - tune_.notes.begin());
  if (nextKeys_.any()) {
    std::bitset<128> found;
    for (std::size_t i = start; i < tune_.notes.size() && found != nextKeys_; ++i) {
      const NoteNumber note = tune_.notes[i].note;
      if (nextKeys_.test(note & 0x7F) && !found.test(note & 0x7F)) {
        found.set(note & 0x7F);
        marked_.push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
  std::sort(marked_.begin(), marked_.end());
  sayNext();
}

void ScoreView::sayNext() {
  std::vector<std::uint32_t> next = marked_;
  if (next.empty()) {
    // The right hand's next onset.
    const auto from = std::lower_bound(tune_.notes.begin(), tune_.notes.end(), positionMs_,
                                       [](const TuneNote& n, double t) { return n.startMs < t; });
    for (auto i = static_cast<std::size_t>(from - tune_.notes.begin()); i < tune_.notes.size();
         ++i) {
      if (hands_[i] != PianoHand::Right)
        continue;
      if (!next.empty() && tune_.notes[i].startMs - tune_.notes[next.front()].startMs > SameOnsetMs)
        break;
      next.push_back(static_cast<std::uint32_t>(i));
    }
  }
  if (next.empty() || score_.bars.empty())
    return;
  std::sort(next.begin(), next.end(), [&](std::uint32_t a, std::uint32_t b) {
    return tune_.notes[a].note < tune_.notes[b].note;
  });
  QStringList names;
  for (std::uint32_t i : next)
    names << QString::fromStdString(germanName(spell(tune_.notes[i].note, score_.key)));
  const QString text = QStringLiteral("Takt %1: %2")
                           .arg(score_.bars[barOfNote_[next.front()]].number)
                           .arg(names.join(QStringLiteral(", ")));
  if (text == accessibleName())
    return;
  setAccessibleName(text);
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void ScoreView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawInto(painter);
}

void ScoreView::drawInto(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  if (score_.bars.empty())
    return;
  Drawing drawing(painter, *glyphs_, score_, marked_);
  const qreal right = std::min<qreal>(StaffRight, width() - 12);
  const ScoreBar& first = score_.bars[current_];
  qreal x = 0;
  {
    // The header's width, drawn after the tints.
    QImage none(1, 1, QImage::Format_ARGB32);
    QPainter measure(&none);
    Drawing dry(measure, *glyphs_, score_, marked_);
    x = dry.header(first.meter);
  }
  std::vector<BarPlace> places;
  for (std::size_t b = current_; b < score_.bars.size(); ++b) {
    BarPlace place = placeBar(score_.bars[b], b, x, b == current_);
    if (place.right > right && !places.empty())
      break;
    x = place.right;
    places.push_back(std::move(place));
  }
  // The bar where the tune stands, and the loop's bars.
  const BarPlace& now = places.front();
  painter.fillRect(QRectF(now.left, StaffTop[0] - 10, now.right - now.left,
                          StaffTop[1] + 4 * Space + 20 - StaffTop[0]),
                   CurrentBarTint);
  if (loop_)
    for (const BarPlace& place : places) {
      const int number = score_.bars[place.index].number;
      if (number >= loop_->first && number <= loop_->second)
        painter.fillRect(QRectF(place.left, 2, place.right - place.left, 7), LoopTint);
    }
  drawing.staffLines(places.back().right);
  drawing.header(first.meter);
  for (const BarPlace& place : places)
    drawing.bar(place, &place == &places.front());
  // The cursor: where the tune stands in its bar.
  const ScoreBar& bar = score_.bars[now.index];
  qreal cursor = now.left + 8;
  for (const Onset& o : now.onsets) {
    const double at =
        bar.startMs + (bar.endMs - bar.startMs) * (o.tick - bar.tick) / std::max(1, bar.ticks);
    if (at <= positionMs_ + SameOnsetMs)
      cursor = o.x + 9;
  }
  painter.fillRect(
      QRectF(cursor - 1, StaffTop[0] - 8, 2, StaffTop[1] + 4 * Space + 16 - StaffTop[0]),
      CursorInk);
  if (wrongKey_)
    drawing.looseHead(*wrongKey_, cursor + 16, QColor(WrongColour));
}

} // namespace sonvirel
