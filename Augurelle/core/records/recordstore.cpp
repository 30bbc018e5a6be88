#include "records/recordstore.h"

#include "text/systemerror.h"

#include <cerrno>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace augurelle {

std::unique_ptr<FileStore> FileStore::open(const std::filesystem::path &path, Mode mode, std::string &error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "« " + path.filename().string() + " » est un dossier et non un fichier.";
        return nullptr;
    }
    const bool writable = mode == Mode::ReadWriteCreate;
    const bool existed = std::filesystem::exists(path, ec);
    errno = 0;
    const int descriptor = writable ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)
                                    : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = std::string(writable && !existed ? "impossible de créer « " : "impossible d'ouvrir « ") +
                path.filename().string() + " » : " + text::frenchReasonOfErrno() + ".";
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

bool FileStore::failed()
{
    m_error = text::frenchReasonOfErrno();
    return false;
}

std::string FileStore::read(std::uint64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    std::size_t got = 0;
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
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - bytes.size()) {
        errno = EFBIG;
        return failed();
    }
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(m_descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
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
    if (!m_writable) return true;
    // EINVAL: a file system that cannot flush; nothing better can be done.
    if (::fsync(m_descriptor) != 0 && errno != EINVAL) return failed();
    return true;
}

std::string MemoryStore::read(std::uint64_t offset, std::size_t length)
{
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
    const bool fails = m_failAt > 0 && --m_failAt == 0;
    if (fails) bytes = bytes.substr(0, m_writtenBeforeFailure);
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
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
    m_bytes.resize(static_cast<std::size_t>(length), '\0');
    return true;
}

bool MemoryStore::sync()
{
    if (dead() || m_failSyncs) {
        m_error = "erreur d'entrée-sortie (code 5)";
        return false;
    }
    return true;
}

} // namespace augurelle
