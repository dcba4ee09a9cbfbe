/*
 * Derives the engine's raw keys in this process with PBKDF2-HMAC-SHA1 over the iteration count the
 * engine reports, caches them per password and salt, and writes them as hex key text. DbRawKey and
 * DbNewFileRawKey both go through the process-wide TKeyCache, and the first call to
 * engineIterations fixes the count for the whole process. Unless the engine reports a 3.x version
 * and a positive count, both return empty and the caller falls back to DbPasswordKey, which only
 * counts the derivation left to the engine. Key bytes are wiped once turned into text, and the
 * cache wipes its own on destruction.
 */
#include "platform/db/DbKey.h"

#include "platform/rtl/Exception.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace {

// The engine's key for AES-128-CBC: 16 bytes.
constexpr int KeySize = 16;

// The derivation of the engine's major version 3: PBKDF2 with HMAC-SHA1
// over its default number of iterations; 0 for an engine this layer does
// not know.
int engineIterations(sqlite3* engine)
{
    // The static is computed once, from whichever engine the first caller passes; later calls
    // reuse that result, a 0 included.
    static const int iterations = [engine] {
        int result = 0;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(engine, "PRAGMA cipher_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* version = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // Only a version text starting with "3." goes on to the iteration query; any other
            // version or no row leaves 0.
            if (version && version[0] == '3' && version[1] == '.') {
                // s is finalized before being reused; the final sqlite3_finalize also covers a
                // failed prepare, where s is still null.
                sqlite3_finalize(s);
                s = nullptr;
                if (sqlite3_prepare_v2(engine, "PRAGMA cipher_default_kdf_iter", -1, &s, nullptr) == SQLITE_OK &&
                    sqlite3_step(s) == SQLITE_ROW)
                    result = sqlite3_column_int(s, 0);
            }
        }
        sqlite3_finalize(s);
        return result;
    }();
    return iterations;
}

// Derived keys by password digest and salt; wiped when the process ends.
class TKeyCache {
public:
    ~TKeyCache()
    {
        for (auto& [source, key] : FKeys)
            OPENSSL_cleanse(key.data(), size_t(key.size()));
    }

    QByteArray Key(const QString& password, const QByteArray& salt, int iterations)
    {
        // The map key is the SHA-256 digest of the password joined with the salt, plus the
        // iteration count as text, so no password is held in clear; the digest's fixed length
        // keeps digest and salt apart.
        const QByteArray secret = password.toUtf8();
        QByteArray digest(EVP_MAX_MD_SIZE, '\0');
        unsigned int length = 0;
        EVP_Digest(secret.constData(), size_t(secret.size()), reinterpret_cast<unsigned char*>(digest.data()), &length,
                   EVP_sha256(), nullptr);
        digest.truncate(int(length));
        const std::pair<QByteArray, QByteArray> source{digest + salt, QByteArray::number(iterations)};
        // The lock covers lookup and derivation together, so two threads asking for the same key
        // run PBKDF2 once.
        std::lock_guard<std::mutex> guard(FMutex);
        auto found = FKeys.find(source);
        if (found == FKeys.end()) {
            QByteArray key(KeySize, '\0');
            // The output is KeySize (16) bytes; a failed derivation raises instead of caching a
            // zero key.
            if (PKCS5_PBKDF2_HMAC_SHA1(secret.constData(), int(secret.size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                       iterations, KeySize, reinterpret_cast<unsigned char*>(key.data())) != 1)
                throw EDatabaseError(QStringLiteral("Cannot derive the database key"));
            ++FDerivations;
            found = FKeys.emplace(source, key).first;
        }
        // The caller gets its own QByteArray to wipe; the cached key stays until the cache is
        // destroyed.
        return found->second;
    }

    int Derivations() const { return FDerivations; }
    void EngineDerives() { ++FDerivations; }

private:
    std::mutex FMutex;
    std::map<std::pair<QByteArray, QByteArray>, QByteArray> FKeys;
    // Atomic so that Derivations and EngineDerives need not take FMutex.
    std::atomic<int> FDerivations{0};
};

TKeyCache& cache()
{
    static TKeyCache keys;
    return keys;
}

QByteArray keyText(const QByteArray& bytes)
{
    // Example: bytes 0x01 0xAB give x'01ab', as toHex writes lowercase digits.
    return "x'" + bytes.toHex() + "'";
}

} // namespace

QByteArray DbRawKey(sqlite3* Engine, const QString& Password, const QByteArray& Salt)
{
    const int iterations = engineIterations(Engine);
    if (iterations <= 0 || Salt.size() != DbSaltSize)
        return QByteArray();
    // The key bytes are wiped as soon as their text exists; only the text, which the caller wipes
    // with WipeDbKey, leaves here.
    QByteArray key = cache().Key(Password, Salt, iterations);
    QByteArray text = keyText(key);
    WipeDbKey(key);
    return text;
}

QByteArray DbNewFileRawKey(sqlite3* Engine, const QString& Password)
{
    const int iterations = engineIterations(Engine);
    if (iterations <= 0)
        return QByteArray();
    // For a new file the fresh salt follows the key: 16 + 16 bytes, written as 64 hex digits.
    QByteArray salt(DbSaltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), DbSaltSize) != 1)
        return QByteArray();
    QByteArray key = cache().Key(Password, salt, iterations) + salt;
    QByteArray text = keyText(key);
    WipeDbKey(key);
    return text;
}

QByteArray DbPasswordKey(const QString& Password)
{
    // Nothing is derived here; the counter records the derivation the engine will run from this
    // text.
    cache().EngineDerives();
    return Password.toUtf8();
}

void WipeDbKey(QByteArray& Key)
{
    // Clearing after the wipe leaves an empty text, so calling again is harmless.
    if (!Key.isEmpty())
        OPENSSL_cleanse(Key.data(), size_t(Key.size()));
    Key.clear();
}

int DbKeyDerivations() { return cache().Derivations(); }
