// Opening a melody file: "Melodie öffnen…", a file dropped on the window, and the start
// the command line asks for.
#include "core/sound_core.h"
#include "platform/application.h"
#include "player/melodies.h"
#include "player/melody_file.h"
#include "window/main_window.h"
#include "window/toolkit/list_box.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace sonvirel {
namespace {

// How often a start waits to see whether the output can sound it.
constexpr std::chrono::milliseconds OutputPoll{20};

QString firstLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls())
    return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile())
      return url.toLocalFile();
  return {};
}

} // namespace

void MainWindow::onOpenChosen() {
  // The dialog would hold a playing melody on one note: it stops first, and the dialog
  // opens once it has.
  if (core_.playbackActive()) {
    openAfterPlayback_ = true;
    core_.stopMelody();
    return;
  }
  if (lastFolder_.isEmpty())
    lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Melodie öffnen"), lastFolder_,
      QStringLiteral("MIDI-Dateien (*.mid *.midi *.kar);;Melodie-Skripte (*)"));
  if (path.isEmpty())
    return;
  lastFolder_ = QFileInfo(path).absolutePath();
  openFile(path);
}

void MainWindow::openFile(const QString& path) {
  // A file that does not open throws with the reason; the list stays as it was.
  showOpenedMelody(openMelodyFile(path));
}

void MainWindow::showOpenedMelody(std::shared_ptr<const OpenedMelody> melody) {
  const QString title = QString::fromStdString(melody->title);
  // The same file by whatever path it was opened: its choices are kept by it.
  const QFileInfo file(melody->path);
  const QString path =
      file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
  const int moved = melody->notesMoved;
  const int entry = core_.addMelody(std::move(melody));
  const auto opened = static_cast<std::size_t>(entry) - std::size(Melodies);
  if (opened >= openedPaths_.size())
    openedPaths_.resize(opened + 1);
  openedPaths_[opened] = path;
  if (entry >= melodyList_->count()) {
    auto* item = new QListWidgetItem(title, melodyList_);
    item->setSizeHint(melodyList_->item(0)->sizeHint());
  } else {
    melodyList_->item(entry)->setText(title);
  }
  melodyList_->setItemIndex(entry);
  melodyList_->scrollToItem(melodyList_->item(entry));
  onMelodyChosen();
  if (moved == 0)
    return;
  // Said once, without holding anything up or taking the focus; from the message loop,
  // so that at start it comes over the window, which is shown by then.
  const QString text =
      QStringLiteral("„%1“: %2 außerhalb der Klaviatur (36 bis 96) erklingen um Oktaven "
                     "versetzt.")
          .arg(title, moved == 1 ? QStringLiteral("1 Note") : QString("%1 Noten").arg(moved));
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        auto* notice = new QMessageBox(QMessageBox::Information, application::title(), text,
                                       QMessageBox::Ok, this);
        notice->setObjectName("movedNotesNotice");
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setAttribute(Qt::WA_ShowWithoutActivating);
        notice->setModal(false);
        notice->show();
      },
      Qt::QueuedConnection);
}

void MainWindow::startPlaybackWhenReady() {
  if (!activated_) {
    playAtActivation_ = true;
    return;
  }
  // Sent before the output can sound them, the first notes would wait and then come
  // all at once.
  if (!core_.outputReady()) {
    QTimer::singleShot(OutputPoll, this,
                       [this] { guarded(errors_, [this] { startPlaybackWhenReady(); }); });
    return;
  }
  QMetaObject::invokeMethod(
      this, [this] { guarded(errors_, [this] { onPlayStopClicked(); }); }, Qt::QueuedConnection);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!firstLocalFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = firstLocalFile(event->mimeData());
  if (path.isEmpty())
    return;
  event->acceptProposedAction();
  guarded(errors_, [&] { openFile(path); });
}

} // namespace sonvirel
