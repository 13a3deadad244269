#include "window/accessible_roles.h"

#include "window/keyboard_panel.h"
#include "window/staff_view.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/readout_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sonvirel {
namespace {

class KeyAccessible final : public QAccessibleWidget {
public:
  explicit KeyAccessible(KeyShape* key) : QAccessibleWidget(key, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The keyboard's focus reaches each key through the panel's mark.
    state.focusable = true;
    state.focused = key()->focusMarked();
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction())
      key()->press();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  KeyShape* key() const { return static_cast<KeyShape*>(object()); }
};

class KeyboardAccessible final : public QAccessibleWidget {
public:
  explicit KeyboardAccessible(KeyboardPanel* panel)
      : QAccessibleWidget(panel, QAccessible::Grouping) {}

  QAccessibleInterface* focusChild() const override {
    auto* panel = static_cast<KeyboardPanel*>(object());
    if (!panel->hasFocus())
      return nullptr;
    return QAccessible::queryAccessibleInterface(panel->key(panel->focusedNote()));
  }
};

// The name in front of the reading ("Frequenz: 264 Hz"), so that both are heard.
class ReadoutAccessible final : public QAccessibleWidget {
public:
  explicit ReadoutAccessible(ReadoutLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name)
      return QAccessibleWidget::text(t);
    const QString reading = static_cast<ReadoutLabel*>(object())->text();
    const QString caption = widget()->accessibleName();
    return caption.isEmpty() ? reading : caption + ": " + reading;
  }
};

QAccessibleInterface* roleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(KeyShape::staticMetaObject.className()))
    return new KeyAccessible(static_cast<KeyShape*>(object));
  if (className == QLatin1String(KeyboardPanel::staticMetaObject.className()))
    return new KeyboardAccessible(static_cast<KeyboardPanel*>(object));
  if (className == QLatin1String(ReadoutLabel::staticMetaObject.className()))
    return new ReadoutAccessible(static_cast<ReadoutLabel*>(object));
  if (className == QLatin1String(NumberStepper::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
  if (className == QLatin1String(StaffView::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  // A window of ours is a window, not Qt's default of a client area.
  if (className == QLatin1String("QWidget") && static_cast<QWidget*>(object)->isWindow())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

} // namespace

void installAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(roleFactory);
    return true;
  }();
  (void)installed;
}

} // namespace sonvirel
