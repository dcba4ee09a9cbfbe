#pragma once
// The locale's rules for turning numbers and dates into text. The global
// settings come from the user's locale (the system locale, as Qt reads it
// from the environment); the formatting functions also take settings of the
// caller's own, so results need not depend on the machine.

#include <QLocale>
#include <QString>

struct TFormatSettings {
    // Date and time patterns in Qt's notation (d, dd, M, MM, MMM, yy, yyyy;
    // h, hh, H, HH, m, mm, s, ss, AP).
    QString ShortDateFormat;
    QString LongTimeFormat;
    QString DecimalSeparator;
    QString ThousandSeparator;
    // Names of months and days and the AM/PM texts.
    QLocale Locale = QLocale::c();

    static TFormatSettings Create();
    static TFormatSettings Create(const QLocale& Locale);
};

// The settings of the user's locale, read once; callers may change them.
TFormatSettings& FormatSettings();
