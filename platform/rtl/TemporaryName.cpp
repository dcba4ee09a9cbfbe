/*
 * Makes names for new entries from a prefix plus a random suffix, retrying through the caller's
 * creator while names prove taken.
 */
#include "platform/rtl/TemporaryName.h"

#include <cerrno>
#include <climits>
#include <random>

namespace {

QByteArray RandomSuffix()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    QByteArray suffix(TemporarySuffixLength, Qt::Uninitialized);
    for (char& c : suffix)
        c = letters[random() % (sizeof letters - 1)];
    return suffix;
}

} // namespace

QByteArray HiddenNamePrefix(const QByteArray& Name)
{
    // With NAME_MAX 255 the name keeps at most 247 bytes, so the two dots and the six-character
    // suffix fill at most 255.
    return '.' + Name.left(NAME_MAX - TemporarySuffixLength - 2) + '.';
}

QByteArray MakeUnderFreeName(const QByteArray& Prefix, const std::function<bool(const QByteArray& Name)>& Make)
{
    for (int tries = 0;; ++tries) {
        const QByteArray name = Prefix + RandomSuffix();
        if (Make(name))
            return name;
        if (errno != EEXIST || tries == MaxTemporaryTries)
            return QByteArray();
    }
}
