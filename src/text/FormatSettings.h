#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <array>

// The texts and patterns that turn dates, times and numbers into display text:
// what the date-time formatter and the calculator's number text read.
//
// Date and time formats use the Delphi-style pattern letters (d, m, yy, h, n,
// s, am/pm, ...), never Qt's. A default-constructed value is the neutral
// English one (m/d/yyyy, h:nn AM/PM, "." decimal, "," thousands), so callers
// that have no locale still format sensibly.
//
// A plain value: copy it freely; any thread may read its own copy.
struct FormatSettings {
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
    QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    std::array<QString, 12> LongMonthNames = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Sunday first, as the week-day codes count.
    std::array<QString, 7> ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                            QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                            QStringLiteral("Sat")};
    std::array<QString, 7> LongDayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                           QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                           QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                           QStringLiteral("Saturday")};
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');

    // The locale's names, separators and formats, with Qt's pattern letters
    // converted to the Delphi-style ones. A locale without AM/PM texts (a
    // 24-hour one) gives empty TimeAMString/TimePMString.
    static FormatSettings fromLocale(const QLocale &locale);

    // Reads "Key=value" lines (keys as the field names above; the name lists
    // are comma lists, January/Sunday first; a separator is one character, or
    // empty for none). Keys are matched ignoring case; a value is taken as
    // written after the '=', so a blank can be a separator. Keys not given
    // keep the defaults of a default-constructed value. Blank lines and lines
    // starting with ';' or '#' are skipped. On an unknown key, a malformed line or a
    // list of the wrong length, returns the defaults and sets *error (when
    // given) to a message naming the line; *error is cleared on success.
    static FormatSettings fromKeyValueText(const QString &text, QString *error);

    friend bool operator==(const FormatSettings &, const FormatSettings &) = default;
};
