#pragma once
// Pictures of windows as the operator sees them, saved for a look under build/test-pictures/.

#include <QString>

class QWidget;

namespace testsupport {

// Grabs the widget and saves it as <name>.png; the path saved, "" when it could not be saved.
QString saveTestPicture(QWidget *widget, const QString &name);

}  // namespace testsupport
