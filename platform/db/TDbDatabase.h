#pragma once
// The database component: one encrypted database file (SQLCipher with
// AES-128-CBC). Queries find it by its DatabaseName and open it on their
// own when it is closed. PageSize is the file's logical page size, kept in
// the file's header field user_version; the engine pages by the largest
// power of two not above it. Databases and their queries belong to the
// thread that uses them (the user-interface thread).

#include "platform/db/DbFileConversion.h"
#include "platform/rtl/TComponent.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDbConnection;
class TDbFileLock;
class TDbQuery;

enum TDbCryptoAlgorithm { craRijndael_128 };

class TDbDatabase : public TComponent {
public:
    explicit TDbDatabase(TComponent* AOwner);
    ~TDbDatabase() override;

    QString ClassName() const override { return QStringLiteral("TDbDatabase"); }

    // The name queries use to reach this database; raises EDatabaseError
    // "Duplicate database name '<name>'" when another database has it.
    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);
    const QString& DatabaseFileName() const { return FDatabaseFileName; }
    void SetDatabaseFileName(const QString& Value);
    // Write-only, so that the password cannot leak through a reader.
    void SetPassword(const QString& Value) { FPassword = Value; }
    // Before CreateDatabase: the new file's page size (default 4096).
    // After Open: the opened file's. Raises EDatabaseError outside 1024..65536.
    int32_t PageSize() const { return FPageSize; }
    void SetPageSize(int32_t Value);

    // Creates the file DatabaseFileName, which must not exist, with the set
    // page size under the set password.
    void CreateDatabase();
    // Rewrites the closed file with the new settings, rows intact; the old
    // file is replaced only by a complete, verified new one. Log gets a line
    // on what happened. On failure: returns False when IgnoreErrors, else
    // raises EDatabaseError. SQLite has neither extents nor a connection
    // limit: NewPageCountInExtent and NewMaxConnections are only checked.
    bool ChangeDatabaseSettings(QString& Log, bool IgnoreErrors, const QString& NewPassword,
                                TDbCryptoAlgorithm NewCryptoAlgorithm, int32_t NewPageSize,
                                int32_t NewPageCountInExtent, int32_t NewMaxConnections);

    // Opens the existing file; a wrong password, a foreign, empty or
    // truncated file raise EDatabaseError at once. While open the database
    // holds its file's lock shared (DbFileLock.h), so no other process
    // replaces the file meanwhile; Open waits for a conversion elsewhere.
    void Open();
    // Closes the queries that are open on it as well.
    void Close();
    bool Connected() const { return FConnection != nullptr; }
    void SetConnected(bool Value);

    // The database a query of that DatabaseName uses, nil when none.
    static TDbDatabase* FindDatabase(const QString& DatabaseName);

protected:
    // Runs at each stage of ChangeDatabaseSettings; raising here stops it.
    virtual void ConversionCheckpoint(TDbConversionStage Stage);

private:
    friend class TDbQuery;
    TDbConnection& Connection() const { return *FConnection; }
    void AddQuery(TDbQuery* Query);
    void RemoveQuery(TDbQuery* Query);
    void CheckClosed() const;
    void CheckFileName(const char* What) const;

    QString FDatabaseName;
    QString FDatabaseFileName;
    QString FPassword;
    int32_t FPageSize = 4096;
    std::unique_ptr<TDbFileLock> FLock;
    std::unique_ptr<TDbConnection> FConnection;
    std::vector<TDbQuery*> FQueries;
};
