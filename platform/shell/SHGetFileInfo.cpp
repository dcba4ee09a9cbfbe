#include "platform/shell/SHGetFileInfo.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype MaxTypeName = 80;
// Enough of a file's start for the MIME database's content rules.
constexpr qsizetype SniffBytes = 16 * 1024;

// The theme that Debian installs with the MIME types' icons.
const QString FallbackTheme = QStringLiteral("Adwaita");

// A plain X session reports the theme "hicolor", which holds application
// icons only, and the offscreen platform reports none: look in the system's
// icon folders too, and let every theme fall back to one that has the MIME
// types' icons for the icons it lacks.
void EnsureIconTheme()
{
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                       QStandardPaths::LocateDirectory);
        system.append(QStringLiteral("/usr/share/icons"));
        for (const QString& dir : system) {
            if (!paths.contains(dir))
                paths.append(dir);
        }
        QIcon::setFallbackThemeName(FallbackTheme);
        // Setting the paths also forgets the themes read so far, which were
        // read without the fallback.
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(FallbackTheme);
        return true;
    }();
    Q_UNUSED(done);
}

// The first bytes of a regular file, or nothing when it cannot be read.
bool ReadStart(const QByteArray& sysPath, QByteArray& data)
{
    const int fd = open(sysPath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status;
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        data.resize(SniffBytes);
        const ssize_t n = read(fd, data.data(), size_t(data.size()));
        ok = n >= 0;
        data.resize(ok ? qsizetype(n) : 0);
    }
    close(fd);
    return ok;
}

QMimeType RegularFileType(const QMimeDatabase& db, const QString& name, const QByteArray& sysPath)
{
    const QList<QMimeType> byName = db.mimeTypesForFileName(name);
    if (byName.size() == 1)
        return byName.first();
    QByteArray data;
    if (!ReadStart(sysPath, data))
        return db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return db.mimeTypeForFileNameAndData(name, data);
}

// A folder on another device than its parent, or its own parent (the root).
bool IsMountPoint(const QByteArray& sysPath, const struct stat& status)
{
    struct stat parent;
    if (stat((sysPath + "/..").constData(), &parent) != 0)
        return false;
    return parent.st_dev != status.st_dev || parent.st_ino == status.st_ino;
}

struct EntryType {
    QMimeType mime;
    QString preferredIcon; // tried before the MIME type's icons
};

bool Classify(const QString& path, EntryType& type)
{
    QByteArray sysPath;
    if (path.isEmpty() || !FileNameToBytes(path, sysPath))
        return false;
    while (sysPath.size() > 1 && sysPath.endsWith('/'))
        sysPath.chop(1);
    const QMimeDatabase db;
    auto named = [&](const char* mimeName) { return db.mimeTypeForName(QLatin1String(mimeName)); };
    struct stat status;
    if (stat(sysPath.constData(), &status) != 0) {
        if (lstat(sysPath.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return false;
        type.mime = named("inode/symlink"); // a link that leads nowhere
        return true;
    }
    if (S_ISDIR(status.st_mode)) {
        if (IsMountPoint(sysPath, status)) {
            type.mime = named("inode/mount-point");
            type.preferredIcon = QStringLiteral("drive-harddisk");
        } else {
            type.mime = named("inode/directory");
        }
    } else if (S_ISREG(status.st_mode)) {
        type.mime = RegularFileType(db, ExtractFileName(FileNameFromBytes(sysPath)), sysPath);
    } else if (S_ISCHR(status.st_mode)) {
        type.mime = named("inode/chardevice");
    } else if (S_ISBLK(status.st_mode)) {
        type.mime = named("inode/blockdevice");
    } else if (S_ISFIFO(status.st_mode)) {
        type.mime = named("inode/fifo");
    } else {
        type.mime = named("inode/socket");
    }
    return type.mime.isValid();
}

QIcon ThemeIcon(const EntryType& type)
{
    for (const QString& name : {type.preferredIcon, type.mime.iconName(), type.mime.genericIconName()}) {
        if (name.isEmpty())
            continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}

// The answer for every entry of one kind: the same for all files of a MIME
// type, so a screenful of rows costs one theme lookup per kind.
struct KindAnswer {
    QString typeName;
    QIcon icon; // null when no theme has one
};

// Answers by theme, MIME type and preferred icon. There are a few hundred
// kinds at most, whatever the number of files.
class KindAnswers {
public:
    KindAnswer Find(const EntryType& type)
    {
        EnsureIconTheme();
        const QString key = QIcon::themeName() + QChar(0) + type.mime.name() + QChar(0) + type.preferredIcon;
        auto it = answers.find(key);
        if (it == answers.end()) {
            QString name = type.mime.comment();
            if (name.size() > MaxTypeName)
                name.truncate(name[MaxTypeName - 1].isHighSurrogate() ? MaxTypeName - 1 : MaxTypeName);
            it = answers.insert(key, KindAnswer{name, ThemeIcon(type)});
        }
        return *it;
    }

private:
    QHash<QString, KindAnswer> answers;
};

KindAnswers& Answers()
{
    static KindAnswers answers;
    return answers;
}

} // namespace

uintptr_t SHGetFileInfoW(const QString& Path, SHFILEINFOW& Info, uint32_t Flags)
{
    Info.hIcon.reset();
    Info.szTypeName.clear();
    if (Flags & ~(SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON))
        return 0;
    EntryType type;
    if (!Classify(Path, type))
        return 0;
    const KindAnswer answer = Answers().Find(type);
    if ((Flags & SHGFI_ICON) && !answer.icon.isNull()) {
        const int32_t size = (Flags & SHGFI_SMALLICON) ? 16 : 32;
        Info.hIcon = std::make_unique<TIcon>();
        Info.hIcon->SetIcon(answer.icon, size, size);
    }
    if (Flags & SHGFI_TYPENAME)
        Info.szTypeName = answer.typeName;
    return 1;
}
