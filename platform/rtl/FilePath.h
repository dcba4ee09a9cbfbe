#pragma once
// Path texts: the delimiter is "/" and "\" is an ordinary character of a
// name. These work on the text alone, except ExpandFileName, which reads the
// current folder.

#include <QString>

inline const QString PathDelim = QStringLiteral("/");

// The folder part without its trailing delimiter; the root keeps it
// ("/a" gives "/", "a/b" gives "a", "a" gives "").
QString ExtractFileDir(const QString& FileName);
// The folder part with its trailing delimiter ("a/b" gives "a/").
QString ExtractFilePath(const QString& FileName);
// The part after the last delimiter.
QString ExtractFileName(const QString& FileName);
// The extension with its dot, from the last "." of the name part; empty when
// the name has none.
QString ExtractFileExt(const QString& FileName);

QString IncludeTrailingPathDelimiter(const QString& S);
// Drops one trailing delimiter; the root "/" stays as it is.
QString ExcludeTrailingPathDelimiter(const QString& S);

// The absolute form of a path: a relative path is taken from the current
// folder, "." and empty pieces are dropped and ".." removes the piece before
// it ("/.." is the root). Links are not resolved. A trailing delimiter stays.
QString ExpandFileName(const QString& FileName);

// The current folder of the process.
QString GetCurrentDir();
