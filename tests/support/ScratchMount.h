#pragma once
#include <QString>

// A small file system of its own (tmpfs) mounted on a folder for the life
// of the object: a disk that a test can fill, or turn read-only, without
// touching the machine's. Mounting needs the right to mount; without it
// why() says so and the test skips with that reason.
class ScratchMount {
public:
    ScratchMount(const QString &dir, int kilobytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir; }

    // Mounted again read-only: even root cannot write there then.
    bool makeReadOnly();
    // Writes a filler file until not one byte more fits.
    bool fill();

private:
    QString m_dir;
    QString m_why;
    bool m_mounted = false;
};
