#include "window/input_menu.h"

#include "core/sound_core.h"
#include "window/toolkit/widget_guard.h"

#include <QActionGroup>
#include <QMenu>
#include <stdexcept>

namespace sonvirel {
namespace {

void fill(QMenu& inputs, SoundCore& core) {
  inputs.clear();
  auto* group = new QActionGroup(&inputs);
  const auto add = [&](const QString& caption, const std::string& name) {
    QAction* action = inputs.addAction(caption);
    action->setCheckable(true);
    action->setChecked(core.input() == name);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, &inputs, [&inputs, &core, name] {
      guardedIn(inputs, [&core, &name] {
        if (!core.chooseInput(name))
          throw std::runtime_error("Der MIDI-Eingang \"" + name + "\" ist nicht mehr da.");
      });
    });
  };
  add(QStringLiteral("Keiner"), {});
  for (const std::string& name : core.inputNames())
    add(QString::fromStdString(name), name);
}

} // namespace

void addInputMenu(QMenu& menu, SoundCore& core) {
  QMenu* inputs = menu.addMenu(QStringLiteral("MIDI-Eingang"));
  inputs->setObjectName("MidiEingang1");
  QObject::connect(inputs, &QMenu::aboutToShow, inputs,
                   [inputs, &core] { guardedIn(*inputs, [&] { fill(*inputs, core); }); });
}

} // namespace sonvirel
