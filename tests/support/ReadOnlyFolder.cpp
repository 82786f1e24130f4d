/*
 * Makes a folder unwritable for the calling thread: the constructor sets the mode and lowers two
 * capabilities, holds() tests the result by trying to create a file, and the destructor undoes
 * both steps on the same thread.
 */
#include "ReadOnlyFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder (const juce::File& f)
    : folder (f)
{
    folder.createDirectory();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    // Capabilities belong to the thread; the raw calls change this one only.
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    if (::syscall (SYS_capget, &header, saved) != 0)
        return;

    __user_cap_data_struct lowered[2] = { saved[0], saved[1] };
    // Just the effective bits are cleared; the permitted ones stay, which is what lets the
    // destructor raise them again.
    for (int capability : { CAP_DAC_OVERRIDE, CAP_FOWNER })
        lowered[capability / 32].effective &= ~(1u << (capability % 32));

    capabilitiesDropped = ::syscall (SYS_capset, &header, lowered) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (capabilitiesDropped)
        ::syscall (SYS_capset, &header, saved);

    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}

bool ReadOnlyFolder::holds() const
{
    const auto probe = folder.getChildFile ("probe");
    const int fd = ::open (probe.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return true;

    ::close (fd);
    ::unlink (probe.getFullPathName().toRawUTF8());
    return false;
}
