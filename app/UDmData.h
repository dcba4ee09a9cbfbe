#pragma once
// The data module: the bookmark database beside the executable, with its
// two queries, and the About box it builds. Its components are created by
// its form description (forms/DMData.cpp).

#include "platform/rtl/ParamStr.h"
#include "platform/wcl/TDataModule.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TDbDatabase;
class TDbQuery;
class TForm;

class TDMData : public TDataModule {
public:
    explicit TDMData(TComponent* AOwner);
    ~TDMData() override;

    QString ClassName() const override { return QStringLiteral("TDMData"); }

    // Components, as the form description names them.
    TDbDatabase* DbDatabase1 = nullptr;
    TDbQuery* Query = nullptr;   // bookmark select and delete
    TDbQuery* AlterDB = nullptr; // schema statements and bookmark insert

    // The executable's folder, ending with a path delimiter.
    QString MYAPPPATH;

    void DataModuleCreate(TObject* Sender);
    // Makes the file and its tables ready; leaves the database closed.
    void CreateDataBase();
    void ReopenDatabase();

    // Shows the About box modally for the running executable.
    void About(TForm* FrmSender, bool IsExplorer);
    // The same for the version block of ExeFileName.
    void AboutOf(TForm* FrmSender, bool IsExplorer, const QString& ExeFileName);

private:
    void CreateComponents();
    // The page size stored in the database file; leaves the database closed.
    int32_t StoredPageSize();
};

// The data module's single instance.
extern TDMData* DMData;

// Closes the query and gives it a new statement, one line per entry.
void SetQuerySql(TDbQuery* Q, const QStringList& Lines);

// The database file's name in the executable's folder.
inline const QString DataBaseFileName = QStringLiteral("quillon.abs");

// Whether the program uses the bookmark database: not when its executable
// is named "quillon" (compared in lower case).
bool UsesBookmarkDatabase(const QString& ExeFileName = ParamStr(0));
