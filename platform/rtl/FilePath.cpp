/*
 * Splits and normalizes "/"-delimited path texts by character searches alone. Only GetCurrentDir
 * calls the system, and ExpandFileName uses it to prefix relative paths before resolving the
 * pieces on a stack.
 */
#include "platform/rtl/FilePath.h"

#include "platform/rtl/FileName.h"

#include <QStringList>
#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

QString ExtractFileDir(const QString& FileName)
{
    qsizetype i = FileName.lastIndexOf(u'/');
    if (i < 0)
        return QString();
    // Keep the delimiter of the root, and of a doubled delimiter.
    if (i > 0 && FileName.at(i - 1) != u'/')
        return FileName.left(i);
    // Reached for the root ("/a": i is 0, giving "/") and after a doubled delimiter ("a//b": i is
    // 2, giving "a//").
    return FileName.left(i + 1);
}

// With no delimiter, lastIndexOf gives -1, so left(0) yields an empty text.
QString ExtractFilePath(const QString& FileName) { return FileName.left(FileName.lastIndexOf(u'/') + 1); }

QString ExtractFileName(const QString& FileName) { return FileName.mid(FileName.lastIndexOf(u'/') + 1); }

QString ExtractFileExt(const QString& FileName)
{
    qsizetype dot = FileName.lastIndexOf(u'.');
    // A dot with a later delimiter belongs to a folder: "a.b/c" has no extension.
    if (dot < 0 || FileName.indexOf(u'/', dot) >= 0)
        return QString();
    return FileName.mid(dot);
}

QString IncludeTrailingPathDelimiter(const QString& S)
{
    return S.endsWith(u'/') ? S : S + u'/';
}

QString ExcludeTrailingPathDelimiter(const QString& S)
{
    // The size test keeps "/" whole; "a//" loses only one delimiter.
    return (S.size() > 1 && S.endsWith(u'/')) ? S.chopped(1) : S;
}

QString GetCurrentDir()
{
    std::vector<char> buffer(PATH_MAX);
    // getcwd fails with ERANGE while the buffer is too small, so the size doubles until the path
    // fits; any other error gives an empty text.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return QString();
        buffer.resize(buffer.size() * 2);
    }
    return FileNameFromBytes(QByteArrayView(buffer.data()));
}

QString ExpandFileName(const QString& FileName)
{
    if (FileName.isEmpty())
        return QString();
    const QString full = FileName.startsWith(u'/') ? FileName : GetCurrentDir() + u'/' + FileName;
    QStringList pieces;
    for (const QString& piece : full.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".")
            continue;
        if (piece == u"..") {
            // A ".." above the root is dropped, so "/../a" gives "/a".
            if (!pieces.isEmpty())
                pieces.removeLast();
            continue;
        }
        pieces.append(piece);
    }
    QString result = u'/' + pieces.join(u'/');
    // The size test keeps the root from becoming "//".
    if (FileName.endsWith(u'/') && result.size() > 1)
        result += u'/';
    return result;
}
