// files/file_system on Windows. Paths arrive as UTF-8 and reach the system as
// wide text. A file opened without sharing stands for a lock; the read-only
// attribute stands for the missing write bits; there are no FIFOs, and a
// console or the NUL device is written straight through.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

#include "common/utf8_path.h"
#include "files/file_system.h"

namespace orna::fs {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// ReadFile and WriteFile count in DWORDs: larger pieces go in several calls.
constexpr size_t kMaxPiece = size_t(1) << 30;

std::wstring Wide(const std::string& path) {
  try {
    return PathFromUtf8(path).wstring();
  } catch (const std::exception&) {
    return {};  // not UTF-8: a name that no file has
  }
}

std::string Narrow(const std::wstring& text) {
  try {
    return Utf8FromPath(std::filesystem::path(text));
  } catch (const std::exception&) {
    return {};
  }
}

// The system's text for an error. The common ones read as on the other systems,
// so that the tool's messages are the same everywhere; the rest in Windows' words.
std::string ReasonFor(DWORD error) {
  struct Known {
    DWORD error;
    int number;
  };
  static constexpr Known kKnown[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_DRIVE, ENOENT},
      {ERROR_BAD_NETPATH, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_INVALID_NAME, EINVAL},
  };
  for (const Known& known : kKnown)
    if (known.error == error) return std::strerror(known.number);
  wchar_t* text = nullptr;
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = length && text ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' || wide.back() == L'.'))
    wide.pop_back();
  std::string reason = Narrow(wide);
  return reason.empty() ? "Windows error " + std::to_string(error) : reason;
}

std::string Reason() { return ReasonFor(GetLastError()); }

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

HANDLE Native(Handle h) {
  if (h == kStandardInput) return GetStdHandle(STD_INPUT_HANDLE);
  if (h == kStandardOutput) return GetStdHandle(STD_OUTPUT_HANDLE);
  return reinterpret_cast<HANDLE>(h);
}

Handle Own(HANDLE h) { return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<Handle>(h); }

int64_t UnixSeconds(FILETIME t) {
  constexpr int64_t kTicksPerSecond = 10000000, kSecondsTo1970 = 11644473600;
  ULARGE_INTEGER ticks;
  ticks.LowPart = t.dwLowDateTime;
  ticks.HighPart = t.dwHighDateTime;
  return int64_t(ticks.QuadPart / kTicksPerSecond) - kSecondsTo1970;
}

Node FromAttributes(DWORD attributes, FILETIME written) {
  Node node;
  node.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? NodeKind::DIRECTORY : NodeKind::REGULAR;
  // A folder's read-only attribute does not keep anyone from adding files to it.
  bool readOnly = node.kind == NodeKind::REGULAR && (attributes & FILE_ATTRIBUTE_READONLY);
  node.mode = node.kind == NodeKind::DIRECTORY ? 0777u : readOnly ? 0444u : 0666u;
  node.modifiedSeconds = UnixSeconds(written);
  return node;
}

// "name" in `folder`, as FindFirstFileW wants its pattern.
std::wstring InFolder(const std::wstring& folder, const wchar_t* name) {
  bool ends = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/' || folder.back() == L':');
  return folder + (ends ? L"" : L"\\") + name;
}

// The head of a symbolic link's reparse data; the names follow it.
struct SymbolicLinkHead {
  ULONG tag;
  USHORT dataLength, reserved;
  USHORT substituteOffset, substituteLength, printOffset, printLength;
  ULONG flags;
};

}  // namespace

bool IsAbsolutePath(std::string_view path) {
  return DriveLength(path) > 0 || (!path.empty() && kPathSeparators.find(path.front()) != std::string_view::npos);
}

size_t DriveLength(std::string_view path) {
  bool letter = path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' ? 2 : 0;
}

Node Inspect(const std::string& path) {
  std::wstring wide = Wide(path);
  // Opened for its attributes only, which a file that another process holds
  // without sharing still gives; links are followed.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (IsNotFound(GetLastError())) return {};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return {};
    return FromAttributes(data.dwFileAttributes, data.ftLastWriteTime);
  }
  Node node;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info)) {
    node = FromAttributes(info.dwFileAttributes, info.ftLastWriteTime);
  } else {
    node.kind = NodeKind::OTHER;  // a console, NUL, a pipe
    node.mode = 0666;
  }
  CloseHandle(h);
  return node;
}

std::optional<std::string> LinkText(const std::string& path) {
  std::wstring wide = Wide(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());  // of the link itself
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return std::nullopt;
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  bool read = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), DWORD(data.size()), &got, nullptr);
  CloseHandle(h);
  SymbolicLinkHead head;
  if (!read || got < sizeof head) return std::nullopt;
  std::memcpy(&head, data.data(), sizeof head);
  // Junctions and the like lead to folders, which the system follows itself.
  if (head.tag != IO_REPARSE_TAG_SYMLINK) return std::nullopt;
  auto name = [&](size_t offset, size_t length) -> std::optional<std::wstring> {
    size_t start = sizeof head + offset;
    if (start + length > got) return std::nullopt;
    std::wstring text(length / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data() + start, text.size() * sizeof(wchar_t));
    return text;
  };
  std::optional<std::wstring> text = name(head.printOffset, head.printLength);
  if (!text || text->empty()) {
    // No name for people: the system's own, less its "\??\" in front.
    text = name(head.substituteOffset, head.substituteLength);
    if (text && text->rfind(L"\\??\\", 0) == 0) text->erase(0, 4);
  }
  if (!text || text->empty()) return std::nullopt;
  return Narrow(*text);
}

