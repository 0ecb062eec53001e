#pragma once
// The demo installation that scripts/run starts the program on: the test
// schema with the demo rows of resources/demo/ and a court revenue-code list.
#include "support/Installation.h"

namespace testsupport {

// Options of the demo installation built in `root` (empty: a temporary folder).
InstallationOptions DemoOptions(const QString &root = QString());

} // namespace testsupport
