/*
 * Opens a melody file, brings a script or a MIDI file to the same Tune, sets it as a score split
 * between the hands and saves the LilyPond text; each failure becomes one line on standard error
 * and status 2.
 */
#include "app/lilypond_export.h"

#include "notation/hand_split.h"
#include "notation/lilypond_text.h"
#include "notation/score.h"
#include "player/melody_file.h"
#include "player/script_tune.h"
#include "script/script_line.h"

#include <QSaveFile>
#include <cstdio>

namespace sonvirel {

int exportLilyPond(const QString& melodyPath, const QString& outPath) {
  Tune tune;
  try {
    const std::shared_ptr<const OpenedMelody> melody = openMelodyFile(melodyPath);
    tune = melody->isScript() ? scriptTune(melody->scriptLines, ScriptTempo{}.baseDuration)
                              : melody->tune;
    tune.title = melody->title;
  } catch (const MelodyFileError& e) {
    std::fprintf(stderr, "sonvirel: %s\n", e.english().c_str());
    return 2;
  }
  const std::string text = lilyPondText(makeScore(tune, handsOf(tune)), tune.title);
  // Written whole or not at all: a sheet half written is worse than none.
  QSaveFile out(outPath);
  // commit() comes last and runs only after a write of full length; without it QSaveFile drops its
  // temporary file and an older sheet at outPath stays as it was.
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !out.commit()) {
    std::fprintf(stderr, "sonvirel: %s: cannot be written: %s\n", outPath.toLocal8Bit().constData(),
                 out.errorString().toLocal8Bit().constData());
    return 2;
  }
  return 0;
}

} // namespace sonvirel
