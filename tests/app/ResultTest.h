#pragma once
// The result window's tests: the main window with the result window it
// owns, a temporary folder, and answers to a run of message boxes.

#include "app/UResult.h"
#include "app/USFTP.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TTreeListItem;

class ResultWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A row added as the search adds it.
    void AddRow(const QString& Name, const QString& Folder, int32_t Kind);
    TTreeListItem* Row(int32_t Index) const;
    int32_t RowCount() const;
    // The names of the rows in list order.
    QStringList Names() const;
    // Selects the rows of the given names, and only those.
    void SelectOnly(const QStringList& RowNames);
    // A file (with some text) or a folder below the temporary folder, by
    // relative path; returns its folder with a trailing "/".
    QString MakeFile(const QString& RelativePath);
    QString MakeFolder(const QString& RelativePath);
    bool Exists(const QString& RelativePath) const;
    QString Root() const { return Dir.path() + QStringLiteral("/"); }

    QTemporaryDir Dir;
};

// Answers the next message boxes in turn, one button text each, and
// records each box's text. Before a box is answered, BeforeAnswer (when
// set) runs with the box's number, counted from 0.
struct TDialogRun {
    QStringList Texts;
    int Answered = 0;
};
std::shared_ptr<TDialogRun> AnswerDialogs(const QStringList& Buttons,
                                          std::function<void(int)> BeforeAnswer = {});
