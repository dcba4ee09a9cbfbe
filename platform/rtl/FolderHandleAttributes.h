#pragma once
// Attributes written through folder handles (their meaning: FileAttributes.h),
// so a walk changes exactly the entries it holds: the open folder itself, or
// its entry Name, which is never followed when it is a link.

#include "platform/rtl/TFolderHandle.h"

#include <QByteArray>
#include <cstdint>

// Return 0, or the error number of the failure; a link named by Name is left
// as it is (ELOOP).
int32_t FileSetAttr(const TFolderHandle& Folder, int32_t Attr);
int32_t FileSetAttrAt(const TFolderHandle& Folder, const QByteArray& Name, int32_t Attr);
