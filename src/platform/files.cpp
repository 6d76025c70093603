/*
 * Keeps a table of stdio streams, Files.slot, indexed by file number, and offers path-based
 * helpers for folders, sizes, in-place edits and locks. The numbered calls find their stream
 * through Open_Slot, so a bad number and a free one look the same to them. File_Open fills a slot
 * and Close_Slot empties it. Write failures on numbered files end in Cannot_Write, which does not
 * return, while the path helpers report failure by their result. Paths go through Native_Path
 * before they reach the system.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/stops.h"

namespace zov::platform {

namespace {

bool Valid_Number(int64_t n) {
    return n >= 1 && n <= 255;
}

// Gives null both for a number outside 1..255 and for a free slot, so callers need one test and
// the array is not indexed out of range.
Open_File* Open_Slot(int64_t n) {
    if (!Valid_Number(n)) return nullptr;
    Open_File& f = Files.slot[n];
    return f.stream ? &f : nullptr;
}

[[noreturn]] void Cannot_Write(const std::string& path) {
    platform::Stop_Program(1, "<E> Cannot write file " + path + ".");
}

bool Is_Folder(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// A descriptor of `path` open for reading when it is a regular file, else -1. The open does
// not wait (a FIFO without a writer would block it); the descriptor then blocks as usual.
int Open_Regular_For_Reading(const std::string& p) {
    const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The type is checked on the open descriptor, not on the path, so the answer holds for the
    // very file that will be read even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Closes the slot; true when every buffered text reached the file.
bool Close_Slot(Open_File& f) {
    bool ok = true;
    if (f.mode != File_Mode::Read) {
        if (Files.fail_writes) ok = false;
        // The error flag must be read before fclose, after which the stream may no longer be used.
        // It catches a failure of an earlier write that fclose itself need not report again.
        if (std::ferror(f.stream)) ok = false;
    }
    if (std::fclose(f.stream) != 0 && f.mode != File_Mode::Read) ok = false;
    // The slot is freed even after a failure, so the number can be used again and a later
    // File_Close_All skips it.
    f = Open_File{};
    return ok;
}

// Stop for a line longer than a file may hold: the reading takes no unbounded memory.
[[noreturn]] void Line_Too_Long(const Open_File& f, std::string& line) {
    line.clear();
    line.shrink_to_fit();
    platform::Stop_Program(1, "<E> A line of file " + f.path + " is longer than 1 MiB.");
}

}  // namespace

std::string Native_Path(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

int64_t File_Free_Number() {
    for (int64_t n = 1; n <= 255; ++n)
        if (!Files.slot[n].stream) return n;
    return 0;
}

bool File_Open(int64_t n, const std::string& path, File_Mode mode) {
    const std::string p = Native_Path(path);
    if (!Valid_Number(n)) {
        // No number to write under (all 255 taken: File_Free_Number gave 0): the file cannot
        // be written, which is reported like any other failed creation.
        if (mode == File_Mode::Read) return false;
        Cannot_Write(p);
    }
    // Closing comes before opening, so text still buffered under this number reaches its file
    // first, which matters when the same path is opened again, for example to read back what was
    // written.
    File_Close(n);
    std::FILE* s = nullptr;
    if (mode == File_Mode::Read) {
        const int fd = Open_Regular_For_Reading(p);
        if (fd >= 0) {
            s = fdopen(fd, "r");
            // On success the stream owns the descriptor and fclose closes it; when fdopen fails it
            // is still ours to close.
            if (!s) close(fd);
        }
    } else {
        // The hook has to run before fopen, because mode "a" creates a missing file and the hook
        // could then no longer tell a missing file from an empty one.
        if (mode == File_Mode::Append && Files.before_append != nullptr) Files.before_append(p);
        s = std::fopen(p.c_str(), mode == File_Mode::Write ? "w" : "a");
    }
    if (!s) {
        if (mode == File_Mode::Read) return false;
        Cannot_Write(p);
    }
    Files.slot[n] = Open_File{s, mode, p};
    return true;
}

void File_Close(int64_t n) {
    Open_File* f = Open_Slot(n);
    if (!f) return;
    // Copied because Close_Slot resets the slot, and its path with it, before the message is
    // built.
    const std::string path = f->path;
    if (!Close_Slot(*f)) Cannot_Write(path);
}

void File_Close_All() {
    std::string failed;
    for (int64_t n = 1; n <= 255; ++n) {
        Open_File& f = Files.slot[n];
        if (!f.stream) continue;
        const std::string path = f.path;
        // Only the first failing path is kept: Cannot_Write ends the program, so it has to wait
        // until the loop has closed the remaining files.
        if (!Close_Slot(f) && failed.empty()) failed = path;
    }
    if (!failed.empty()) Cannot_Write(failed);
}

void File_Write(int64_t n, std::string_view text) {
    Open_File* f = Open_Slot(n);
    if (!f || f->mode == File_Mode::Read) return;
    const bool ok = !Files.fail_writes &&
                    std::fwrite(text.data(), 1, text.size(), f->stream) == text.size() &&
                    !std::ferror(f->stream);
    if (!ok) {
        // The file is closed at once, so that the end of the program does not report it again.
        const std::string path = f->path;
        std::fclose(f->stream);
        *f = Open_File{};
        Cannot_Write(path);
    }
}

void File_Line(int64_t n, std::string_view text) {
    Open_File* f = Open_Slot(n);
    if (!f || f->mode == File_Mode::Read) return;
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    File_Write(n, line);
}

bool File_Read_Line(int64_t n, std::string& line) {
    line.clear();
    Open_File* f = Open_Slot(n);
    if (!f || f->mode != File_Mode::Read) return false;
    int c;
    // Tells an empty line from the end of the file: a lone LF gives true with an empty `line`, and
    // a last line without LF is still returned as true.
    bool any = false;
    while ((c = std::getc(f->stream)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
        if (line.size() > File_Line_Max + 1) Line_Too_Long(*f, line);  // (one more: the CR of CR LF)
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The loop lets one extra character through for a possible CR. With 1048576 characters plus CR
    // LF, `line` reaches 1048577, loses the CR and passes; 1048577 characters without a CR are
    // stopped here.
    if (line.size() > File_Line_Max) Line_Too_Long(*f, line);
    return any;
}

bool File_Eof(int64_t n) {
    Open_File* f = Open_Slot(n);
    if (!f || f->mode != File_Mode::Read) return true;
    const int c = std::getc(f->stream);
    if (c == EOF) return true;
    // The character is pushed back, so the test consumes nothing and the next File_Read_Line still
    // starts with it.
    std::ungetc(c, f->stream);
    return false;
}

bool File_Is_Open(int64_t n) {
    return Open_Slot(n) != nullptr;
}

bool File_Can_Read(const std::string& path) {
    const int fd = Open_Regular_For_Reading(Native_Path(path));
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool File_Is_Special(const std::string& path) {
    struct stat st {};
    return stat(Native_Path(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool Folder_Exists(const std::string& path) {
    struct stat st {};
    return stat(Native_Path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Make_Folder(const std::string& path) {
    return mkdir(Native_Path(path).c_str(), 0775) == 0;
}

void File_Fail_Writes(bool on) {
    Files.fail_writes = on;
}

int64_t File_Position(int64_t n) {
    Open_File* f = Open_Slot(n);
    if (!f) return 0;
    const long pos = std::ftell(f->stream);
    return pos < 0 ? 0 : static_cast<int64_t>(pos);
}

bool File_Overwrite(const std::string& path, int64_t offset, std::string_view text) {
    if (Files.fail_writes || offset < 0) return false;
    const std::string p = Native_Path(path);
    const int fd = open(p.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = !Is_Folder(fd);
    size_t done = 0;
    // pwrite may write only part of the text, so the loop goes on from there: if 4 of 10 bytes at
    // offset 100 are written, the next call writes 6 bytes at offset 104. A result of 0 counts as
    // failure, since repeating it might never end.
    while (ok && done < text.size()) {
        const ssize_t w =
            pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(offset) + done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    if (close(fd) != 0) ok = false;
    return ok;
}

int64_t File_Size(const std::string& path) {
    struct stat st {};
    if (stat(Native_Path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool File_Truncate(const std::string& path, int64_t size) {
    if (Files.fail_writes || size < 0) return false;
    const int64_t now = File_Size(path);
    if (now < 0) return false;
    // truncate would lengthen a shorter file with zero bytes; a file of 80 bytes with size 100 is
    // therefore left alone and counts as done.
    if (now <= size) return true;
    int rc = 0;
    do {
        rc = truncate(Native_Path(path).c_str(), static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

File_Lock::File_Lock(const std::string& path, Lock_Mode mode) {
    const std::string p = Native_Path(path);
    if (mode == Lock_Mode::Shared) {
        fd_ = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
    } else {
        fd_ = open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
        if (fd_ < 0) Cannot_Write(p);
    }
    const int how = mode == Lock_Mode::Shared              ? LOCK_SH
                    : mode == Lock_Mode::Exclusive_If_Free ? LOCK_EX | LOCK_NB
                                                           : LOCK_EX;
    while (flock(fd_, how) != 0) {
        // Saved at once because close may change errno, which still decides below between a lock
        // that is busy and a real failure.
        const int err = errno;
        if (err == EINTR) continue;
        close(fd_);
        fd_ = -1;
        if (mode == Lock_Mode::Exclusive_If_Free && err == EWOULDBLOCK) return;
        if (mode == Lock_Mode::Shared) return;
        Cannot_Write(p);
    }
}

bool File_Lock_Is_Held(const std::string& path) {
    const int fd = open(Native_Path(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = false;
    for (;;) {
        // flock ties a lock to one opening of the file, so this separate descriptor conflicts even
        // with a File_Lock of the same process. Asking for the exclusive lock makes shared holders
        // count too, and LOCK_NB keeps the test from waiting.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        held = errno == EWOULDBLOCK;
        break;
    }
    close(fd);  // also gives back a lock taken by the test
    return held;
}

File_Lock::~File_Lock() {
    if (fd_ >= 0) {
        flock(fd_, LOCK_UN);
        close(fd_);
    }
}

}  // namespace zov::platform
