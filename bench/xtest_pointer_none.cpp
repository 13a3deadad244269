// Built in place of xtest_pointer.cpp when the XTest headers are missing.
#include "xtest_pointer.h"

namespace sonvirel::bench {

std::unique_ptr<XTestPointer> XTestPointer::open() { return nullptr; }

} // namespace sonvirel::bench
