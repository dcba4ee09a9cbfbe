#pragma once
// Platform-internal: reading picture files.

#include <QImage>
#include <QString>

// Raises EFOpenError "Cannot open file "<name>"" for a file that cannot be
// read and EInvalidGraphic "Invalid image file "<name>"" for one that holds
// no image Qt can decode.
QImage LoadImageFile(const QString& fileName);
