#pragma once
// The shell's icon and type name of a file, folder or drive, from the file's
// MIME type and the desktop's icon theme.

#include "platform/wcl/TIcon.h"

#include <QString>
#include <cstdint>
#include <memory>

inline constexpr uint32_t SHGFI_LARGEICON = 0x000;
inline constexpr uint32_t SHGFI_SMALLICON = 0x001;
inline constexpr uint32_t SHGFI_ICON = 0x100;
inline constexpr uint32_t SHGFI_TYPENAME = 0x400;

struct SHFILEINFOW {
    // With SHGFI_ICON: the icon, 32 pixels square, or 16 with SHGFI_SMALLICON.
    // The caller owns it; it goes with the record.
    std::unique_ptr<TIcon> hIcon;
    // With SHGFI_TYPENAME: the description of the type in the system's
    // language ("plain text document", "folder"), at most 80 characters.
    QString szTypeName;
};

// Fills Info as Flags ask and returns non-zero, or returns 0 with Info empty
// when the entry does not exist, no icon is found for it, or Flags hold a
// request this layer does not serve. Links are followed; a folder that is a
// mount point (the root among them) is a drive. Files are typed by their
// name, and by their first bytes when the name leaves it open.
uintptr_t SHGetFileInfoW(const QString& Path, SHFILEINFOW& Info, uint32_t Flags);
