/*
 * Copies the format text and replaces each specifier with the next argument, in order. The
 * arguments are gathered as pointers so they can be taken by index.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exception.h"

#include <vector>

namespace {

[[noreturn]] void formatError(const QString& fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

} // namespace

QString Format(const QString& fmt, std::initializer_list<FormatArg> args)
{
    std::vector<const FormatArg*> list;
    for (const FormatArg& a : args)
        list.push_back(&a);

    QString out;
    out.reserve(fmt.size() + 16);
    size_t next = 0;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        QChar c = fmt.at(i);
        if (c != u'%') {
            out.append(c);
            continue;
        }
        // A lone "%" at the end raises EConvertError.
        if (++i >= fmt.size())
            formatError(fmt);
        // Specifiers ignore case, so "%S" and "%D" work too.
        QChar spec = fmt.at(i).toLower();
        if (spec == u'%') {
            out.append(u'%');
            continue;
        }
        // More specifiers than arguments raise; unused extra arguments are allowed.
        if (next >= list.size())
            formatError(fmt);
        const FormatArg& arg = *list[next++];
        if (spec == u's' && arg.IsString())
            out.append(arg.AsString());
        else if (spec == u'd' && !arg.IsString())
            out.append(QString::number(arg.AsInteger()));
        else
            formatError(fmt);
    }
    return out;
}
