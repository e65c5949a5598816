/*
 * Reads, replaces, sets aside and cleans up files through POSIX calls, reporting failure in the
 * return value, with messages mostly built by Fail. A write goes to a temporary name beside the
 * target and is then renamed over it; the cleanup of stale files recognises leftovers by that same
 * name pattern, so the two must change together. After a successful rename, Persist lets the
 * browser build store the change. The only state shared between calls is the counter that keeps
 * temporary names apart.
 */
#include "engine/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {
// In the browser the data folder is a copy in memory of what IndexedDB holds: store the change.
void Persist() {
#ifdef __EMSCRIPTEN__
    // The check lets a page that defines no shPersist hook carry on without storing.
    EM_ASM(if (Module.shPersist) Module.shPersist(););
#endif
}


// Returns false in every case, so a bool function can return the call directly. The error number
// is a parameter because cleanup such as close or unlink may overwrite errno before the message is
// built.
bool Fail(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " '" + path + "': " + std::strerror(err);
    return false;
}

// "saves/a.dat" gives "saves", "/a.dat" gives "/" and "a.dat" gives ".", so the result can always
// be opened as a folder name.
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() until done, retrying interrupted and short writes.
bool WriteFully(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write moves on by what was taken: 10 bytes with 4 written leaves 6 to go from
        // data + 4.
        data += w;
        n -= size_t(w);
    }
    return true;
}

int Fsync(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

// Atomic, so that two threads writing the same path in one process get different temporary names.
std::atomic<unsigned> tempCounter{0};

}  // namespace

bool Files::Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::vector<uint8_t>> Files::ReadAll(const std::string& path, std::string* error, uint64_t maxBytes) {
    // Non-blocking, so that opening a pipe does not wait for a writer; regular files ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail(error, "cannot open", path, errno);
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(error, "cannot inspect", path, err);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "'" + path + "' is not a regular file";
        return std::nullopt;
    }
    auto tooBig = [&] {
        ::close(fd);
        if (error) *error = "'" + path + "' holds more than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    };
    // Refuses an oversized file before memory is reserved for it.
    if (uint64_t(st.st_size) > maxBytes) return tooBig();
    std::vector<uint8_t> bytes;
    // The size is only a hint for the allocation; the loop below reads until read() returns 0, so
    // a file that changed length is still taken as found.
    bytes.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail(error, "cannot read", path, err);
            return std::nullopt;
        }
        if (r == 0) break;
        // The file may grow while it is read.
        if (uint64_t(bytes.size()) + uint64_t(r) > maxBytes) return tooBig();
        bytes.insert(bytes.end(), buf, buf + r);
    }
    ::close(fd);
    return bytes;
}

bool Files::WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, bool durable, std::string* error) {
    // Same folder as the target, so that the rename stays within one file system and is atomic.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create", temp, errno);
    // The contents must reach the disk before the rename, or a power cut could leave the final
    // name pointing at incomplete data.
    if (!WriteFully(fd, bytes.data(), bytes.size()) || (durable && Fsync(fd) != 0)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "cannot write", temp, err);
    }
    // close can still report a delayed write error, so the old file is replaced only after it
    // succeeds.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot close", temp, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot rename over", path, err);
    }
    Persist();
    if (durable) {
        // The rename itself is only durable once the folder's entry is on disk.
        std::string folder = FolderOf(path);
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // From here on false no longer means the old file is still in place: the rename has
        // already happened.
        if (dfd < 0) return Fail(error, "cannot open folder", folder, errno);
        int r = Fsync(dfd);
        int err = errno;
        ::close(dfd);
        // Some file systems refuse fsync on a folder; the file itself is in place by now.
        if (r != 0 && err != EINVAL && err != EROFS) return Fail(error, "cannot sync folder", folder, err);
    }
    return true;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
    std::string folder = FolderOf(path);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the name.
    std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp-";
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "<name>.tmp-<pid>-<n>": leave the files of processes still running (they may be writing).
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH counts as
        // gone; a refusal for lack of permission means it is running, so its file stays. The pid
        // <= 0 test comes first because kill would take such numbers as process groups; text
        // without digits parses as 0 and is removed.
        if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)) {
            if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
        }
    }
    ::closedir(d);
    return removed;
}

std::optional<std::string> Files::KeepAside(const std::string& path, const std::string& tag, std::string* error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + "." + tag + "-" + stamp;
    std::string target = base;
    // The first clash gets "-2", the next "-3". The check is needed because rename would silently
    // replace an existing file.
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Fail(error, "cannot move aside", path, errno);
        return std::nullopt;
    }
    Persist();
    return target;
}

bool Files::MakeFolders(const std::string& path, std::string* error) {
    if (path.empty()) return true;
    std::string partial;
    size_t i = 0;
    // For "a/b/c" this makes "a", "a/b", then "a/b/c"; the <= lets the last part through. A
    // leading slash gives an empty partial, which is skipped.
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return Fail(error, "cannot create folder", partial, errno);
        i = slash + 1;
    }
    struct stat st;
    // EEXIST above is also what mkdir reports for a plain file of that name, so the end result is
    // checked to be a folder.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(error, "not a folder", path, ENOTDIR);
    return true;
}

}  // namespace eng
