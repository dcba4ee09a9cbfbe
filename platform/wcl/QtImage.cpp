#include "platform/wcl/QtImage.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TGraphic.h"

#include <QFile>
#include <QImageReader>

QImage LoadImageFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Invalid image file \"%1\"").arg(fileName));
    return image;
}
