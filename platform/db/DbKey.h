#pragma once
// The keys encrypted database files are opened with. The engine derives a
// file's key from the password and the salt at the start of the file with
// PBKDF2, a deliberately slow step. This layer derives the same key itself,
// once per password and salt in a process, and hands it to the engine raw,
// so a start that opens the file several times pays for one derivation.
// Keys live only in this process's memory, are wiped at its end, and never
// go into a file, a log or a message.

#include <QByteArray>
#include <QString>

struct sqlite3;

constexpr int DbSaltSize = 16;

// The key text for the engine ("x'<key>'" in hex) of a file whose first
// DbSaltSize bytes are Salt; empty when this engine's derivation is not
// the one this layer knows, and the password must be given instead.
QByteArray DbRawKey(sqlite3* Engine, const QString& Password, const QByteArray& Salt);
// The key text for a new file with a fresh random salt ("x'<key><salt>'");
// empty as above.
QByteArray DbNewFileRawKey(sqlite3* Engine, const QString& Password);
// The password itself as the engine's key text, for the engine to derive
// the key from: where the raw key cannot be made or does not fit.
QByteArray DbPasswordKey(const QString& Password);
// Overwrites a key text that is no longer needed.
void WipeDbKey(QByteArray& Key);
// How many key derivations this process has run, its own and those it
// left to the engine by handing it the password (for tests).
int DbKeyDerivations();
