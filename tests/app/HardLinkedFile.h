#pragma once
// A read-only file, hidden too where the file system keeps that bit, in a
// folder outside the tree a test removes, hard-linked into that tree: what
// the removal does to the links' mode or attributes shows on it.

#include "TreeState.h"

#include "platform/rtl/FileAttributes.h"

#include <QFile>
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

class THardLinkedFile {
public:
    explicit THardLinkedFile(bool KeepsDosAttributes)
    {
        EXPECT_TRUE(FOutside.isValid());
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shared");
        file.close();
        EXPECT_EQ(FileSetAttr(Path(), faReadOnly | (KeepsDosAttributes ? faHidden : 0)), 0);
        FBefore = TreeState(FOutside.path());
    }

    QString Path() const { return FOutside.path() + QStringLiteral("/shared.txt"); }
    // Another name for the file at LinkPath, whose folder exists.
    void LinkAt(const QString& LinkPath) const
    {
        EXPECT_EQ(::link(Path().toUtf8().constData(), LinkPath.toUtf8().constData()), 0) << LinkPath.toStdString();
    }
    // Its folder, content, mode and attributes as they were.
    void ExpectUnchanged() const { EXPECT_EQ(TreeState(FOutside.path()), FBefore); }

private:
    TTemporaryFolder FOutside;
    QMap<QString, QString> FBefore;
};
