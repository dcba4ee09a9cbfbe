// Holds a write lock on a file, of the kind the package manager takes on its
// own lock files (fcntl), until its standard input closes. Says "locked" once
// it has the lock and "released" right before it lets it go, so a test can
// tell what happened first without a clock.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Another run of the same test may hold it for a moment; a hang ends at
    // the alarm instead of at the test runner's limit.
    alarm(60);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLKW, &lock) != 0) {
        std::perror("lock");
        return 1;
    }
    alarm(0);
    std::puts("locked");
    std::fflush(stdout);
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    std::puts("released");
    std::fflush(stdout);
    return 0;
}
