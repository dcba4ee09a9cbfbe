/*
 * Builds a QInputDialog over the active window, runs it modally and copies its text back only on
 * acceptance.
 */
#include "platform/wcl/InputQuery.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(Caption);
    dialog.setLabelText(Prompt);
    dialog.setTextValue(Value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    // Selecting the preset text lets typing replace it at once.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Value = dialog.textValue();
    return true;
}
