// ---------------------------------------------------------------------------
// Registers the shared QApplication before any window test runs.
// ---------------------------------------------------------------------------
#include "dialogos_prueba.h"

namespace {
[[maybe_unused]] ::testing::Environment* const entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoQt);
} // namespace
