/*
 * Turns a list of stored passes into what a history view shows: a filtered selection, the pupils'
 * names, sums by day, the bars that go wrong most, and a plain-text table. The functions share no
 * state and leave the passes they are given unchanged, so a caller can filter with passesFor first
 * and hand the result to the others. The groupings go through ordered containers, and the order of
 * their results rests on that.
 */
#include "lesson/lesson_history.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace sonvirel {
namespace {

// Characters, not bytes: the headings and names have umlauts.
std::size_t width(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Stück" counts 5 although
  // it takes 6 bytes.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string timeText(std::int64_t ms) {
  // A negative time counts as zero and part seconds are dropped: 65900 ms gives 65 s, then "1:05".
  // Minutes are not carried into hours, so an hour reads "60:00".
  const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
  const std::int64_t rest = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string barsText(const LessonPass& pass) {
  if (!pass.bars)
    return "alle";
  return std::to_string(pass.bars->from) + "\u2013" + std::to_string(pass.bars->to);
}

std::string mistakesText(const std::vector<BarMistakes>& mistakes) {
  std::string text;
  for (const BarMistakes& m : mistakes)
    text += std::string(text.empty() ? "" : ", ") +
            (m.bar == 0 ? std::string("Auftakt") : std::to_string(m.bar)) +
            (m.count > 1 ? " (" + std::to_string(m.count) + ")" : "");
  return text.empty() ? "\u2013" : text;
}

} // namespace

std::vector<LessonPass> passesFor(const std::vector<LessonPass>& passes,
                                  const HistoryFilter& filter) {
  std::vector<LessonPass> chosen;
  std::copy_if(passes.begin(), passes.end(), std::back_inserter(chosen),
               [&filter](const LessonPass& p) {
                 return (filter.pieceHash.empty() || p.pieceHash == filter.pieceHash) &&
                        (!filter.pupil || p.pupil == *filter.pupil);
               });
  return chosen;
}

std::vector<std::string> pupilsOf(const std::vector<LessonPass>& passes) {
  std::set<std::string> names;
  for (const LessonPass& p : passes)
    if (!p.pupil.empty())
      names.insert(p.pupil);
  return {names.begin(), names.end()};
}

std::vector<HistoryDay> historyDays(const std::vector<LessonPass>& passes) {
  struct Sum {
    HistoryDay day;
    long long tempo = 0;
  };
  std::map<std::string, Sum> byDate;
  for (const LessonPass& p : passes) {
    // The first ten characters of when are the date. Written year first, dates sort as text in
    // calendar order, so the map already yields the earliest day first.
    Sum& sum = byDate[p.when.substr(0, 10)];
    ++sum.day.passes;
    sum.day.rightFirstTry += p.rightFirstTry;
    sum.day.notes += p.notes;
    sum.tempo += p.tempoPercent;
  }
  std::vector<HistoryDay> days;
  for (auto& [date, sum] : byDate) {
    sum.day.date = date;
    // The mean is taken over passes, not weighted by their notes: 80 and 95 percent give 87.5,
    // rounded to 88.
    sum.day.tempoPercent =
        static_cast<int>(std::lround(double(sum.tempo) / std::max(sum.day.passes, 1)));
    days.push_back(sum.day);
  }
  return days;
}

std::vector<TroubleBar> troubleBars(const std::vector<LessonPass>& passes, std::size_t most) {
  std::map<int, TroubleBar> byBar;
  for (const LessonPass& p : passes)
    for (const BarMistakes& m : p.mistakes) {
      // Counting passes this way needs each pass to list a bar at most once, which mistakesByBar
      // and the record's reader both ensure.
      TroubleBar& bar = byBar[m.bar];
      bar.bar = m.bar;
      ++bar.passes;
      bar.mistakes += m.count;
    }
  std::vector<TroubleBar> bars;
  for (const auto& [number, bar] : byBar)
    bars.push_back(bar);
  // The bars arrive in ascending order from the map, and the stable sort keeps that order for
  // equal ones; a plain sort could put the later bar first.
  std::stable_sort(bars.begin(), bars.end(), [](const TroubleBar& a, const TroubleBar& b) {
    return a.passes != b.passes ? a.passes > b.passes : a.mistakes > b.mistakes;
  });
  if (bars.size() > most)
    bars.resize(most);
  return bars;
}

std::string historyTable(const std::vector<LessonPass>& passes) {
  if (passes.empty())
    return "Noch keine Übungen aufgezeichnet.\n";
  std::vector<std::vector<std::string>> rows{{"Datum", "Stück", "Schüler", "Stimme", "Spielweise",
                                              "Tempo", "Takte", "Richtig", "Zeit",
                                              "Fehler in Takt"}};
  for (const LessonPass& p : passes)
    rows.push_back({p.when.substr(0, 16), p.title, p.pupil.empty() ? "\u2013" : p.pupil, p.part,
                    p.way, std::to_string(p.tempoPercent) + " %", barsText(p),
                    std::to_string(p.rightFirstTry) + " von " + std::to_string(p.notes),
                    timeText(p.ms), mistakesText(p.mistakes)});
  // Two rounds over the rows: the widest cell of each column must be known, headings included,
  // before any line can be padded.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows)
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], width(row[c]));
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // The last column gets no padding, so lines carry no trailing blanks.
      if (c + 1 < row.size())
        line += std::string(widths[c] - width(row[c]) + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

} // namespace sonvirel
