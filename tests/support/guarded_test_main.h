#pragma once

#include "platform/guarded_application.h"

#include <QTest>

// The main() of a test that drives widgets: the program's own application, so that a
// failure escaping a handler meets the error box as it does in the program.
#define GUARDED_TEST_MAIN(TestClass)                                                               \
  int main(int argc, char** argv) {                                                                \
    sonvirel::GuardedApplication app(argc, argv);                                                  \
    TestClass test;                                                                                \
    return QTest::qExec(&test, argc, argv);                                                        \
  }
