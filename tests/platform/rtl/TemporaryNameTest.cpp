/*
 * Tests MakeUnderFreeName and HiddenNamePrefix without touching the disk. MakeUnderFreeName gets a
 * callback that plays a create call: it counts the tries, records each name, and reports the name
 * as taken with EEXIST, or fails with another error, or succeeds, as each case chooses. The test
 * then checks the number of tries, whether a name came back, and the errno that is left.
 * HiddenNamePrefix is checked for length against NAME_MAX.
 */
#include "support/PrintQString.h"

#include "platform/rtl/TemporaryName.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <set>

namespace {

// What a made name must look like: the prefix, then the random suffix.
bool Suffixed(const QByteArray& Name, const QByteArray& Prefix)
{
    // Built once, on the first call. The name must end in exactly TemporarySuffixLength ASCII
    // letters or digits, and the anchors forbid anything before or after them.
    static const QRegularExpression suffix(u"^[A-Za-z0-9]{%1}$"_qs.arg(TemporarySuffixLength));
    return Name.startsWith(Prefix) && suffix.match(QString::fromLatin1(Name.mid(Prefix.size()))).hasMatch();
}

} // namespace

TEST(TemporaryName, ANameTakenIsTriedAgainUnderAnotherUntilOneIsFreeOrTheTriesRunOut)
{
    // In "three taken", calls 1 to 3 fail with EEXIST and call 4 succeeds, so Tries is 4. In
    // "always taken", every one of the MaxTemporaryTries + 1 tries is taken, so no name comes
    // back.
    struct Case {
        const char* Name;
        int Taken;       // names found taken before Make succeeds (or fails)
        int OtherError;  // then Make fails with this (0: it makes the entry)
        bool Made;
        int Tries;
    };
    const Case cases[] = {
        {"free at once", 0, 0, true, 1},
        {"three taken", 3, 0, true, 4},
        {"taken until the last try", MaxTemporaryTries, 0, true, MaxTemporaryTries + 1},
        {"always taken", MaxTemporaryTries + 1, 0, false, MaxTemporaryTries + 1},
        {"no room", 0, ENOSPC, false, 1},
        {"no room after two taken", 2, EACCES, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::set<QByteArray> tried;
        int tries = 0;
        // A leftover errno from earlier code could otherwise match the expected value by chance.
        errno = 0;
        const QByteArray made = MakeUnderFreeName("prefix-", [&](const QByteArray& Name) {
            ++tries;
            EXPECT_TRUE(Suffixed(Name, "prefix-")) << Name.constData();
            tried.insert(Name);
            if (tries <= c.Taken) {
                errno = EEXIST;
                return false;
            }
            // Once the taken tries are used up, the callback succeeds only when OtherError is 0;
            // otherwise it fails with that error.
            errno = c.OtherError;
            return c.OtherError == 0;
        });
        // Captured at once, before the EXPECT macros run.
        const int err = errno;
        EXPECT_EQ(tries, c.Tries);
        EXPECT_EQ(!made.isEmpty(), c.Made);
        if (c.Made) {
            EXPECT_TRUE(Suffixed(made, "prefix-"));
        } else {
            // The failure's errno must survive the return: it is the other error, or EEXIST when
            // the tries ran out.
            EXPECT_EQ(err, c.OtherError ? c.OtherError : EEXIST);
        }
        // A random suffix each time: a handful of tries never repeats one.
        if (tries <= 10) {
            EXPECT_EQ(int(tried.size()), tries);
        }
    }
}

TEST(TemporaryName, AHiddenNameBesideANameFitsWhateverItsLength)
{
    // The lengths are 1, 100, the longest name kept whole (two bytes are left for the dots), and
    // NAME_MAX, which must be shortened.
    for (const int length : {1, 100, NAME_MAX - TemporarySuffixLength - 2, NAME_MAX}) {
        SCOPED_TRACE(length);
        const QByteArray name(length, 'n');
        const QByteArray prefix = HiddenNamePrefix(name);
        EXPECT_TRUE(prefix.startsWith('.'));
        EXPECT_TRUE(prefix.endsWith('.'));
        // left() returns the whole name when it is shorter than the limit. For a NAME_MAX name,
        // the prefix keeps the first NAME_MAX - TemporarySuffixLength - 2 bytes.
        EXPECT_EQ(prefix.mid(1, prefix.size() - 2), name.left(NAME_MAX - TemporarySuffixLength - 2));
        // The prefix plus a suffix must still fit in one path component.
        EXPECT_LE(prefix.size() + TemporarySuffixLength, NAME_MAX);
    }
}