bool MayWrite(const std::string& path) {
  std::wstring wide = Wide(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  HANDLE h = CreateFileW(wide.c_str(), folder ? FILE_ADD_FILE : FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A file another program has open says nothing about the right to replace it:
  // the replace itself tells.
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return true;
}

std::string WriteRefusal(const std::string& path) {
  return MayWrite(path) ? std::string() : std::string("Permission denied");
}

// Windows keeps no sticky folders: its links are followed as the system follows them.
bool MayFollowLink(const std::string&, const std::string&) { return true; }

unsigned EffectiveUser() { return 0; }

bool OthersMayRead(const std::string&) { return false; }

int64_t NowSeconds() { return int64_t(std::time(nullptr)); }

// A new file takes its permissions from its folder.
unsigned NewFileMode() { return 0666u; }

Handle OpenRegularForReading(const std::string& path, std::string& reason) {
  std::wstring wide = Wide(path);
  // Shared for deleting too, so that a save elsewhere may replace the file meanwhile.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(wide.c_str());
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    reason = folder ? "Is a directory" : ReasonFor(error);
    return kNoHandle;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    reason = "not a regular file";
    CloseHandle(h);
    return kNoHandle;
  }
  return Own(h);
}

Handle OpenForWritingThrough(const std::string& path, std::string& reason) {
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) reason = Reason();
  return Own(h);
}

Handle CreatePrivateFile(const std::string& path, std::string& reason) {
  // No sharing at all, for as long as it is open: nobody else reads it, and a
  // clean-up that can open it knows that its save has ended. CREATE_NEW takes
  // no link that lies in the way.
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) reason = Reason();
  return Own(h);
}

bool ReadAll(Handle h, size_t limit, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  HANDLE native = Native(h);
  LARGE_INTEGER size;
  size_t expected =
      GetFileType(native) == FILE_TYPE_DISK && GetFileSizeEx(native, &size) ? size_t(size.QuadPart) + 1 : 0;
  size_t chunk = 64 * 1024;
  while (bytes.size() < limit) {
    size_t want = std::min(limit - bytes.size(), expected > bytes.size() ? expected - bytes.size() : chunk);
    want = std::min(want, kMaxPiece);
    size_t done = bytes.size();
    bytes.resize(done + want);
    DWORD n = 0;
    if (!ReadFile(native, bytes.data() + done, DWORD(want), &n, nullptr)) {
      DWORD error = GetLastError();
      bytes.resize(done);
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;  // the writer has finished
      reason = ReasonFor(error);
      bytes.clear();
      return false;
    }
    bytes.resize(done + n);
    if (n == 0) break;
  }
  return true;
}

bool WriteAll(Handle h, std::span<const uint8_t> bytes, std::string& reason) {
  HANDLE native = Native(h);
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    if (!WriteFile(native, bytes.data() + done, DWORD(std::min(bytes.size() - done, kMaxPiece)), &n, nullptr)) {
      reason = Reason();
      return false;
    }
    if (n == 0) {
      reason = std::strerror(EIO);
      return false;
    }
    done += n;
  }
  return true;
}

bool Finish(Handle h, unsigned mode, std::optional<std::pair<unsigned, unsigned>>, std::string& reason) {
  HANDLE native = Native(h);
  if (!FlushFileBuffers(native)) {
    reason = Reason();
    return false;
  }
  if ((mode & 0222) == 0) {
    FILE_BASIC_INFO info = {};  // times of 0 stay as they are
    info.FileAttributes = FILE_ATTRIBUTE_READONLY;
    if (!SetFileInformationByHandle(native, FileBasicInfo, &info, sizeof info)) {
      reason = Reason();
      return false;
    }
  }
  return true;
}

bool Close(Handle h, std::string& reason) {
  if (h == kStandardInput || h == kStandardOutput) return true;  // the process's own, kept open
  if (CloseHandle(Native(h))) return true;
  reason = Reason();
  return false;
}

bool Rename(const std::string& from, const std::string& to, std::string& reason) {
  // Not ReplaceFileW: without a backup file, some of its failures leave the old
  // file gone and the new one still under its own name.
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  reason = Reason();
  return false;
}

void Remove(const std::string& path) {
  std::wstring wide = Wide(path);
  if (DeleteFileW(wide.c_str())) return;
  // A copy that was to become a read-only file has that attribute already.
  if (SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL)) DeleteFileW(wide.c_str());
}

// MOVEFILE_WRITE_THROUGH has waited until the rename was on the disk; a folder
// has nothing else to flush.
void SyncFolder(const std::string&) {}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(InFolder(Wide(folder), L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = Narrow(found.cFileName);
    if (!name.empty()) names.push_back(std::move(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool IsUnlocked(const std::string& path) {
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

}  // namespace orna::fs
