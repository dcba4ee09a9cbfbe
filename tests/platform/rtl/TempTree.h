#pragma once
// A temporary folder for file tests, written to with raw system calls so the
// tests do not depend on the code under test to set up their files.

#include <QByteArray>
#include <QString>
#include "support/TemporaryFolder.h"
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

class TempTree {
public:
    TempTree() { EXPECT_TRUE(FDir.isValid()); }

    // The root as text and as bytes (its name is plain ASCII).
    QString Root() const { return FDir.path(); }
    QByteArray RootBytes() const { return FDir.path().toUtf8(); }
    QString Path(const QString& rel) const { return Root() + u'/' + rel; }
    QByteArray Raw(const QByteArray& rel) const { return RootBytes() + '/' + rel; }

    void File(const QByteArray& rel, const QByteArray& content = {}, mode_t mode = 0644) const
    {
        int fd = ::open(Raw(rel).constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0) << rel.constData();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
        ::chmod(Raw(rel).constData(), mode);
    }
    void Dir(const QByteArray& rel, mode_t mode = 0755) const
    {
        ASSERT_EQ(::mkdir(Raw(rel).constData(), mode), 0) << rel.constData();
    }
    void Link(const QByteArray& target, const QByteArray& rel) const
    {
        ASSERT_EQ(::symlink(target.constData(), Raw(rel).constData()), 0) << rel.constData();
    }
    bool Exists(const QByteArray& rel) const
    {
        struct stat st {};
        return ::lstat(Raw(rel).constData(), &st) == 0;
    }
    mode_t Mode(const QByteArray& rel) const
    {
        struct stat st {};
        ::stat(Raw(rel).constData(), &st);
        return st.st_mode & 07777;
    }
    QByteArray DosAttrib(const QByteArray& rel) const
    {
        char buffer[64];
        ssize_t n = ::getxattr(Raw(rel).constData(), "user.DOSATTRIB", buffer, sizeof buffer);
        return n < 0 ? QByteArray() : QByteArray(buffer, n);
    }
    void SetDosAttrib(const QByteArray& rel, const QByteArray& value) const
    {
        ASSERT_EQ(::setxattr(Raw(rel).constData(), "user.DOSATTRIB", value.constData(), size_t(value.size()), 0), 0);
    }
    // Sets the access and modification times to local wall-clock moments.
    void SetTimes(const QByteArray& rel, const struct tm& access, const struct tm& modification) const
    {
        struct tm a = access, m = modification;
        a.tm_isdst = m.tm_isdst = -1;
        struct timespec times[2] = {{mktime(&a), 0}, {mktime(&m), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Raw(rel).constData(), times, 0), 0);
    }

private:
    TTemporaryFolder FDir;
};

inline struct tm LocalMoment(int year, int month, int day, int hour, int min, int sec)
{
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    return t;
}

// The whole content of the file at a raw path (empty when it cannot be read).
inline QByteArray ReadRaw(const QByteArray& rawPath)
{
    QByteArray out;
    int fd = ::open(rawPath.constData(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    if (fd >= 0)
        ::close(fd);
    return out;
}
