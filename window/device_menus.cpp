#include "window/device_menus.h"

#include "core/sound_core.h"
#include "window/toolkit/widget_guard.h"

#include <QActionGroup>
#include <QMenu>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sonvirel {
namespace {

struct Choice {
  std::string caption;
  bool current = false;
  std::function<void()> choose;
};

// A submenu of the choices as read() gives them each time it opens.
void addChoiceMenu(QMenu& menu, const char* caption, const char* objectName,
                   std::function<std::vector<Choice>()> read) {
  QMenu* choices = menu.addMenu(QString::fromUtf8(caption));
  choices->setObjectName(objectName);
  QObject::connect(choices, &QMenu::aboutToShow, choices, [choices, read] {
    guardedIn(*choices, [&] {
      choices->clear();
      // The last opening's group goes with its entries: nothing grows per opening.
      qDeleteAll(choices->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
      auto* group = new QActionGroup(choices);
      for (Choice& choice : read()) {
        QAction* action = choices->addAction(QString::fromStdString(choice.caption));
        action->setCheckable(true);
        action->setChecked(choice.current);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, choices,
                         [choices, choose = std::move(choice.choose)] {
                           guardedIn(*choices, [&] { choose(); });
                         });
      }
    });
  });
}

} // namespace

void addOutputMenu(QMenu& menu, SoundCore& core) {
  addChoiceMenu(menu, "MIDI-Ausgang", "MidiAusgang1", [&core] {
    const SoundCore::Outputs outputs = core.outputs();
    std::vector<Choice> choices;
    for (const std::string& name : outputs.names)
      choices.push_back(
          {name, name == outputs.current, [&core, name] { core.chooseOutput(name); }});
    return choices;
  });
}

void addInputMenu(QMenu& menu, SoundCore& core) {
  addChoiceMenu(menu, "MIDI-Eingang", "MidiEingang1", [&core] {
    const auto choice = [&core](const std::string& caption, const std::string& name) {
      return Choice{caption, core.input() == name, [&core, name] {
                      if (!core.chooseInput(name))
                        throw std::runtime_error("Der MIDI-Eingang \"" + name +
                                                 "\" ist nicht mehr da.");
                    }};
    };
    std::vector<Choice> choices{choice("Keiner", {})};
    for (const std::string& name : core.inputNames())
      choices.push_back(choice(name, name));
    return choices;
  });
}

} // namespace sonvirel
