#pragma once
// The demo installation that scripts/run starts the program on: the test
// schema with the demo rows of resources/demo/ and a court revenue-code list.
#include "support/Installation.h"

namespace testsupport {

// Options of the demo installation built in `root` (empty: a temporary folder),
// for the fiscal year 2017 or, with "2015", the year before the detail file.
InstallationOptions DemoOptions(const QString &root = QString(), const QString &year = QStringLiteral("2017"));

} // namespace testsupport
