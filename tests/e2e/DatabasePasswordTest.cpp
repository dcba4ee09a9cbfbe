// A bookmark database made under one password, met by a program that has
// another: an error box, and the program goes on without harm to the file.

#include "TessaralSession.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DatabasePasswordTest, AnotherPasswordIsReportedInAnErrorBoxAndLeavesTheFileAlone)
{
    const QString name = QStringLiteral("tessaral");
    const QString title = QStringLiteral("Tessaral");
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutable(name));
    const QString database = session.PathOf(QStringLiteral("quillon.abs"));

    // The first run makes the file under its password.
    ASSERT_TRUE(session.Start(name, QStringLiteral("Firstword1234")));
    auto window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();
    ASSERT_TRUE(TessaralSession::WaitUntil([&] { return QFileInfo::exists(database); }));
    ASSERT_TRUE(session.Key(*window, {QStringLiteral("F12")}));
    ASSERT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();
    const QByteArray made = Contents(database);
    ASSERT_FALSE(made.isEmpty());

    // The second run cannot read it: the error box, under the application's
    // title, smaller than the main window.
    ASSERT_TRUE(session.Start(name, QStringLiteral("Otherword5678")));
    const auto box = session.WaitForWindow(title, [](const TWindowInfo& w) { return w.Width < 1214; });
    ASSERT_TRUE(box) << session.Output().toStdString();
    EXPECT_TRUE(session.Running());
    ASSERT_TRUE(session.Key(*box, {QStringLiteral("Return")}));
    EXPECT_TRUE(TessaralSession::WaitUntil([&] {
        for (const TWindowInfo& w : session.Windows(title))
            if (w.Id == box->Id)
                return false;
        return true;
    }));

    window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();
    ASSERT_TRUE(session.Key(*window, {QStringLiteral("F12")}));
    EXPECT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();
    EXPECT_EQ(Contents(database), made);
}

} // namespace
