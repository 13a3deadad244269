#pragma once

#include <QHash>
#include <QLabel>
#include <QStaticText>

namespace sonvirel {

// A one-line label, left and top aligned, that grows to the right with its text and
// never shrinks. Each text's shape is worked out once and kept, so showing a reading
// it has shown before (or was prepared with) shapes no text and changes no geometry.
class ReadoutLabel : public QLabel {
  Q_OBJECT
public:
  ReadoutLabel(QWidget* parent, const QString& name, QRect geometry);

  // Works out the shapes of texts to come, ahead of the first time they are shown.
  void prepare(const QStringList& texts);
  void showText(const QString& text);

protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  const QStaticText& shaped(const QString& text);

  QHash<QString, QStaticText> shapes_;
};

} // namespace sonvirel
