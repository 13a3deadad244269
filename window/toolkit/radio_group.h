#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QButtonGroup;

namespace sonvirel {

// A captioned group of options in columns, filled down each column first. onClick is
// raised only when the user picks another option, with ItemIndex already holding it;
// setting ItemIndex in code raises nothing.
class RadioGroup : public QGroupBox {
  Q_OBJECT
public:
  RadioGroup(QWidget* parent, const QString& caption, const QStringList& items, int columns);

  int itemIndex() const { return itemIndex_; }
  void setItemIndex(int index);
  QAbstractButton* button(int index) const;

  std::function<void()> onClick;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QButtonGroup* buttons_;
  int columns_;
  int itemIndex_ = -1;
  bool settingInCode_ = false;
};

} // namespace sonvirel
