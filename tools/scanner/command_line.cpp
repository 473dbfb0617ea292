/*
 * Turns the start argument into the settings the window works from. An empty line is replaced by
 * the default line, so both take the same path through the split. Kinds and modes are put in
 * capitals here, so later comparisons can be exact.
 */
#include "tools/scanner/command_line.h"

#include "platform/base/greek_format.h"
#include "platform/os/files.h"

#include <QStringList>
#include <cmath>

namespace scanvelo {

namespace {

constexpr int kFields = 7;
constexpr int kLargestSize = 32767;

// A crop size: a field that is no number, or one outside the 16-bit range of sizes, counts 0.
int cropSize(const QString &field)
{
    const std::optional<double> n = platform::parseNumber(field);
    if (!n)
        return 0;
    // Rounding comes before the range check: 32767.4 counts as 32767, while 32768 gives 0.
    const double v = platform::roundHalfEven(*n, 0);
    return v >= 0 && v <= kLargestSize ? int(v) : 0;
}

QString withSeparator(const QString &folder)
{
    const QString f = platform::os::nativePath(folder);
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

}  // namespace

QString ScanOptions::savePath(const QString &name) const
{
    return ScanFolder + name + (ScanFileKind == QLatin1String("BMP") ? QStringLiteral(".BMP") : QStringLiteral(".JPG"));
}

QString CommandLineDefault(const QString &programFolder)
{
    // The two closing semicolons matter: they make the empty file name and message, fields six and
    // seven.
    return QStringLiteral("SAVEFILE;") + withSeparator(programFolder) + QStringLiteral(";JPG;106;101;;");
}

std::optional<ScanOptions> CommandLineRead(const QString &line, const QString &programFolder)
{
    const QStringList fields = (line.isEmpty() ? CommandLineDefault(programFolder) : line).split(QLatin1Char(';'));
    // Extra fields are ignored, so a message holding ";" ends at its first one.
    if (fields.size() < kFields)
        return std::nullopt;
    ScanOptions o;
    o.ScanMode = fields.at(0).toUpper();
    o.CropMode = o.ScanMode == QLatin1String("PICTCROP");
    o.ScanFolder = withSeparator(fields.at(1));
    o.ScanFileKind = fields.at(2).toUpper();
    o.CropWidth = cropSize(fields.at(3));
    o.CropHeight = cropSize(fields.at(4));
    o.ScanFileName = fields.at(5);
    o.ScanMessage = fields.at(6);
    return o;
}

}  // namespace scanvelo
