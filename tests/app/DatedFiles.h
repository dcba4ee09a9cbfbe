#pragma once
// Entries last written in years the packed file date of the original
// platform cannot hold (before 1980, after 2107, before 1970), each beside
// one of a usual year, for the places that show a file's time.

#include "platform/rtl/FileName.h"
#include "platform/rtl/TDateTime.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

struct TDatedEntry {
    QString Name;
    bool Folder = false;
    TDateTime Written = 0;
};

// Makes the entries in Folder: "a 2021.txt" first in the list's order, then
// the others. One the file system cannot date so is left out.
inline std::vector<TDatedEntry> MakeDatedEntries(const QString& Folder)
{
    struct Moment {
        const char* Name;
        bool Folder;
        int Year, Month, Day, Hour, Min, Sec;
    };
    const Moment moments[] = {
        {"a 2021.txt", false, 2021, 6, 15, 13, 45, 31}, {"b 1975.txt", false, 1975, 3, 2, 8, 0, 1},
        {"c 1970.txt", false, 1970, 1, 1, 0, 0, 0},     {"d 2200.txt", false, 2200, 7, 4, 12, 30, 0},
        {"e 1969.txt", false, 1969, 7, 20, 20, 17, 40}, {"f 1975", true, 1975, 11, 30, 23, 59, 58},
    };
    std::vector<TDatedEntry> made;
    QDir().mkpath(Folder);
    for (const Moment& m : moments) {
        const QString path = Folder + u'/' + QString::fromLatin1(m.Name);
        if (m.Folder)
            QDir().mkpath(path);
        else {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                continue;
            file.write("dated");
        }
        struct tm local {};
        local.tm_year = m.Year - 1900;
        local.tm_mon = m.Month - 1;
        local.tm_mday = m.Day;
        local.tm_hour = m.Hour;
        local.tm_min = m.Min;
        local.tm_sec = m.Sec;
        local.tm_isdst = -1;
        const struct timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
        QByteArray bytes;
        if (!FileNameToBytes(path, bytes) || utimensat(AT_FDCWD, bytes.constData(), times, 0) != 0)
            continue;
        made.push_back({QString::fromLatin1(m.Name), m.Folder,
                        EncodeDate(uint16_t(m.Year), uint16_t(m.Month), uint16_t(m.Day)) +
                            EncodeTime(uint16_t(m.Hour), uint16_t(m.Min), uint16_t(m.Sec), 0)});
    }
    return made;
}
