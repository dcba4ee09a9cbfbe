#pragma once
// One open connection to an encrypted database file (SQLCipher, AES-128-CBC).
//
// The file stores its logical page size in the header field user_version;
// the engine's page is the largest power of two not above it (9216 -> 8192).
// The engine's page size is not readable from an encrypted file, so Open
// tries each power of two that divides the file's size until the first
// page decrypts. Every error is an EDatabaseError that carries
// the engine's own text; the password never appears in a message.

#include <QString>
#include <cstdint>
#include <memory>

struct sqlite3;

constexpr int32_t MinDbPageSize = 1024;
constexpr int32_t MaxDbPageSize = 65536;

// Raises EDatabaseError unless MinDbPageSize <= PageSize <= MaxDbPageSize:
// the engine must never see a page size it cannot read back.
void CheckDbPageSize(int32_t PageSize);
// The largest power of two not above a valid logical page size.
int32_t PhysicalDbPageSize(int32_t PageSize);

class TDbConnection {
public:
    // Opens an existing file and proves the password by reading the schema.
    static std::unique_ptr<TDbConnection> Open(const QString& FileName, const QString& Password);
    // Makes FileName, which must be missing or empty, a database holding no tables.
    static std::unique_ptr<TDbConnection> Create(const QString& FileName, const QString& Password, int32_t PageSize);

    ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    sqlite3* Handle() const { return FHandle; }
    const QString& FileName() const { return FFileName; }
    int32_t PhysicalPageSize() const { return FPhysicalPageSize; }
    // The stored logical page size; the physical one for a file that holds none.
    int32_t LogicalPageSize();

    // Runs fixed statements of this layer (no values from outside).
    void Exec(const QString& Sql);
    int64_t QueryInteger(const QString& Sql);
    // Keys the attached schema SchemaName as a new file of this layer.
    void Attach(const QString& FileName, const char* SchemaName, const QString& Password, int32_t PageSize);

    [[noreturn]] void Raise(const QString& Context) const;

private:
    TDbConnection(sqlite3* Handle, const QString& FileName, int32_t PhysicalPageSize);
    static sqlite3* OpenHandle(const QString& FileName, bool Create);
    // Tries each page size that divides the file's size with the key set;
    // false, with the engine's reason in Why, when the key opens none.
    bool FindPageSize(int64_t FileSize, QString& Why);
    void ApplyCipher(const char* SchemaName, int32_t PhysicalPageSize);
    void SetPageSize(const char* SchemaName, int32_t PhysicalPageSize);

    sqlite3* FHandle;
    QString FFileName;
    int32_t FPhysicalPageSize;
};

// "Cannot <what> the database "<file>"".
QString DbFileContext(const char* What, const QString& FileName);
