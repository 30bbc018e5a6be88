/*
 * Gives RecordStore three backings: a POSIX file, a file opened or created only when first
 * written, and a string in memory. FileStore reads and writes at offsets with pread and pwrite,
 * retrying on EINTR and partial transfers, and turns errno into a French reason kept for
 * lastError(). FileStoreOnDemand holds no descriptor while its file is absent or only read. It
 * opens or creates the file at the first write, and removes a file it created when cut back to
 * zero length, which lets an undone change leave no file behind. MemoryStore fails writes,
 * truncates and flushes on demand, including a write that stores only part of its bytes.
 */
#include "records/recordstore.h"

#include "text/systemerror.h"

#include <cerrno>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace augurelle {

std::unique_ptr<FileStore> FileStore::open(const std::filesystem::path &path, Mode mode, std::string &error,
                                           std::string *reason)
{
    std::error_code ec;
    // A directory is refused up front; `reason` gets the short form of the message.
    if (std::filesystem::is_directory(path, ec)) {
        error = "« " + path.filename().string() + " » est un dossier et non un fichier.";
        if (reason) *reason = "c'est un dossier";
        return nullptr;
    }
    const bool writable = mode == Mode::ReadWriteCreate;
    // Checked before opening so the message can say whether creating or opening failed.
    const bool existed = std::filesystem::exists(path, ec);
    // frenchReasonOfErrno reads errno after the failing call.
    errno = 0;
    // O_CLOEXEC keeps the descriptor out of executed child programs; the umask still applies to
    // 0666.
    const int descriptor = writable ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)
                                    : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const std::string why = text::frenchReasonOfErrno();
        error = std::string(writable && !existed ? "impossible de créer « " : "impossible d'ouvrir « ") +
                path.filename().string() + " » : " + why + ".";
        if (reason) *reason = why;
        return nullptr;
    }
    return std::unique_ptr<FileStore>(new FileStore(path, descriptor, writable));
}

FileStore::FileStore(std::filesystem::path path, int descriptor, bool writable)
    : m_path(std::move(path)), m_descriptor(descriptor), m_writable(writable)
{
}

// Every write was flushed to the disk by sync() where it mattered; a close
// that fails now has nothing left to lose.
FileStore::~FileStore()
{
    ::close(m_descriptor);
}

// Turns the current errno into m_error and returns false, so callers can return it directly.
bool FileStore::failed()
{
    m_error = text::frenchReasonOfErrno();
    return false;
}

