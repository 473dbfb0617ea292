/*
 * Lays out a sheet of address labels in which each record is one detail section the size of a
 * label, repeated in three columns. Formulas join the parts of the name and town, and the name
 * exists in two forms that share one place.
 */
#include "reports/CR_R_LISTS2.h"

#include "lib/amount_words.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

QString text(const RowContext &c, const char *field)
{
    const Variant v = c.field(QString::fromLatin1(field));
    return v.isNull() || v.isEmpty() ? QString() : v.toString().trimmed();
}

}  // namespace

std::unique_ptr<Report> CR_R_LISTS2Create()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_R_LISTS2"));
    r->setTitle(QStringLiteral("Ετικέτες μαθητών"));
    // 3 x 8 labels of 70 x 37 mm, with a top and bottom margin of 0.5 cm.
    const int labelW = mmToTwips(70), labelH = mmToTwips(37);
    // On A4, three labels of 70 mm fill the 210 mm width, which leaves nothing for side margins.
    // Eight rows of 37 mm take 296 of the 297 mm, so the height is nearly used up as well.
    r->setMargins(QMargins(0, mmToTwips(0.5), 0, 0));
    r->setDetailColumns(3, labelW, 0);
    r->pageHeader().setHeight(0);
    r->pageFooter().setHeight(0);

    r->setFormula(QStringLiteral("Name"), [](const RowContext &c) {
        return Variant(text(c, "EPVNYMO") + QLatin1Char(' ') + text(c, "ONOMA"));
    });
    r->setFormula(QStringLiteral("NameWithFather"), [](const RowContext &c) {
        QString name = text(c, "EPVNYMO") + QLatin1Char(' ') + text(c, "ONOMA");
        const QString father = text(c, "PATRVNYMO");
        // The father's name is put in the genitive to follow "του"; without one, the plain name
        // remains.
        if (!father.isEmpty())
            name += QStringLiteral(" του ") + GreekNameGenitive(Variant(father)).toString().trimmed();
        return Variant(name);
    });
    r->setFormula(QStringLiteral("Town"), [](const RowContext &c) {
        // The outer trim removes the joining space when the postcode or the town is missing.
        return Variant((text(c, "TK") + QLatin1Char(' ') + text(c, "POLH")).trimmed());
    });

    Section &d = r->details();
    d.setHeight(labelH);
    const int x = 280, w = labelW - 2 * x;
    d.addFormula(QString::fromLatin1(kLabelsName), QStringLiteral("Name"), QRect(x, 400, w, 520))
        .setBold(true)
        .setCanGrow(true);
    // This has the same rectangle as the plain name and starts hidden. To switch forms, show one
    // and suppress the other, or they print over each other.
    d.addFormula(QString::fromLatin1(kLabelsNameWithFather), QStringLiteral("NameWithFather"), QRect(x, 400, w, 520))
        .setBold(true)
        .setCanGrow(true)
        .setSuppressed(true);
    d.addField(QStringLiteral("fldStreet"), QStringLiteral("ODOS"), QRect(x, 960, w, 260));
    d.addFormula(QStringLiteral("fldTown"), QStringLiteral("Town"), QRect(x, 1240, w, 260));
    return r;
}

}  // namespace varto
