#pragma once
// The control's own owning list: an ordered pointer list that owns what it
// holds and reports every change, after it happened, to one event.

#include "platform/rtl/TList.h"
#include "platform/rtl/TObject.h"

#include <cstdint>
#include <functional>

enum TListEventTyp {
    levBeginEdit,
    levEndEdit,
    levAdd,
    levInsert,
    levClear,
    levDelete,
    levExchange,
    levMove,
    levSort,
    levAssign
};

class TObjectList;
using TListEvent = std::function<void(TObjectList* list, TListEventTyp typ)>;

class TObjectList : public TList {
public:
    explicit TObjectList(TListEvent listEvent);
    QString ClassName() const override { return QStringLiteral("TObjectList"); }
    // Frees every object without reporting, then reports the clear of the
    // now empty list, as the base list's teardown does through Clear.
    ~TObjectList() override;

    void BeginEdit();
    void EndEdit();
    int32_t AddObject(TObject* Item);
    void InsertObject(int32_t Index, TObject* Item);
    // Removes the first entry equal to Item and frees Item, found or not.
    int32_t RemoveObject(TObject* Item);
    void Clear() override;
    // Removes the entry without freeing its object.
    void Delete(int32_t Index);
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void Sort(const TListSortCompare& Compare);
    // Makes this list hold the same objects as list; nothing is copied or
    // freed. Raises EConvertError for a nil list.
    void Assign(TList* list);

    TListEvent onListEvent;

    // Freeing this many objects at once gives the freed memory back to
    // the system.
    static constexpr int32_t kLargeList = 100000;
    // Gives the freed memory back when Freed objects make a large list.
    static void GiveBackWhenLarge(int32_t Freed);

protected:
    void notify(TListEventTyp typ)
    {
        changed(typ);
        if (onListEvent)
            onListEvent(this, typ);
    }
    // Lets a derived list follow its own changes whoever listens to them.
    virtual void changed(TListEventTyp typ) {}

private:
    // The number of objects freed.
    int32_t freeObjects();
};
