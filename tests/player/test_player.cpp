// The built-in melodies' scripts, found by name. How the core plays them, stops them
// and reports their failures is tested on the core (tests/core/test_core_player.cpp).
#include "player/melodies.h"
#include "player/melody_resource.h"
#include "script/script_text.h"
#include "support/guarded_test_main.h"

#include <QTest>

using namespace sonvirel;

class PlayerTest : public QObject {
  Q_OBJECT

private slots:
  void theBuiltInScriptsArePlayedByName() {
    for (const Melody& melody : Melodies) {
      if (melody.script.empty())
        continue;
      const QByteArray script = melodyResource({}, QString::fromUtf8(melody.script.data()));
      QVERIFY(splitScriptLines(std::string_view(script.constData(), script.size())).size() > 20);
    }
  }
};

GUARDED_TEST_MAIN(PlayerTest)

#include "test_player.moc"
