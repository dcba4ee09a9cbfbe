#include "app/ListingOrder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct TNamed {
    QString Name;
    int32_t Kind;
};

std::vector<TListingOrderEntry> EntriesOf(const std::vector<TNamed>& Named)
{
    std::vector<TListingOrderEntry> entries;
    for (size_t i = 0; i < Named.size(); ++i)
        entries.push_back({&Named[i].Name, Named[i].Kind, i});
    return entries;
}

std::vector<size_t> IndexesOf(const std::vector<TListingOrderEntry>& Entries)
{
    std::vector<size_t> indexes;
    for (const TListingOrderEntry& e : Entries)
        indexes.push_back(e.Index);
    return indexes;
}

// The order a stable sort by KindAndNameOrder gives, the rule the file
// list's own sort follows.
std::vector<size_t> StableOrder(const std::vector<TNamed>& Named)
{
    std::vector<TListingOrderEntry> entries = EntriesOf(Named);
    std::stable_sort(entries.begin(), entries.end(), [](const TListingOrderEntry& a, const TListingOrderEntry& b) {
        return KindAndNameOrder(a.Kind, *a.Name, b.Kind, *b.Name) < 0;
    });
    return IndexesOf(entries);
}

std::vector<size_t> SortedOrder(const std::vector<TNamed>& Named)
{
    std::vector<TListingOrderEntry> entries = EntriesOf(Named);
    EXPECT_TRUE(SortForListing(entries, [] { return true; }));
    return IndexesOf(entries);
}

// Names of pieces that fold, tie, sort around the ASCII letters, lie beyond
// ASCII (one a surrogate pair) or are digits, after a shared beginning.
std::vector<TNamed> RandomNames(size_t Count, const QString& Prefix, unsigned Seed)
{
    static const char16_t* const pieces[] = {u"a",      u"A",      u"b",      u"B",      u"z", u"Z", u"_",
                                             u" ",      u".",      u"0",      u"1",      u"9", u"10", u"[",
                                             u"~",      u"\u00e9", u"\u00c9", u"\u00df", u"\u00e4",
                                             u"\u00c4", u"\U0001F600"};
    std::mt19937 random(Seed);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<TNamed> named;
    for (size_t i = 0; i < Count; ++i) {
        QString name = Prefix;
        // The shared beginning in either case.
        if (i % 3 == 1)
            name = name.toUpper();
        for (int n = length(random); n > 0; --n)
            name += QString::fromUtf16(pieces[piece(random)]);
        if (name.isEmpty())
            name = QStringLiteral("x");
        const int k = kind(random);
        named.push_back({name, k == 0 ? 2 : (k < 4 ? 1 : 0)});
    }
    return named;
}

} // namespace

// Over random names with many ties, shared beginnings of every length and
// both kinds, the sort gives exactly the order, ties included, of a stable
// sort by the kind-and-name rule.
TEST(ListingOrder, GivesTheStableOrderOfTheKindAndNameRule)
{
    const QString prefixes[] = {QString(), QStringLiteral("f"), QStringLiteral("file 0"),
                                QStringLiteral("IMG_2024-01-01 holiday photo "), QStringLiteral("\u00e9t\u00e9 ")};
    for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(31), size_t(33), size_t(1000), size_t(20000)}) {
        for (const QString& prefix : prefixes) {
            for (unsigned seed = 1; seed <= 2; ++seed) {
                SCOPED_TRACE(testing::Message() << count << " names after \"" << prefix.toStdString() << "\", seed "
                                                << seed);
                const std::vector<TNamed> named = RandomNames(count, prefix, seed);
                ASSERT_EQ(SortedOrder(named), StableOrder(named));
            }
        }
    }
}

TEST(ListingOrder, KindsThenNamesByLowerCasedAsciiCodeUnitsTiesInTheOrderGiven)
{
    const std::vector<TNamed> named = {
        {"b", 0},          {"file 9", 0},       {"file 10", 0},     {"\u00c9t\u00e9", 0}, {"\u00e9t\u00e9", 0},
        {"f", 0},          {"Readme", 0},       {"README", 0},      {"readme", 0},        {"_", 0},
        {"A", 0},          {"ab", 0},           {"ab c", 0},        {"abcdefghij1", 0},   {"ABCDEFGHIJ0", 0},
        {"Zeta", 1},       {"alpha", 1},        {"..", 2},
    };
    QStringList names;
    for (size_t i : SortedOrder(named))
        names << named[i].Name;
    EXPECT_EQ(names, (QStringList{"..", "alpha", "Zeta", "_", "A", "ab", "ab c", "ABCDEFGHIJ0", "abcdefghij1", "b",
                                  "f", "file 10", "file 9", "Readme", "README", "readme", "\u00c9t\u00e9",
                                  "\u00e9t\u00e9"}));
}

