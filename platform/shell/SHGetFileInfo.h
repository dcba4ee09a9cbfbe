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
    // With SHGFI_ICON: the icon, 32 pixels square, or 16 with SHGFI_SMALLICON;
    // empty when no theme has one. The caller owns it; it goes with the record.
    std::unique_ptr<TIcon> hIcon;
    // With SHGFI_TYPENAME: the description of the type in the system's
    // language ("plain text document", "folder"), at most 80 characters.
    QString szTypeName;
};

// Fills Info as Flags ask and returns non-zero, or returns 0 with Info empty
// when the entry does not exist or Flags hold a request this layer does not
// serve. The type name is filled whenever it is asked for; the icon stays
// empty when no installed theme has one for the type. Links are followed; a
// folder that is a mount point (the root among them) is a drive. Files are
// typed by their name, and by their first bytes when the name leaves it open.
// Answers are kept per type and icon theme, so asking again for files of a
// type already seen costs no theme lookup. Call it on the user-interface
// thread only: Qt's icon themes and the kept answers are not shared with
// other threads.
uintptr_t SHGetFileInfoW(const QString& Path, SHFILEINFOW& Info, uint32_t Flags);
