#pragma once
// A run-time error with the number and description that the system's error handlers test and
// log, as the original run time raised them.

#include <QString>
#include <exception>

namespace platform {

class Error : public std::exception {
public:
    Error(int number, QString description, QString source = QString())
        : number_(number), description_(std::move(description)), source_(std::move(source)),
          what_(description_.toUtf8())
    {}
    int number() const { return number_; }
    const QString &description() const { return description_; }
    const QString &source() const { return source_; }
    const char *what() const noexcept override { return what_.constData(); }

    // The run time's numbers for the errors raised by the library itself.
    static constexpr int InvalidArgument = 5;  // "Invalid procedure call or argument"
    static constexpr int Overflow = 6;
    static constexpr int SubscriptOutOfRange = 9;
    static constexpr int DivisionByZero = 11;
    static constexpr int TypeMismatch = 13;
    static constexpr int FileNotFound = 53;
    static constexpr int FileAlreadyExists = 58;
    static constexpr int DiskFull = 61;
    static constexpr int PermissionDenied = 70;
    static constexpr int PathNotFound = 76;
    static constexpr int InvalidUseOfNull = 94;

    static Error invalidArgument(const QString &source = QString())
    {
        return Error(InvalidArgument, QStringLiteral("Invalid procedure call or argument"), source);
    }
    static Error overflow(const QString &source = QString())
    {
        return Error(Overflow, QStringLiteral("Overflow"), source);
    }
    static Error invalidUseOfNull(const QString &source = QString())
    {
        return Error(InvalidUseOfNull, QStringLiteral("Invalid use of Null"), source);
    }
    static Error typeMismatch(const QString &source = QString())
    {
        return Error(TypeMismatch, QStringLiteral("Type mismatch"), source);
    }

private:
    int number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

}  // namespace platform
