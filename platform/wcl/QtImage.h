#pragma once
// Platform-internal: reading picture files.

#include <QImage>
#include <QString>

// Raises EFOpenError "Cannot open file "<name>". <reason>" for a file that
// cannot be opened and EInvalidGraphic "Invalid image file "<name>"" for one that holds
// no image Qt can decode.
QImage LoadImageFile(const QString& fileName);
