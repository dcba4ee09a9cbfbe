#pragma once
// A list of strings, each with an object beside it. The storage belongs to
// the descendant (TStringList, or a control's own item list), which provides
// the protected access methods and InsertObject, Delete and Clear; all other
// operations are built on those.

#include "platform/rtl/TPersistent.h"

#include <QString>
#include <cstdint>

class TStrings : public TPersistent {
public:
    int32_t Count() const { return GetCount(); }
    QString Strings(int32_t Index) const { return Get(Index); }
    void SetStrings(int32_t Index, const QString& S) { Put(Index, S); }
    TObject* Objects(int32_t Index) const { return GetObject(Index); }
    void SetObjects(int32_t Index, TObject* AObject) { PutObject(Index, AObject); }

    // The lines, each followed by a line feed.
    QString Text() const;
    // Replaces the lines; a line ends at a carriage return, a line feed or
    // both, and a final line break adds no empty line.
    virtual void SetText(const QString& Value);

    // Add and AddObject return the index of the new line.
    int32_t Add(const QString& S) { return AddObject(S, nullptr); }
    virtual int32_t AddObject(const QString& S, TObject* AObject);
    void AddStrings(TStrings* Strings);
    void Insert(int32_t Index, const QString& S) { InsertObject(Index, S, nullptr); }
    virtual void InsertObject(int32_t Index, const QString& S, TObject* AObject) = 0;
    virtual void Delete(int32_t Index) = 0;
    virtual void Clear() = 0;

    // The first line equal to S, ignoring case; -1 when there is none.
    virtual int32_t IndexOf(const QString& S) const;
    int32_t IndexOfObject(TObject* AObject) const;

    // Copies the lines and objects of another string list.
    void Assign(TPersistent* Source) override;

    // Nested brackets; the list reports its changes once the outermost ends.
    void BeginUpdate();
    void EndUpdate();

    // Reads a whole text file into the lines, decoded as TextDecoding.h
    // describes. Raises EFOpenError when the file cannot be opened and
    // EReadError when it cannot be read.
    void LoadFromFile(const QString& FileName);

    QString ClassName() const override { return QStringLiteral("TStrings"); }

protected:
    virtual QString Get(int32_t Index) const = 0;
    virtual int32_t GetCount() const = 0;
    virtual TObject* GetObject(int32_t Index) const;
    // Replaces a line's text and keeps its object.
    virtual void Put(int32_t Index, const QString& S);
    virtual void PutObject(int32_t Index, TObject* AObject);
    // Called when the outermost update bracket begins (true) and ends (false).
    virtual void SetUpdateState(bool Updating);
    int32_t UpdateCount() const { return FUpdateCount; }

    // Raises EStringListError "List index out of bounds (<index>)".
    [[noreturn]] static void IndexError(int32_t Index);

private:
    int32_t FUpdateCount = 0;
};