// Stops at end of file or on any error but EINTR and returns what it got, so a short string can
// mean either.
std::string FileStore::read(std::uint64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    std::size_t got = 0;
    // Keeps every position representable as off_t.
    while (got < length && offset + got <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        const ssize_t n =
            ::pread(m_descriptor, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool FileStore::write(std::uint64_t offset, std::string_view bytes)
{
    errno = 0;
    if (!m_writable) {
        errno = EBADF;
        return failed();
    }
    // Written as a subtraction so the check itself cannot overflow; the whole write must end
    // within off_t.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - bytes.size()) {
        errno = EFBIG;
        return failed();
    }
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(m_descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that stores nothing is treated as a full disk.
            if (n == 0) errno = ENOSPC;
            return failed();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::uint64_t FileStore::size()
{
    struct stat info;
    // A failed fstat reads as an empty file.
    if (::fstat(m_descriptor, &info) != 0 || info.st_size < 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

bool FileStore::truncate(std::uint64_t length)
{
    errno = 0;
    if (!m_writable) {
        errno = EBADF;
        return failed();
    }
    while (::ftruncate(m_descriptor, static_cast<off_t>(length)) != 0)
        if (errno != EINTR) return failed();
    return true;
}

bool FileStore::sync()
{
    errno = 0;
    // A read-only store has nothing to flush.
    if (!m_writable) return true;
    // EINVAL: a file system that cannot flush; nothing better can be done.
    if (::fsync(m_descriptor) != 0 && errno != EINVAL) return failed();
    return true;
}

FileStoreOnDemand::FileStoreOnDemand(std::filesystem::path path, FileStore::Mode mode)
    : m_path(std::move(path)), m_mode(mode)
{
    // An existing file is opened for writing at once (nothing is created);
    // one that refuses it is still read.
    std::error_code ec;
    // A missing file leaves m_file null: reads are empty and the size 0 until a write creates it.
    if (!std::filesystem::exists(m_path, ec)) return;
    std::string ignored;
    if (mode == FileStore::Mode::ReadWriteCreate)
        m_file = FileStore::open(m_path, FileStore::Mode::ReadWriteCreate, ignored);
    m_writable = m_file != nullptr;
    if (!m_file) m_file = FileStore::open(m_path, FileStore::Mode::ReadOnly, ignored);
}

// Opens or creates the file at its first use for writing. In ReadOnly mode it fails with the
// reason for EBADF.
bool FileStoreOnDemand::writable()
{
    if (m_writable) return true;
    if (m_mode == FileStore::Mode::ReadOnly) {
        errno = EBADF;
        m_error = text::frenchReasonOfErrno();
        return false;
    }
    std::error_code ec;
    // A dangling symlink counts as existing, so a file created through it is not marked as made
    // here and never removed by truncate.
    const bool existed = std::filesystem::exists(m_path, ec) || std::filesystem::is_symlink(m_path, ec);
    std::string sentence, reason;
    auto file = FileStore::open(m_path, FileStore::Mode::ReadWriteCreate, sentence, &reason);
    if (!file) {
        // Only the short reason is kept; the full sentence is dropped.
        m_error = reason;
        return false;
    }
    m_file = std::move(file);
    m_writable = true;
    m_made = !existed;
    return true;
}

std::string FileStoreOnDemand::read(std::uint64_t offset, std::size_t length)
{
    return m_file ? m_file->read(offset, length) : std::string();
}

bool FileStoreOnDemand::write(std::uint64_t offset, std::string_view bytes)
{
    if (!writable()) return false;
    if (m_file->write(offset, bytes)) return true;
    m_error = m_file->lastError();
    return false;
}

std::uint64_t FileStoreOnDemand::size()
{
    return m_file ? m_file->size() : 0;
}

bool FileStoreOnDemand::truncate(std::uint64_t length)
{
    // Nothing written, nothing to cut (an undone change that could not open the file).
    if (!m_writable && length == size()) return true;
    if (!writable()) return false;
    if (!m_file->truncate(length)) {
        m_error = m_file->lastError();
        return false;
    }
    // The store returns to having no file, and a later write creates it again.
    if (length == 0 && m_made) {
        // Back to before the file was made: no file at all. Should the
        // removal fail, the empty file left reads as none.
        m_file.reset();
        m_writable = m_made = false;
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    return true;
}

bool FileStoreOnDemand::sync()
{
    // A store never opened for writing has nothing to flush.
    if (!m_file || !m_writable) return true; // nothing written through this store
    if (m_file->sync()) return true;
    m_error = m_file->lastError();
    return false;
}

std::string MemoryStore::read(std::uint64_t offset, std::size_t length)
{
    // substr clamps a length that runs past the end.
    if (offset >= m_bytes.size()) return {};
    return m_bytes.substr(static_cast<std::size_t>(offset), length);
}

bool MemoryStore::write(std::uint64_t offset, std::string_view bytes)
{
    if (dead()) {
        m_error = "plus de place sur le disque";
        return false;
    }
    if (m_writesLeft > 0) --m_writesLeft;
    // m_failAt counts writes down. The write that brings it to zero stores only its first
    // m_writtenBeforeFailure bytes and then fails, like a partial write.
    const bool fails = m_failAt > 0 && --m_failAt == 0;
    if (fails) bytes = bytes.substr(0, m_writtenBeforeFailure);
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    // Writing past the end fills the gap with zeros.
    if (m_bytes.size() < end) m_bytes.resize(end, '\0');
    m_bytes.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    if (fails) {
        m_error = "plus de place sur le disque";
        return false;
    }
    return true;
}

bool MemoryStore::truncate(std::uint64_t length)
{
    if (dead()) {
        m_error = "plus de place sur le disque";
        return false;
    }
    // Grows with zeros or cuts.
    m_bytes.resize(static_cast<std::size_t>(length), '\0');
    return true;
}

bool MemoryStore::sync()
{
    // Fails with the French reason for an I/O error when m_failSyncs is set or dead() holds.
    if (dead() || m_failSyncs) {
        m_error = text::frenchReason(std::make_error_code(std::errc::io_error));
        return false;
    }
    return true;
}

} // namespace augurelle
