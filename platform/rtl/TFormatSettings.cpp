#include "platform/rtl/TFormatSettings.h"

namespace {

// The long time pattern without its time-zone part ("t", "tt" ...), which
// the original platform's long time does not show.
QString withoutTimeZone(const QString& pattern)
{
    QString out;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out.append(c);
    }
    return out.trimmed();
}

} // namespace

TFormatSettings TFormatSettings::Create() { return Create(QLocale::system()); }

TFormatSettings TFormatSettings::Create(const QLocale& Locale)
{
    TFormatSettings s;
    s.ShortDateFormat = Locale.dateFormat(QLocale::ShortFormat);
    s.LongTimeFormat = withoutTimeZone(Locale.timeFormat(QLocale::LongFormat));
    s.DecimalSeparator = Locale.decimalPoint();
    s.ThousandSeparator = Locale.groupSeparator();
    s.Locale = Locale;
    return s;
}

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = TFormatSettings::Create();
    return settings;
}
