#include "window/help_window.h"

#include "window/help_text.h"
#include "window/toolkit/widget_guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace sonvirel {

HelpWindow::HelpWindow(QWidget& owner) : QWidget(&owner, Qt::Window), text_(new QTextBrowser) {
  setObjectName("helpWindow");
  setWindowTitle(QStringLiteral("Sonvirel – Hilfe"));
  setAccessibleName(QStringLiteral("Hilfe"));
  // Tall enough for the whole text on a screen of 768 rows.
  resize(600, 700);

  text_->setObjectName("helpText");
  text_->setHtml(helpText());
  text_->setAccessibleName(QStringLiteral("Hilfetext"));
  auto* close = new QPushButton(QStringLiteral("Schließen"));
  close->setObjectName("helpClose");
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this,
          [this] { guardedIn(*this, [this] { this->close(); }); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  // The arrows and Page Down scroll the text at once.
  text_->setFocus();
}

// Esc reaches here from the text and the button, which leave it to their window. The
// main window's own Esc, which ends the program, never sees this one.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    guardedIn(*this, [this] { close(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

HelpWindow& HelpWindow::showFor(QWidget& owner) {
  auto* help = owner.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!help)
    help = new HelpWindow(owner);
  help->show();
  help->raise();
  help->activateWindow();
  return *help;
}

} // namespace sonvirel
