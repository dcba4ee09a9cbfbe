#pragma once
// Translates the statements of the query component's SQL dialect into
// SQLite's, token by token:
//   WIDESTRING(n)                      -> NVARCHAR(n) (text affinity)
//   AUTOINCINTEGER                     -> INTEGER ... PRIMARY KEY AUTOINCREMENT
//   PRIMARY KEY name (cols)            -> CONSTRAINT name PRIMARY KEY (cols), or merged
//                                         into the AUTOINCINTEGER column it names alone;
//                                         beside an AUTOINCINTEGER column a wider key
//                                         becomes CONSTRAINT name UNIQUE (cols)
//   UNIQUE INDEX name (col NOCASE ...) -> CONSTRAINT name UNIQUE (col COLLATE NOCASE ...)
//   ALTER TABLE t ADD (def, def)       -> one ALTER TABLE t ADD COLUMN def per column
// Other statements pass through as tokenized. Literals and parameters are
// never altered. A trailing ";" is dropped; a second statement, or a
// statement that drives the engine itself (PRAGMA, ATTACH, DETACH), is
// refused with EDatabaseError: the file's settings belong to TDbDatabase.

#include "platform/db/DbSqlTokenizer.h"

#include <QString>
#include <vector>

// One or more SQLite statements that together do what the text does.
std::vector<QString> TranslateSql(const TDbSqlTokens& tokens);
std::vector<QString> TranslateSql(const QString& sql);
