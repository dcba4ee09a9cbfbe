/*
 * Tests TStringList, a list of strings that each carry an object pointer. The tests cover index
 * bookkeeping through insert, delete and put; case-insensitive IndexOf; bounds errors; line
 * splitting and joining through SetText and Text; Assign; and the OnChanging/OnChange pair with
 * nested BeginUpdate/EndUpdate brackets.
 */
#include "support/PrintQString.h"
#include "StringLines.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TStringList.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Objects stand for column masks in some lists: integers carried as pointers.
TObject* Mask(intptr_t value) { return reinterpret_cast<TObject*>(value); }

} // namespace

TEST(TStringList, EachLineKeepsItsObjectThroughInsertDeleteAndPut)
{
    TStringList list;
    // AddObject and Add return the index of the new line.
    EXPECT_EQ(list.AddObject(u"all"_qs, Mask(-1)), 0);
    EXPECT_EQ(list.AddObject(u"Name"_qs, Mask(1)), 1);
    EXPECT_EQ(list.Add(u"Size"_qs), 2);
    list.InsertObject(1, u"Type"_qs, Mask(2));
    list.Insert(0, u"first"_qs);
    EXPECT_EQ(Lines(list), (QStringList{u"first"_qs, u"all"_qs, u"Type"_qs, u"Name"_qs, u"Size"_qs}));
    // Insert without an object leaves nullptr.
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.Objects(1), Mask(-1));
    EXPECT_EQ(list.Objects(2), Mask(2));
    EXPECT_EQ(list.Objects(3), Mask(1));

    // Replacing a string keeps its object. After Delete(0), every object moves up one index
    // together with its line.
    list.SetStrings(3, u"File name"_qs);
    EXPECT_EQ(list.Objects(3), Mask(1));
    list.SetObjects(4, Mask(8));
    list.Delete(0);
    EXPECT_EQ(Lines(list), (QStringList{u"all"_qs, u"Type"_qs, u"File name"_qs, u"Size"_qs}));
    EXPECT_EQ(list.Objects(3), Mask(8));
    EXPECT_EQ(list.IndexOfObject(Mask(2)), 1);
    EXPECT_EQ(list.IndexOfObject(Mask(99)), -1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TStringList, IndexOfIgnoresCase)
{
    TStringList list;
    list.Add(u"Alpha"_qs);
    list.Add(u"Ärger"_qs);
    list.Add(u"alpha"_qs);
    // The first match wins, so "Alpha" at 0 is found before "alpha" at 2. Case is ignored for
    // non-ASCII letters too, and a prefix does not match.
    EXPECT_EQ(list.IndexOf(u"ALPHA"_qs), 0);
    EXPECT_EQ(list.IndexOf(u"ärger"_qs), 1);
    EXPECT_EQ(list.IndexOf(u"Alph"_qs), -1);
}

TEST(TStringList, IndexesOutsideTheListRaise)
{
    TStringList list;
    list.Add(u"one"_qs);
    const auto message = [](auto&& action) {
        try {
            action();
        } catch (const EStringListError& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { list.Strings(1); }), u"List index out of bounds (1)");
    EXPECT_EQ(message([&] { list.Objects(-1); }), u"List index out of bounds (-1)");
    EXPECT_EQ(message([&] { list.Delete(1); }), u"List index out of bounds (1)");
    EXPECT_EQ(message([&] { list.SetStrings(5, u"x"_qs); }), u"List index out of bounds (5)");
    // Insert accepts Count as an index and appends, but nothing past it: with one line, 2 raises
    // and 1 works.
    EXPECT_EQ(message([&] { list.Insert(2, u"x"_qs); }), u"List index out of bounds (2)");
    EXPECT_NO_THROW(list.Insert(1, u"end"_qs));
    EXPECT_EQ(list.Count(), 2);
}

TEST(TStringList, TextJoinsAndSplitsLines)
{
    struct Case {
        const char16_t* text;
        QStringList lines;
    };
    const Case cases[] = {
        {u"", {}},
        {u"a", {u"a"_qs}},
        {u"a\n", {u"a"_qs}},
        {u"a\r\nb\rc\nd", {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        {u"\n", {u""_qs}},
        {u"a\n\nb\n\n", {u"a"_qs, u""_qs, u"b"_qs, u""_qs}},
        {u"a\n\r", {u"a"_qs, u""_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TStringList list;
        list.Add(u"old"_qs);
        list.SetText(QString::fromUtf16(c.text));
        EXPECT_EQ(Lines(list), c.lines);
    }
    TStringList list;
    list.Add(u"x"_qs);
    list.Add(QString());
    list.Add(u"y"_qs);
    // Text ends every line with \n, the last one included.
    EXPECT_EQ(list.Text(), u"x\n\ny\n");
}

TEST(TStringList, AssignCopiesLinesAndObjects)
{
    TStringList source, target;
    source.AddObject(u"a"_qs, Mask(4));
    source.AddObject(u"b"_qs, Mask(5));
    target.Add(u"old"_qs);
    target.Assign(&source);
    EXPECT_EQ(Lines(target), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(target.Objects(1), Mask(5));
    // Assigning a list to itself keeps its lines.
    target.Assign(&target);
    EXPECT_EQ(target.Count(), 2);
    TPersistent other;
    // A source that is not a string list raises EConvertError.
    EXPECT_THROW(target.Assign(&other), EConvertError);
}

TEST(TStringList, ChangeEventsFireOnceAroundAnUpdateBracket)
{
    TStringList list;
    QStringList events;
    list.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        events << u"changing"_qs;
    };
    list.OnChange = [&](TObject*) { events << u"change:"_qs + QString::number(list.Count()); };

    list.Add(u"a"_qs);
    EXPECT_EQ(events, (QStringList{u"changing"_qs, u"change:1"_qs}));
    events.clear();

    list.BeginUpdate();
    // Brackets nest, so OnChange waits for the outer EndUpdate and reports the final count: 1,
    // after adding b and deleting a.
    list.BeginUpdate();
    list.Add(u"b"_qs);
    list.Delete(0);
    list.EndUpdate();
    // After the inner EndUpdate, only the single OnChanging has fired.
    EXPECT_EQ(events, QStringList{u"changing"_qs});
    list.EndUpdate();
    EXPECT_EQ(events, (QStringList{u"changing"_qs, u"change:1"_qs}));
    events.clear();

    list.SetText(u"x\ny\nz"_qs);
    // SetText fires one pair of events, however many lines it sets.
    EXPECT_EQ(events, (QStringList{u"changing"_qs, u"change:3"_qs}));
    events.clear();
    list.Clear();
    list.Clear(); // already empty: no change
    EXPECT_EQ(events, (QStringList{u"changing"_qs, u"change:0"_qs}));
}

TEST(TStringList, AFailingHandlerLeavesNoBracketOpen)
{
    TStringList list;
    bool fail = true;
    int changes = 0;
    list.OnChange = [&](TObject*) {
        ++changes;
        if (fail)
            throw EAbort(u"handler"_qs);
    };
    // SetText has already set the two lines when the handler throws.
    EXPECT_THROW(list.SetText(u"a\nb"_qs), EAbort);
    fail = false;
    list.Add(u"c"_qs);
    // The second OnChange, from Add, shows that no bracket stayed open after the throw.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.Count(), 3);
}
