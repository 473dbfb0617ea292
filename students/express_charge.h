#pragma once
// The express charge and payment of a lesson: the amount the student paid is charged at once on
// the enrolment through the debt scenario marked as express, and the payment dialog opens on that
// one charge with the amount filled in. A charge that the dialog leaves unpaid is offered for
// removal, so that no charge made only to be paid stays behind by mistake.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QMap>
#include <QString>

class QWidget;

namespace platform::db {
class Database;
}

namespace varto {

// The question of the amount, ending with the lesson's name.
QString ExpressPromptText(const QString &lesson);
// The amount as the payment dialog's amount box takes it: decimal comma, no grouping ("12,5").
QString ExpressAmountText(platform::Money amount);
// The SCENE_ID of a debt scenario marked as express (the lowest); 0 when none is.
qint64 ExpressSceneGet(platform::db::Database &db);
// Marks the charge DELETED and logs it, when it is still unpaid (nothing paid on it and no cash
// line that is not cancelled); false, changing nothing, otherwise.
bool ExpressChargeRemove(qint64 chargeId);

// The whole command on the enrolment row (MAUHMA, AGM, ETHSIA_ID, LESSON_ID) of the grid whose
// menu was used. Returns the new charge's key (0 when none was made); the charge may since have
// been removed.
qint64 ExpressChargePayment(QWidget *parent, const QMap<QString, platform::Variant> &enrolment);

}  // namespace varto
