#pragma once
// The string list that keeps its own lines and objects. It does not own the
// objects. OnChanging fires before and OnChange after each change, or once
// around a whole update bracket.

#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TStrings.h"

#include <vector>

class TStringList : public TStrings {
public:
    ~TStringList() override;

    void InsertObject(int32_t Index, const QString& S, TObject* AObject) override;
    void Delete(int32_t Index) override;
    void Clear() override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    QString ClassName() const override { return QStringLiteral("TStringList"); }

protected:
    QString Get(int32_t Index) const override;
    int32_t GetCount() const override;
    TObject* GetObject(int32_t Index) const override;
    void Put(int32_t Index, const QString& S) override;
    void PutObject(int32_t Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;

    virtual void Changing();
    virtual void Changed();

private:
    struct TStringItem {
        QString FString;
        TObject* FObject;
    };
    void CheckIndex(int32_t Index) const;

    std::vector<TStringItem> FList;
};
