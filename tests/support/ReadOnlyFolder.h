#pragma once

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder unwritable while it lives: by its permissions, or for root (whom permissions
// do not stop) by the file system's immutable flag. Fails where neither is possible.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& path) : path_(path) {
        if (geteuid() != 0) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            made_ = true;
        } else if ((fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY)) >= 0) {
            int flags = 0;
            made_ = ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags |= FS_IMMUTABLE_FL, ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
        }
    }
    ~ReadOnlyFolder() {
        if (fd_ >= 0) {
            int flags = 0;
            if (ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
            close(fd_);
        } else if (made_) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
        }
    }
    bool made() const { return made_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool made_ = false;
};
