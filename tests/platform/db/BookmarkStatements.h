/*
 * Each statement is a QStringList with one SQL fragment per element, so a test can pass the same
 * list to a query and get the text the application builds. The create statements use IF NOT
 * EXISTS, so running them on a file that already holds the table does not fail.
 */
#pragma once
// The statements the application runs on the bookmark database, line by
// line as it writes them into a query's SQL text.

#include <QString>
#include <QStringList>

namespace BookmarkStatements {

// The primary key covers HOST, PORT and USERNAME together, so one host may hold several rows that
// differ in port or user.
inline const QStringList CreateSftp = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS sftp ("),
    QStringLiteral("HOST CHAR(1024) NOT NULL,"),
    QStringLiteral("PORT INTEGER NOT NULL DEFAULT 22,"),
    QStringLiteral("USERNAME CHAR(254) NOT NULL,"),
    QStringLiteral("PASS CHAR(254),"),
    QStringLiteral("Remark WIDESTRING(1024),"),
    QStringLiteral("PRIMARY KEY INDHOST (HOST,PORT,USERNAME));"),
};

// The :host parameter is bound by the caller before the query runs.
inline const QStringList SelectSftp = {QStringLiteral("select * from sftp where host = :host")};

inline const QStringList AddRemark = {QStringLiteral("alter table sftp add (Remark  WIDESTRING(1024))")};

// ID numbers itself, and the unique index on TYPEBOOK, BOOK and PATH refuses a second row with the
// same three values, comparing PATH without case.
inline const QStringList CreateBookmarks = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS bookmarks ("),
    QStringLiteral("ID AUTOINCINTEGER NOT NULL,"),
    QStringLiteral("FOCUSEDVIEW SMALLINT NOT NULL DEFAULT 1,"),
    QStringLiteral("TYPEBOOK SMALLINT NOT NULL DEFAULT 1,"),
    QStringLiteral("BOOK WIDESTRING(255) NOT NULL,"),
    QStringLiteral("PATH WIDESTRING(4096) NOT NULL,"),
    QStringLiteral("PRIMARY KEY Ind_IDID (ID),"),
    QStringLiteral("UNIQUE INDEX Ind_BOOKMARKS (TYPEBOOK,BOOK,PATH NOCASE))"),
};

// The key pairs ID with TUNNELID, so a row is identified by both.
inline const QStringList CreateTLogins = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS TLogins ("),
    QStringLiteral("ID AUTOINCINTEGER NOT NULL,"),
    QStringLiteral("TUNNELID INTEGER NOT NULL,"),
    QStringLiteral("TUser WIDESTRING(254),"),
    QStringLiteral("TPassword WIDESTRING(254),"),
    QStringLiteral("Remark WIDESTRING(1024),"),
    QStringLiteral("PRIMARY KEY IND_TLOGIN (ID,TUNNELID));"),
};

// A row is removed only when all four columns match the bound values.
inline const QStringList DeleteBookmark = {QStringLiteral(
    "delete from  bookmarks where FOCUSEDVIEW = :FOCUSEDVIEW and TYPEBOOK = :TYPEBOOK and BOOK = :BOOK and PATH = :PATH")};

// ID is left out of the column list, so the database assigns it.
inline const QStringList InsertBookmark = {
    QStringLiteral("insert into bookmarks ("),
    QStringLiteral("FOCUSEDVIEW,"),
    QStringLiteral("TYPEBOOK,"),
    QStringLiteral("BOOK,"),
    QStringLiteral("PATH )"),
    QStringLiteral("Values ("),
    QStringLiteral(":FOCUSEDVIEW,"),
    QStringLiteral(":TYPEBOOK,"),
    QStringLiteral(":BOOK,"),
    QStringLiteral(":PATH )"),
};

// Rows come grouped by TYPEBOOK, then ordered by BOOK within each group.
inline const QStringList SelectBookmarks = {
    QStringLiteral("Select * from bookmarks where FOCUSEDVIEW = :FOCUSEDVIEW order by TYPEBOOK,BOOK")};

} // namespace BookmarkStatements
