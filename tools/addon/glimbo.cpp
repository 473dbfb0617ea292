/*
 * Supplies the add-on's work apart from its window. ParamLineRead splits the command line with
 * ParamLineValue into a state and throws when the set or the branch database is missing.
 * StudentSourceBind prepares a data source from that state, and StudentListLines then queries it
 * and builds one text line per student. BackgroundPictureDraw stands apart from this and paints
 * the window's picture without any file.
 */
#include "tools/addon/glimbo.h"

#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/os/files.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <optional>

namespace glimbo {

using varto::TextTrim;
using varto::TextUpper;

namespace {

// The set number is bound to the question mark. Links marked as deleted do not count, and IN lists
// a student once even when two links name the same one.
constexpr char kStudentsOfSet[] =
    "SELECT * FROM M_MASTER WHERE AGM IN (SELECT M_ET_AGM FROM M_SETLINK WHERE SET_ID=? AND NOT DELETED) "
    "ORDER BY EPVNYMO_INDEX,ONOMA";

// A whole number written in the text (blanks around it allowed); nullopt for anything else.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    // " 42 " gives 42; an empty text, "12.5" or a number beyond 64 bits clears ok.
    const qint64 n = TextTrim(text).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Brings a number to one spelling, so " 007 " becomes "7". Anything that is not a number becomes
// empty, which ParamLineRead tests for.
QString wholeNumberText(const QString &text)
{
    const auto n = wholeNumber(text);
    return n ? QString::number(*n) : QString();
}

[[noreturn]] void refuse(const QString &text)
{
    // Glimbo01Open catches this error and shows its text to the operator.
    throw platform::Error(platform::Error::InvalidArgument, text, QStringLiteral("ParamLineRead"));
}

}  // namespace

QString ParamLineValue(const QString &commandLine, const QString &key)
{
    const QString wanted = TextUpper(TextTrim(key));
    const QString line = TextTrim(commandLine);
    QString separator = QStringLiteral("|");
    const long count = varto::ListItemCount(line, separator);
    // Items are counted from 1. The first piece whose key matches decides, in any letter case;
    // later ones with the same key are not looked at.
    for (long i = 1; i <= count; ++i) {
        const QString piece = TextTrim(varto::ListItemGet(line, i, separator));
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (TextUpper(equals < 0 ? piece : piece.left(equals)) != wanted)
            continue;
        // A key written without an equals sign counts as found but empty.
        if (equals < 0)
            return QString();
        // The value ends at a second equals sign: "USER=a=b" has signs at 4 and 6, so one
        // character is taken, "a". Without a second sign the length -1 takes the rest. A value can
        // therefore hold neither "=" nor "|".
        const qsizetype second = piece.indexOf(QLatin1Char('='), equals + 1);
        return piece.mid(equals + 1, second < 0 ? -1 : second - equals - 1);
    }
    return QString();
}

ParamLineState ParamLineRead(const QString &commandLine)
{
    // Comes first because the caller recognises this very text and shows it without the critical
    // icon.
    if (TextTrim(commandLine).isEmpty())
        refuse(QString::fromLatin1(kMissingParameters));
    const auto value = [&commandLine](const char *key) { return ParamLineValue(commandLine, QString::fromLatin1(key)); };
    ParamLineState s;
    s.dataFolder = value("dbpath");
    s.branchDatabase = value("dbFullName");
    s.programFolder = value("VartoPath");
    // The text as given is kept for the message below, since s.setId is empty when it is no
    // number.
    const QString set = value("SET_ID");
    s.setId = wholeNumberText(set);
    s.studentAgm = wholeNumberText(value("AGM"));
    s.enrolmentId = wholeNumberText(value("ETHSIA_ID"));
    s.user = value("USER");
    s.programVersion = value("VartoVersion");
    // A missing or unreadable number becomes 0 and is no reason to refuse.
    s.programInstance = wholeNumber(value("VartohInstance")).value_or(0);
    s.commonDatabase = platform::os::joinPath(s.dataFolder, QStringLiteral("COMMON.MDB"));
    // The set and the branch database are the two values that must be there; the others may stay
    // empty. When both are missing, the message is about the set.
    if (s.setId.isEmpty())
        refuse(QStringLiteral("Η γραμμή παραμέτρων δεν δίνει σύνολο μαθητών: το SET_ID «") + set +
               QStringLiteral("» δεν είναι ακέραιος αριθμός.\r\nΤο πρόγραμμα τερματίζεται."));
    if (TextTrim(s.branchDatabase).isEmpty())
        refuse(QStringLiteral("Η γραμμή παραμέτρων δεν δίνει τη βάση δεδομένων του παραρτήματος (dbFullName).\r\n"
                              "Το πρόγραμμα τερματίζεται."));
    return s;
}

void StudentSourceBind(platform::db::DataSource &data, const QString &branchDatabase)
{
    // Closed before it gets new settings. The query itself is set and run later, in
    // StudentListLines.
    data.close();
    data.setDatabaseName(branchDatabase);
    data.setWithPassword(true);
    data.setReadOnly(true);
}

QStringList StudentListLines(platform::db::DataSource &data, const QString &setId, const QString &fieldText,
                             bool capitals)
{
    data.setRecordSource(QLatin1String(kStudentsOfSet));
    // Bound as a number, not as text. The 0 applies only to a setId that is no number, which
    // ParamLineRead does not let through.
    data.setParameters({platform::Variant(wholeNumber(setId).value_or(0))});
    data.refresh();
    // Fetches the rest of the rows before the loop below relies on rowCount.
    data.fetchAll();
    QList<int> shown;
    const QList<platform::db::FieldInfo> fields = data.fields();
    // Every column whose name contains the text is shown, in table order: a text of EPVNYMO would
    // match both EPVNYMO and EPVNYMO_INDEX. Without a match each student still gets a line, an
    // empty one.
    for (int c = 0; c < fields.size(); ++c)
        if (varto::TextContains(fields[c].name, fieldText))
            shown.append(c);
    QStringList lines;
    for (int row = 0; row < data.rowCount(); ++row) {
        QString line;
        for (int c : shown) {
            const platform::Variant v = data.value(row, c);
            // Each value has a blank before it, so a line starts with one, and a null leaves just
            // its blank.
            line += QLatin1Char(' ') + (v.isNull() ? QString() : v.toString());
        }
        lines.append(capitals ? TextUpper(line) : line);
    }
    return lines;
}

// Measures are mostly fractions of the width and height, so the drawing scales with the size asked
// for, which must not be empty.
QImage BackgroundPictureDraw(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(0x1b, 0x26, 0x4f));
    sky.setColorAt(0.55, QColor(0x3b, 0x4d, 0x8c));
    sky.setColorAt(1.0, QColor(0xd9, 0x8a, 0x5b));
    // A new QImage holds undefined pixels; this fill covers them all.
    p.fillRect(picture.rect(), sky);
    QRadialGradient glow(QPointF(w * 0.82, h * 0.92), h * 0.5);
    glow.setColorAt(0.0, QColor(255, 214, 150, 150));
    glow.setColorAt(1.0, QColor(255, 214, 150, 0));
    p.fillRect(picture.rect(), glow);

