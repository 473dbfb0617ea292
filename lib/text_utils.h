#pragma once
// Small text, list and value procedures used everywhere. Positions and counts are 1-based; where
// a procedure changes an argument, the caller's variable holds the new value afterwards.

#include "platform/base/variant.h"

#include <QList>
#include <QString>

namespace varto {

using platform::Variant;

// The run time's trimming: blanks only, not tabs or line ends.
QString TextTrim(const QString &text);
// Upper case one character at a time (simple mapping: "ΐ" stays one character).
QString TextUpper(const QString &text);

bool TextContains(const QString &part, const QString &text);
bool TextOnlyOfChars(const QString &allowed, const QString &text);
bool TextIsDigits(const QString &value, bool allowEmpty);
bool TextIsDecimal(const QString &value);
bool CharIsLetter(const QString &text);
long TextCountOf(const Variant &text, const Variant &part);
long ListItemCount(const QString &list, QString &separator);
QString ListItemGet(const QString &list, long index, QString &separator);
bool ListContainsItem(const QString &item, const QString &list, const QString &separator = QStringLiteral(","),
                      bool ignoreSpaces = false);

QString TextReplaceAll(const QString &text, const QString &find, const QString &replacement);
QString TextKeepChars(QString &text, QString &allowed, bool caseSensitive);
QString TextSqueezeSpaces(QString &text, int length = -1);
QString TextPadRight(const QString &text, int length, const QString &fill = QString());
QString TextPadLeft(const QString &text, int length, const QString &fill = QString());
QString TextShortenMiddle(const QString &text, int maxLength, const QString &middleMark);
QString TextInsertAt(const QString &text, const QString &insertion, long &position, long overwriteLength);
QString TextJoinWithSeparator(const QString &list, const QString &item, QString &separator);
QString TextCutAtNul(const QString &text);
QString TextGreekUpper(const QString &text);
QString FileNameSafe(const Variant &text);
QString FileNameSafeNoQuote(const Variant &text);
QString TextChooseOneInBrackets(QString &text, long index, const QString &openMark, const QString &closeMark,
                                const QString &separator);
QString TextToOem(const QString &text);
QString TextScramble(const QString &text, const QString &key);
QString TextUnscramble(const QString &text, const QString &key);

Variant NullToDefault(const Variant &value);
Variant NullToDefaultVar(const Variant &value);
// Converts by a type letter (N, B, D, S; any case); other letters give Empty. A value that cannot
// be converted ends the program through FatalError.
Variant CharToX(const Variant &value, const QString &typeCode);
QString BoolTo01(bool value);
void ArraySortBubble(QList<Variant> &array);

}  // namespace varto
