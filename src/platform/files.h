// Files opened by number, folders and lock files: the only code that touches the file system.
//
// A file is opened under a number 1..255 for one task and closed at its end, as the program's
// writers and readers expect. Writing to a number that is not open does nothing. A file that
// cannot be created or written is reported with "<E> Cannot write file <name>." and the
// program stops with exit status 1: no result is lost silently.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zov::platform {

enum class File_Mode { Read, Write, Append };

// Lowest file number 1..255 that is not open; 0 when all are taken.
int64_t File_Free_Number();

// Opens `path` under number n (1..255); a file already open under n is closed first.
// Read: returns false when the file cannot be opened for reading (missing, no access, or not a
// regular file: a folder, a FIFO, a device; opening them never waits).
// Write (replaces an earlier file) and Append: a file that cannot be created or opened stops
// the program ("<E> Cannot write file <name>.", exit status 1), and so does a number outside
// 1..255 (the 0 of File_Free_Number when all numbers are taken); reading under such a number
// returns false. Nothing is opened then.
bool File_Open(int64_t n, const std::string& path, File_Mode mode);

// Closes file n; nothing when it is not open. A written file whose buffered text cannot be
// flushed stops the program as a failed write does.
void File_Close(int64_t n);

// Closes every open file (at the end of the program); a failed close of a written file is
// reported and stops the program after all files are closed.
void File_Close_All();

// Writes text to file n, without a line end / with LF. Nothing when n is not open for
// writing or appending. A failed write stops the program.
void File_Write(int64_t n, std::string_view text);
void File_Line(int64_t n, std::string_view text);

// Longest line a file may hold (1 MiB, line end not counted).
inline constexpr size_t File_Line_Max = size_t{1} << 20;

// Reads the next line of file n (line end, LF or CR LF, removed). False at end of file or
// when n is not open for reading; `line` is then empty. A line longer than File_Line_Max is
// an input error: "<E> A line of file <name> is longer than 1 MiB." and the program stops
// (exit status 1).
bool File_Read_Line(int64_t n, std::string& line);

// True when file n has no more text to read (also when it is not open for reading).
bool File_Eof(int64_t n);

bool File_Is_Open(int64_t n);

// The path with every backslash turned into "/" (paths are written with either).
std::string Native_Path(std::string_view path);

// True when `path` names a regular file that can be opened for reading.
bool File_Can_Read(const std::string& path);

// True when `path` exists and is neither a regular file nor a folder (a FIFO, a device, a
// socket): such a file is never read.
bool File_Is_Special(const std::string& path);

// True when `path` names an existing folder.
bool Folder_Exists(const std::string& path);

// Creates the folder `path` with mode 0775; true only when this call created it
// (false when it exists already or cannot be made: the caller tests Folder_Exists).
bool Make_Folder(const std::string& path);

// The byte position of the next read or write in file n; 0 when n is not open.
int64_t File_Position(int64_t n);

// Overwrites the bytes of the existing file `path` from byte `offset` on with `text`, in place
// (the other bytes and the length stay, unless the text reaches past the end); false when the
// file cannot be opened or written.
bool File_Overwrite(const std::string& path, int64_t offset, std::string_view text);

// Size in bytes of the regular file `path`; -1 when it is missing or no regular file.
int64_t File_Size(const std::string& path);

// Cuts the regular file `path` back to its first `size` bytes (nothing when it is not longer);
// false when it cannot be opened or cut.
bool File_Truncate(const std::string& path, int64_t size);

// Called, when set, with the path (after Native_Path) right before a file is opened for
// appending: the claims of cooperating batch processes note there how long a file was before
// a calculation extended it (shell/processes.h).
using Append_Watch = void (*)(const std::string& path);

// Test hook: while on, every write to a file open for writing or appending fails as a full
// disk would (the failure is reported and the program stops).
void File_Fail_Writes(bool on);

// An exclusive lock on a shared control file, held for the lifetime of the object.
// The file is created (empty) when it is missing; a lock whose holder died is released by
// the kernel. Used around every read-modify-write of the control files that cooperating
// processes share. A file that cannot be created stops the program as a failed write does.
//
// Exclusive_If_Free takes the exclusive lock only when nobody holds a lock of the file (Held()
// tells). Shared is the lock of a reader: it opens the file read-only and is not created, so a
// read-only file can be read; it waits while another holds the exclusive lock, and several
// readers hold it at once. A file that cannot be opened for reading gives no lock (Held() is
// false), and the reader's own open reports the file.
enum class Lock_Mode { Exclusive, Exclusive_If_Free, Shared };
struct File_Lock {
    explicit File_Lock(const std::string& path, Lock_Mode mode = Lock_Mode::Exclusive);
    ~File_Lock();
    File_Lock(const File_Lock&) = delete;
    File_Lock& operator=(const File_Lock&) = delete;
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// True when a File_Lock of `path` is held now (by this or another live process); false when
// the file is missing or nobody holds its lock. The file is not created.
bool File_Lock_Is_Held(const std::string& path);

// ---- state of the open files
struct Open_File {
    std::FILE* stream = nullptr;  // null when the number is free
    File_Mode mode = File_Mode::Read;
    std::string path;  // as opened (after Native_Path), for messages
};

struct Files_State {
    Open_File slot[256];       // index = file number; slot 0 is never used
    bool fail_writes = false;  // test hook of File_Fail_Writes
    Append_Watch before_append = nullptr;
};
inline Files_State Files;

}  // namespace zov::platform
