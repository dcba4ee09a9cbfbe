// The data module's form description.

#include "app/UDmData.h"
#include "platform/db/DatabasePassword.h"
#include "platform/db/TDbDatabase.h"
#include "platform/db/TDbQuery.h"
#include "platform/wcl/FormDescription.h"

void TDMData::CreateComponents()
{
    // Names the module DMData before its components are created with it as their owner.
    NameForm(this, QStringLiteral("DMData"));
    OnCreate = Bind(this, &TDMData::DataModuleCreate);

    // The queries reach the database by its name "quillon".
    DbDatabase1 = Create<TDbDatabase>(this, QStringLiteral("DbDatabase1"));
    DbDatabase1->SetDatabaseName(QStringLiteral("quillon"));
    // Only the database component is given the password; Query and AlterDB are given just the same
    // database name, and the module owns all three.
    DbDatabase1->SetPassword(DatabasePassword());
    Query = Create<TDbQuery>(this, QStringLiteral("Query"));
    Query->SetDatabaseName(QStringLiteral("quillon"));
    AlterDB = Create<TDbQuery>(this, QStringLiteral("AlterDB"));
    AlterDB->SetDatabaseName(QStringLiteral("quillon"));
}
