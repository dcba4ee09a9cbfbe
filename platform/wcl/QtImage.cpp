#include "platform/wcl/QtImage.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TFileStream.h"
#include "platform/wcl/TGraphic.h"

#include <QBuffer>
#include <QImageReader>
#include <limits>

QImage LoadImageFile(const QString& fileName)
{
    const auto invalid = [&] { return EInvalidGraphic(QStringLiteral("Invalid image file \"%1\"").arg(fileName)); };
    QByteArray bytes;
    {
        // Read through the platform's stream: the name reaches the system
        // byte for byte, where Qt's own file access would re-encode it.
        TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
        const int64_t size = stream.Size();
        if (size > std::numeric_limits<int32_t>::max())
            throw invalid();
        bytes.resize(qsizetype(size));
        stream.ReadBuffer(bytes.data(), int32_t(size));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        throw invalid();
    return image;
}
