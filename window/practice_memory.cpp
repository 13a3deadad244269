#include "window/practice_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sonvirel {
namespace {

// Far more than any number of pieces needs; a bigger file is not ours.
constexpr qint64 MostBytes = 1 << 20;

void say(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

std::optional<int> wholeNumber(const QJsonValue& value) {
  if (!value.isDouble())
    return std::nullopt;
  const double number = value.toDouble();
  if (!std::isfinite(number) || std::trunc(number) != number ||
      number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

std::optional<std::string> shortText(const QJsonValue& value, int longest) {
  if (!value.isString() || value.toString().size() > longest)
    return std::nullopt;
  return value.toString().toStdString();
}

constexpr std::pair<PracticeChoice::Hand, const char*> HandNames[] = {
    {PracticeChoice::Hand::Right, "right"},
    {PracticeChoice::Hand::Left, "left"},
    {PracticeChoice::Hand::Both, "both"},
    {PracticeChoice::Hand::Track, "track"},
};
constexpr std::pair<PracticeChoice::Way, const char*> WayNames[] = {
    {PracticeChoice::Way::Waiting, "waiting"},
    {PracticeChoice::Way::InTime, "in-time"},
};

template <typename Value, std::size_t N>
const char* nameOf(const std::pair<Value, const char*> (&names)[N], Value value) {
  for (const auto& [v, name] : names)
    if (v == value)
      return name;
  return names[0].second;
}

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::pair<Value, const char*> (&names)[N],
                             const QJsonValue& json) {
  for (const auto& [v, name] : names)
    if (json.toString() == QLatin1String(name))
      return v;
  return std::nullopt;
}

QJsonObject toJson(const PracticeChoice& choice) {
  QJsonObject entry{
      {"tempoPercent", choice.tempoPercent},    {"countIn", choice.countIn},
      {"metronome", choice.metronome},          {"way", nameOf(WayNames, choice.way)},
      {"hand", nameOf(HandNames, choice.hand)}, {"track", QString::fromStdString(choice.track)},
      {"silentRest", choice.silentRest},        {"pupil", QString::fromStdString(choice.pupil)},
  };
  if (choice.loop)
    entry.insert("loop", QJsonArray{choice.loop->from, choice.loop->to});
  return entry;
}

// Every field there and of its kind, or nothing: half a choice is not the one made.
std::optional<PracticeChoice> fromJson(const QJsonValue& value) {
  if (!value.isObject())
    return std::nullopt;
  const QJsonObject entry = value.toObject();
  PracticeChoice choice;
  const std::optional<int> tempo = wholeNumber(entry.value("tempoPercent"));
  const std::optional<PracticeChoice::Way> way = valueOf(WayNames, entry.value("way"));
  const std::optional<PracticeChoice::Hand> hand = valueOf(HandNames, entry.value("hand"));
  const std::optional<std::string> track =
      shortText(entry.value("track"), PracticeMemory::LongestTrackName);
  const std::optional<std::string> pupil =
      shortText(entry.value("pupil"), PracticeMemory::LongestPupilName);
  if (!tempo || !way || !hand || !track || !pupil || !entry.value("countIn").isBool() ||
      !entry.value("metronome").isBool() || !entry.value("silentRest").isBool())
    return std::nullopt;
  choice.tempoPercent = *tempo;
  choice.way = *way;
  choice.hand = *hand;
  choice.track = *track;
  choice.pupil = *pupil;
  choice.countIn = entry.value("countIn").toBool();
  choice.metronome = entry.value("metronome").toBool();
  choice.silentRest = entry.value("silentRest").toBool();
  if (entry.contains("loop")) {
    const QJsonArray loop = entry.value("loop").toArray();
    const std::optional<int> from = loop.size() == 2 ? wholeNumber(loop[0]) : std::nullopt;
    const std::optional<int> to = loop.size() == 2 ? wholeNumber(loop[1]) : std::nullopt;
    if (!from || !to)
      return std::nullopt;
    choice.loop = PracticeChoice::BarRange{*from, *to};
  }
  return choice;
}

// The pieces in the file; none where there is no file. A file that is there and does
// not read is moved aside, and nothing read.
struct ReadPieces {
  QJsonObject pieces;
  bool usable = true; // false: the file is there, but could not be set aside either
};

QString freeNameBeside(const QString& file) {
  QString aside = file + ".damaged";
  for (int n = 2; QFileInfo::exists(aside); ++n)
    aside = QStringLiteral("%1.damaged-%2").arg(file).arg(n);
  return aside;
}

ReadPieces readPieces(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists())
    return {};
  QString why;
  QJsonObject pieces;
  // Not a plain file (a pipe would never end), or far too big to be ours.
  if (!info.isFile())
    why = QStringLiteral("is not a plain file");
  else if (info.size() > MostBytes)
    why = QStringLiteral("is over 1 MB");
  else {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
      say(QStringLiteral("Sonvirel cannot read the practice choices in %1: %2")
              .arg(file, in.errorString()));
      return {{}, false};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(in.read(MostBytes), &error);
    if (error.error != QJsonParseError::NoError)
      why = QStringLiteral("does not read as JSON (%1)").arg(error.errorString());
    else if (!document.isObject() || !document.object().value("pieces").isObject())
      why = QStringLiteral("holds no practice choices");
    else
      pieces = document.object().value("pieces").toObject();
  }
  if (why.isEmpty())
    return {pieces, true};
  const QString aside = freeNameBeside(file);
  if (!QFile::rename(file, aside)) {
    say(QStringLiteral("Sonvirel's practice choices in %1 %2; it leaves the file as it is and "
                       "keeps no choice there.")
            .arg(file, why));
    return {{}, false};
  }
  say(QStringLiteral("Sonvirel's practice choices in %1 %2; the file is kept as %3.")
          .arg(file, why, aside));
  return {};
}

} // namespace

std::optional<PracticeChoice> PracticeMemory::recall(const std::string& piece) const {
  if (file_.isEmpty())
    return std::nullopt;
  const QString key = QString::fromStdString(piece);
  const QJsonObject pieces = readPieces(file_).pieces;
  if (!pieces.contains(key))
    return std::nullopt;
  std::optional<PracticeChoice> choice = fromJson(pieces.value(key));
  if (!choice)
    say(QStringLiteral("Sonvirel's practice choice for %1 in %2 does not read; it is not used.")
            .arg(key, file_));
  return choice;
}

bool PracticeMemory::remember(const std::string& piece, const PracticeChoice& choice) const {
  if (file_.isEmpty())
    return true;
  ReadPieces read = readPieces(file_);
  if (!read.usable)
    return false;
  read.pieces.insert(QString::fromStdString(piece), toJson(choice));
  const QJsonObject document{{"version", 1}, {"pieces", read.pieces}};
  QDir().mkpath(QFileInfo(file_).absolutePath());
  // Written whole beside it, then put in its place.
  QSaveFile out(file_);
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(document).toJson()) < 0 ||
      !out.commit()) {
    say(QStringLiteral("Sonvirel cannot keep the practice choices in %1: %2")
            .arg(file_, out.errorString()));
    return false;
  }
  return true;
}

QString defaultPracticeMemoryFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/sonvirel/practice.json");
}

} // namespace sonvirel