TEST(ListingOrder, StopsAtTheFirstBetweenThatSaysNo)
{
    const std::vector<TNamed> named = RandomNames(50000, QStringLiteral("file "), 3);
    for (int stopAt : {1, 2, 5, 40, 200}) {
        std::vector<TListingOrderEntry> entries = EntriesOf(named);
        int calls = 0;
        EXPECT_FALSE(SortForListing(entries, [&] { return ++calls < stopAt; }));
        EXPECT_EQ(calls, stopAt);
    }
    std::vector<TListingOrderEntry> entries = EntriesOf(named);
    int calls = 0;
    EXPECT_TRUE(SortForListing(entries, [&] { return ++calls > 0; }));
    // It let the caller in all along: gathering, sorting and ordering.
    EXPECT_GE(calls, 3 * 50000 / 4096);
    EXPECT_EQ(IndexesOf(entries), StableOrder(named));
}

// Wherever two keys differ, they order their rows as the rule does: over
// names that tie in the key's first bytes and differ only past them, that
// differ in case, lie beyond ASCII (a surrogate pair among them) or are
// empty, of every kind and of kinds no row has.
TEST(ListingOrder, KeysThatDifferOrderAsTheKindAndNameRule)
{
    std::vector<TNamed> named;
    const QString prefixes[] = {QString(), QStringLiteral("file"), QStringLiteral("file000000"),
                                QStringLiteral("IMG_2024-01-01 holiday "), QStringLiteral("\u00e9t\u00e9 \u4e2d")};
    unsigned seed = 1;
    for (const QString& prefix : prefixes)
        for (const TNamed& n : RandomNames(60, prefix, seed++))
            named.push_back(n);
    for (int32_t kind : {-5, 0, 1, 2, 253, 254, 300, INT32_MIN, INT32_MAX})
        for (const char* name : {"", "a", "B", "file0000001", "file0000002"})
            named.push_back({QString::fromUtf8(name), kind});
    std::vector<TTreeListSortKey> keys;
    for (const TNamed& n : named)
        keys.push_back(KindAndNameKey(n.Kind, n.Name));
    for (size_t i = 0; i < named.size(); ++i) {
        for (size_t j = 0; j < named.size(); ++j) {
            const TTreeListSortKey& a = keys[i];
            const TTreeListSortKey& b = keys[j];
            if (a.High == b.High && a.Low == b.Low)
                continue;
            const bool keyBefore = a.High != b.High ? a.High < b.High : a.Low < b.Low;
            const int32_t order = KindAndNameOrder(named[i].Kind, named[i].Name, named[j].Kind, named[j].Name);
            ASSERT_EQ(keyBefore, order < 0) << named[i].Kind << " \"" << named[i].Name.toStdString() << "\" and "
                                            << named[j].Kind << " \"" << named[j].Name.toStdString() << "\"";
        }
    }
}

// Keys tell apart what a result list mostly holds: names that differ in
// their first fifteen units of ASCII, and kinds; names that differ only in
// the case of ASCII letters, or past the key, tie.
TEST(ListingOrder, KeysTellApartNamesThatDifferEarlyAndTieOnlyWhereTheyMust)
{
    struct Case {
        int32_t kind1;
        const char* name1;
        int32_t kind2;
        const char* name2;
        bool tie;
    };
    const Case cases[] = {
        {0, "file0000001", 0, "file0000002", false},
        {0, "file0000001", 1, "file0000001", false},
        {1, "a", 2, "..", false},
        {0, "ab", 0, "abc", false},
        {0, "\u00e9t\u00e9", 0, "\u00e9t\u00e8", false},
        {0, "12345678901234x", 0, "12345678901234y", false},
        {0, "README", 0, "readme", true},
        {0, "123456789012345x", 0, "123456789012345y", true},
        {300, "a", 400, "b", true},
        {-1, "a", -7, "b", true},
    };
    for (const Case& c : cases) {
        const TTreeListSortKey a = KindAndNameKey(c.kind1, QString::fromUtf8(c.name1));
        const TTreeListSortKey b = KindAndNameKey(c.kind2, QString::fromUtf8(c.name2));
        EXPECT_EQ(a.High == b.High && a.Low == b.Low, c.tie) << c.name1 << " and " << c.name2;
    }
}

// Kind codes come from a row's cell and may be any Integer: the higher
// kind goes first also where their difference does not fit in one.
TEST(ListingOrder, AnyTwoKindsOrderTheHigherFirst)
{
    const int32_t kinds[] = {INT32_MIN, -1, 0, 1, 2, INT32_MAX};
    for (int32_t k1 : kinds) {
        for (int32_t k2 : kinds) {
            if (k1 != k2) {
                EXPECT_EQ(KindAndNameOrder(k1, QStringLiteral("a"), k2, QStringLiteral("a")) < 0, k1 > k2)
                    << k1 << " and " << k2;
            }
        }
    }
}
