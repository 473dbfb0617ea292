/*
 * Works out the main window's place, the side panels' side and the heading colours from their
 * stored form, and starts the things the menu opens outside the program. The functions for place,
 * side and colours use only their arguments and answer unusable stored values with a fallback. The
 * remaining ones read the working state or the installation.
 */
#include "shell/main_layout.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/windows_processes.h"
#include "platform/os/installation.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"
#include "shell/main_commands.h"

#include <QStringList>

namespace varto {

// Leaves a margin of 1000 on every side: a screen of 20000 by 12000 gives a window of 18000 by
// 10000.
QRect FitToScreenPlace(const QSize &screen)
{
    return {1000, 1000, screen.width() - 2000, screen.height() - 2000};
}

std::optional<QRect> StoredMainPlace(const platform::Variant &top, const platform::Variant &left,
                                     const platform::Variant &width, const platform::Variant &height,
                                     const QSize &screen)
{
    // The top value alone decides whether a place was stored; a Null in one of the others counts
    // as 0.
    if (top.isNull() || top.isEmpty())
        return std::nullopt;
    const auto twips = [](const platform::Variant &v) { return v.isNull() ? 0 : int(v.toDouble()); };
    const QRect r(twips(left), twips(top), twips(width), twips(height));
    // The corner may lie up to 500 outside the upper or left edge but must stay 500 inside the
    // lower and right ones. With a height of 12000, a top from -500 to 11500 is accepted;
    // otherwise the caller gets no place.
    if (r.top() < -500 || r.top() > screen.height() - 500)
        return std::nullopt;
    if (r.left() < -500 || r.left() > screen.width() - 500)
        return std::nullopt;
    return r;
}

int SidePanelsAlign(const platform::Variant &stored)
{
    bool ok = false;
    const qint64 v = stored.toInt(&ok);
    // Anything that does not read as kAlignRight, including text or another number, means left.
    return ok && v == kAlignRight ? kAlignRight : kAlignLeft;
}

int SidePanelsAlignMoved(int align)
{
    return align == kAlignLeft ? kAlignRight : kAlignLeft;
}

qint64 ColorNumber(const QColor &c)
{
    // Red is the lowest byte and blue the highest: (18, 30, 52) becomes 18 + 256 * 30 + 65536 * 52
    // = 3415570. ColorOfNumber reverses it, and the transparency is not kept.
    return qint64(c.red()) + 256 * qint64(c.green()) + 65536 * qint64(c.blue());
}

QColor ColorOfNumber(qint64 n)
{
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

QString HeadColorsText(const QList<QColor> &colors)
{
    QStringList items;
    for (const QColor &c : colors)
        items.append(QString::number(ColorNumber(c)));
    return items.join(QLatin1Char(','));
}

QList<QColor> HeadColorsApplied(const QString &stored, QList<QColor> current)
{
    if (stored.isEmpty())
        return current;
    const QStringList items = stored.split(QLatin1Char(','));
    // Works by position, and an item that is no number or is out of range leaves the current
    // colour. With three colours, "255,,16711680" sets the first to red, keeps the second and sets
    // the third to blue. Surplus items are ignored.
    for (int k = 0; k < current.size() && k < items.size(); ++k) {
        bool ok = false;
        const qint64 n = items.at(k).trimmed().toLongLong(&ok);
        if (ok && n >= 0 && n <= 0xFFFFFF)
            current[k] = ColorOfNumber(n);
    }
    return current;
}

bool SetsExist()
{
    return DbRecordCount(QStringLiteral("SELECT SET_ID FROM M_SET WHERE NOT DELETED"), State().BranchDBPath) > 0;
}

void StatisticsProgramStart()
{
    // The program is looked for in the program's own folder; if it is not there, nothing happens
    // and no message appears. It receives the branch database's path as its only argument.
    const QString program = ProgramFileInFolder(platform::os::programFolder(), QStringLiteral("SUMRA.EXE"));
    if (program.isEmpty())
        return;
    platform::os::launcher().start({program, {State().BranchDBPath}, QString()});
}

void MakerPageOpen()
{
    const QString address = platform::os::installationSetting(QString::fromLatin1(kMakerIntroPageSetting)).trimmed();
    // Without an address in the installation setting the command does nothing.
    if (address.isEmpty())
        return;
    ShellOpen(0, QStringLiteral("Open"), address, QString(), QString(), 3);
}

}  // namespace varto
