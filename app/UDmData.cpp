// The bookmark database: its file beside the executable, created or
// converted to the current page size, and the tables the program expects.

#include "app/UDmData.h"

#include "app/UAbout.h"
#include "platform/db/DatabasePassword.h"
#include "platform/db/DbFileLock.h"
#include "platform/db/TDbDatabase.h"
#include "platform/db/TDbQuery.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/ParamStr.h"
#include "platform/shell/VersionInfo.h"
#include "platform/wcl/TLabel.h"

#include <QLocale>

TDMData* DMData = nullptr;

namespace {

constexpr int32_t CurrentPageSize = 9216;

const QStringList CreateSftp = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS sftp ("),
    QStringLiteral("HOST CHAR(1024) NOT NULL,"),
    QStringLiteral("PORT INTEGER NOT NULL DEFAULT 22,"),
    QStringLiteral("USERNAME CHAR(254) NOT NULL,"),
    QStringLiteral("PASS CHAR(254),"),
    QStringLiteral("Remark WIDESTRING(1024),"),
    QStringLiteral("PRIMARY KEY INDHOST (HOST,PORT,USERNAME));"),
};

const QStringList SelectSftp = {QStringLiteral("select * from sftp where host = :host")};

const QStringList AddRemark = {QStringLiteral("alter table sftp add (Remark  WIDESTRING(1024))")};

const QStringList CreateBookmarks = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS bookmarks ("),
    QStringLiteral("ID AUTOINCINTEGER NOT NULL,"),
    QStringLiteral("FOCUSEDVIEW SMALLINT NOT NULL DEFAULT 1,"),
    QStringLiteral("TYPEBOOK SMALLINT NOT NULL DEFAULT 1,"),
    QStringLiteral("BOOK WIDESTRING(255) NOT NULL,"),
    QStringLiteral("PATH WIDESTRING(4096) NOT NULL,"),
    QStringLiteral("PRIMARY KEY Ind_IDID (ID),"),
    QStringLiteral("UNIQUE INDEX Ind_BOOKMARKS (TYPEBOOK,BOOK,PATH NOCASE))"),
};

const QStringList CreateTLogins = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS TLogins ("),
    QStringLiteral("ID AUTOINCINTEGER NOT NULL,"),
    QStringLiteral("TUNNELID INTEGER NOT NULL,"),
    QStringLiteral("TUser WIDESTRING(254),"),
    QStringLiteral("TPassword WIDESTRING(254),"),
    QStringLiteral("Remark WIDESTRING(1024),"),
    QStringLiteral("PRIMARY KEY IND_TLOGIN (ID,TUNNELID));"),
};

} // namespace

void SetQuerySql(TDbQuery* Q, const QStringList& Lines)
{
    Q->Close();
    Q->SQL()->Clear();
    for (const QString& line : Lines)
        Q->SQL()->Add(line);
}

bool UsesBookmarkDatabase(const QString& ExeFileName)
{
    return QLocale().toLower(ExtractFileName(ExeFileName)) != QStringLiteral("quillon");
}

TDMData::TDMData(TComponent* AOwner) : TDataModule(AOwner)
{
    CreateComponents();
}

TDMData::~TDMData() = default;

void TDMData::DataModuleCreate(TObject*)
{
    MYAPPPATH = ExtractFilePath(ParamStr(0));
}

void TDMData::ReopenDatabase()
{
    DbDatabase1->Close();
    DbDatabase1->SetDatabaseFileName(MYAPPPATH + DataBaseFileName);
    DbDatabase1->Open();
}

int32_t TDMData::StoredPageSize()
{
    DbDatabase1->Open();
    const int32_t pageSize = DbDatabase1->PageSize();
    DbDatabase1->Close();
    return pageSize;
}

void TDMData::CreateDataBase()
{
    DbDatabase1->Close();
    DbDatabase1->SetDatabaseFileName(MYAPPPATH + DataBaseFileName);
    // A link counts by its target.
    const auto missing = [this] { return !FileExists(DbDatabase1->DatabaseFileName()); };
    if (missing() || StoredPageSize() < CurrentPageSize) {
        // Another start at the same moment may be making or converting the
        // file: the lock keeps the check, the change and the rename of one
        // start together, and the other start then finds the file ready.
        // A ready file takes no such lock, so running browsers never hold
        // up a start.
        const TDbFileLock lock(DbDatabase1->DatabaseFileName(), dlmExclusive);
        if (missing()) {
            DbDatabase1->Close();
            DbDatabase1->SetPageSize(CurrentPageSize);
            DbDatabase1->SetPassword(DatabasePassword());
            DbDatabase1->CreateDatabase();
        }
        if (StoredPageSize() < CurrentPageSize) {
            // A file left small is converted again at the next start.
            QString log;
            DbDatabase1->ChangeDatabaseSettings(log, false, DatabasePassword(), craRijndael_128, CurrentPageSize, 8,
                                                500);
        }
    }

    SetQuerySql(AlterDB, CreateSftp);
    AlterDB->ExecSQL();
    AlterDB->Close();

    // Files made before the column existed lack it.
    SetQuerySql(AlterDB, SelectSftp);
    AlterDB->ParamByName(QStringLiteral("host"))->SetAsWideString(QStringLiteral("-1"));
    AlterDB->Open();
    if (!AlterDB->FindField(QStringLiteral("Remark"))) {
        SetQuerySql(AlterDB, AddRemark);
        AlterDB->ExecSQL();
    }

    SetQuerySql(AlterDB, CreateBookmarks);
    AlterDB->ExecSQL();
    AlterDB->Close();

    SetQuerySql(AlterDB, CreateTLogins);
    AlterDB->ExecSQL();
    AlterDB->Close();

    DbDatabase1->Close();
}

void TDMData::About(TForm* FrmSender, bool IsExplorer)
{
    AboutOf(FrmSender, IsExplorer, ParamStr(0));
}

void TDMData::AboutOf(TForm* FrmSender, bool IsExplorer, const QString& ExeFileName)
{
    const QString version = GetProductVersion(ExeFileName);
    std::unique_ptr<TFrmAbout> box(new TFrmAbout(this));
    if (FrmSender && FrmSender->Name() == QStringLiteral("FrmSFTP") && IsExplorer)
        box->LTitle->SetCaption(QStringLiteral("Tessaral"));
    box->SetCaption(QStringLiteral("About"));
    box->LVersion->SetCaption(QStringLiteral("Version ") + version);
    box->LAuthor->SetCaption(QStringLiteral("Made by the Tessaral developers"));
    box->SetPosition(poOwnerFormCenter);
    box->ShowModal();
}