    // A staff of five lines waving across the lower half, with a few notes on it.
    const qreal gap = h * 0.022;
    // 6.2832 is about two pi, so the staff makes one full wave over the width. At a height of 595
    // the lines lie 13 pixels apart and swing about 30 up and down.
    const auto staffY = [&](qreal x, int line) { return h * 0.78 + line * gap + std::sin(x / w * 6.2832) * h * 0.05; };
    p.setPen(QPen(QColor(255, 255, 255, 110), std::max(1.0, h / 500)));
    for (int line = 0; line < 5; ++line) {
        QPainterPath path;
        path.moveTo(0, staffY(0, line));
        for (int x = 4; x <= int(w); x += 4)
            path.lineTo(x, staffY(x, line));
        p.drawPath(path);
    }
    p.setBrush(QColor(255, 255, 255, 170));
    p.setPen(QPen(QColor(255, 255, 255, 170), std::max(1.5, h / 350)));
    // The first number is the place across the width, the second the distance below the top line
    // in line gaps: 2 sits on the third line, 1.5 between the second and the third.
    const qreal notes[][2] = {{0.08, 3}, {0.16, 1.5}, {0.24, 2}, {0.33, 0.5}, {0.41, 2.5},
                              {0.55, 1}, {0.63, 3.5}, {0.72, 2}, {0.86, 1.5}, {0.94, 0}};
    for (const auto &n : notes) {
        const qreal x = n[0] * w, y = staffY(x, 0) + n[1] * gap;
        // The tilt is for the note's head alone; after restore the stem is drawn upright, three
        // gaps long.
        p.save();
        p.translate(x, y);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), gap * 0.75, gap * 0.5);
        p.restore();
        p.drawLine(QPointF(x + gap * 0.68, y - gap * 0.2), QPointF(x + gap * 0.68, y - gap * 3.2));
    }

    // A few stars.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        // The remainders scatter the stars the same way at each call and keep them in the upper 45
        // percent of the picture.
        const qreal x = std::fmod(i * 0.6180339887 * w * 7.3, w), y = std::fmod(i * 0.4142135 * h * 3.1, h * 0.45);
        // Opacity runs from 60 to 199: star 4 gives 148 % 140 = 8, so 68.
        p.setBrush(QColor(255, 255, 255, 60 + (i * 37) % 140));
        p.drawEllipse(QPointF(x, y), 1 + (i % 3) * 0.5, 1 + (i % 3) * 0.5);
    }

    // The title and the close mark.
    QFont title(QStringLiteral("DejaVu Serif"));
    // The lower bound keeps the title readable in a small picture; a height of 595 gives 32
    // pixels.
    title.setPixelSize(std::max(12, int(h * 0.055)));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 240, 210));
    p.drawText(QRectF(w * 0.05, h * 0.03, w * 0.8, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Glimbo01"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPixelSize(std::max(10, int(h * 0.028)));
    p.setFont(sub);
    p.drawText(QRectF(w * 0.05, h * 0.12, w * 0.8, h * 0.06), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Οι μαθητές του συνόλου"));
    // The circle's size and margin follow from the height: at 595 it is about 33 pixels wide and
    // 10 from the edges. It is only paint; the click belongs to the form's label.
    const qreal c = h * 0.055, m = c * 0.3;
    const QRectF mark(w - c - m, m, c, c);
    p.setBrush(QColor(255, 255, 255, 40));
    p.setPen(QPen(QColor(255, 240, 210), std::max(1.5, h / 300)));
    p.drawEllipse(mark);
    // The cross starts 0.3 of the width in from the corners of the square, which keeps its ends
    // inside the circle.
    p.drawLine(mark.topLeft() + QPointF(c * 0.3, c * 0.3), mark.bottomRight() - QPointF(c * 0.3, c * 0.3));
    p.drawLine(mark.topRight() + QPointF(-c * 0.3, c * 0.3), mark.bottomLeft() + QPointF(c * 0.3, -c * 0.3));
    return picture;
}

}  // namespace glimbo
