/*
 * Builds every general string-list operation on the descendant's Get, GetCount, GetObject,
 * InsertObject, Delete and Clear. SetText, AddStrings, Assign and Put make several changes, and
 * each holds a TStringsUpdate across them. BeginUpdate and EndUpdate count the nesting and call
 * SetUpdateState only at the outermost level.
 */
#include "platform/rtl/TStrings.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringsUpdate.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TextDecoding.h"

#include <QByteArray>


QString TStrings::Text() const
{
    // Every line gets a line feed, the last one included: ["a","b"] gives "a\nb\n", and an empty
    // list gives an empty string.
    QString text;
    for (int32_t i = 0; i < GetCount(); ++i) {
        text += Get(i);
        text += u'\n';
    }
    return text;
}

void TStrings::SetText(const QString& Value)
{
    TStringsUpdate bracket(*this);
    Clear();
    qsizetype start = 0;
    const qsizetype n = Value.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && Value.at(end) != u'\r' && Value.at(end) != u'\n')
            ++end;
        Add(Value.mid(start, end - start));
        // One CR, one LF or a CR followed by LF ends a line: "a\r\nb\n" gives "a" and "b", while
        // "a\n\r" gives "a" and an empty line.
        if (end < n && Value.at(end) == u'\r')
            ++end;
        if (end < n && Value.at(end) == u'\n')
            ++end;
        start = end;
    }
}

int32_t TStrings::AddObject(const QString& S, TObject* AObject)
{
    // The count before the insert is the new line's index, so the line is appended.
    const int32_t index = GetCount();
    InsertObject(index, S, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Strings)
{
    TStringsUpdate bracket(*this);
    for (int32_t i = 0; i < Strings->Count(); ++i)
        AddObject(Strings->Strings(i), Strings->Objects(i));
}

int32_t TStrings::IndexOf(const QString& S) const
{
    for (int32_t i = 0; i < GetCount(); ++i)
        if (Get(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int32_t TStrings::IndexOfObject(TObject* AObject) const
{
    for (int32_t i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TStrings::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStrings*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this check, Clear would empty the source before AddStrings copies from it.
    if (source == this)
        return;
    TStringsUpdate bracket(*this);
    Clear();
    AddStrings(source);
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never drops below zero.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::LoadFromFile(const QString& FileName)
{
    QByteArray bytes;
    {
        // The stream lives in its own block, so the file is closed before decoding and SetText
        // run.
        TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
        bytes.resize(stream.Size());
        // Reads in 16 MiB chunks because ReadBuffer takes an int32_t count: a 40 MiB file takes
        // three reads of 16, 16 and 8 MiB.
        constexpr qsizetype kChunk = 1 << 24;
        for (qsizetype done = 0; done < bytes.size(); done += kChunk)
            stream.ReadBuffer(bytes.data() + done, int32_t(std::min(kChunk, bytes.size() - done)));
    }
    SetText(DecodeTextFile(bytes));
}

// Without object storage, every line reports nullptr and PutObject discards its argument.
TObject* TStrings::GetObject(int32_t Index) const { return nullptr; }

void TStrings::Put(int32_t Index, const QString& S)
{
    // The object is read before Delete removes the line with it, then reinserted with the new text
    // at the same index.
    TObject* object = GetObject(Index);
    TStringsUpdate bracket(*this);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStrings::PutObject(int32_t Index, TObject* AObject) {}

void TStrings::SetUpdateState(bool Updating) {}

void TStrings::IndexError(int32_t Index)
{
    throw EStringListError(Format(u"List index out of bounds (%d)"_qs, {Index}));
}
