#include "window/lesson_offer.h"

#include "lesson/mistake_bars.h"

namespace sonvirel {

LessonOffer::LessonOffer(QWidget& keyboardPanel,
                         std::function<void(PracticeChoice::BarRange)> practise)
    : QPushButton(&keyboardPanel) {
  setObjectName("lessonOffer");
  // Out of the Tab order's way of the keys, but reached by its key and a screen reader.
  setFocusPolicy(Qt::ClickFocus);
  hide();
  connect(this, &QPushButton::clicked, this, [this, practise = std::move(practise)] {
    if (!passage_)
      return;
    const PracticeChoice::BarRange passage = *passage_;
    offer(std::nullopt);
    practise(passage);
  });
}

void LessonOffer::offer(const std::optional<PracticeChoice::BarRange>& passage) {
  passage_ = passage;
  if (!passage) {
    hide();
    return;
  }
  const QString text = QString::fromStdString(passageOfferText(*passage));
  setText(text);
  // After the text, which sets a button's shortcut from its mnemonic.
  setShortcut(QKeySequence(Key));
  setAccessibleName(text);
  setAccessibleDescription("F4: die Takte in der Schleife mitspielen");
  adjustSize();
  // Above the keys, which start 21 pixels down.
  setFixedHeight(19);
  move(3, 1);
  show();
  raise();
}

} // namespace sonvirel
